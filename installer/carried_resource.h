#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tvime::installer {

/// A file carried inside the installer under its resource name.
struct CarriedResource {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

/// The resources linked into the installer program.
std::span<const CarriedResource> carriedResources();

/// The bytes of the resource of that name, the name compared without regard to case.
std::optional<std::span<const unsigned char>> findResource(std::span<const CarriedResource> table,
                                                           std::string_view name);

} // namespace tvime::installer
