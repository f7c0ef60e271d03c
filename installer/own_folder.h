#pragma once

#include <string>

namespace tvime::installer {

/// The folder of a program's own executable file, or why it could not be found.
struct FolderLookup {
    std::string folder;
    std::string error;

    bool found() const { return error.empty(); }
};

/// The folder holding this process's executable file, with its trailing separator. It is read
/// from the kernel's link to the running file, so neither the working directory nor the name the
/// program was started under plays any part.
FolderLookup ownExecutableFolder();

} // namespace tvime::installer
