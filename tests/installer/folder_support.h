#pragma once
// Test helpers: a temporary folder that cleans up after itself, and looks at what lies in it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

#include "support/data_file.h"

namespace tvime::test {

/// A fresh empty folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvime-installer-XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = std::filesystem::canonical(pattern);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool created() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

/// The names of everything in a folder, hidden names included.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

/// Writes a file with the given content and permission bits.
inline void writeTextFile(const std::filesystem::path& file, const std::string& content,
                          mode_t mode) {
    std::ofstream(file, std::ios::binary) << content;
    ::chmod(file.c_str(), mode);
}

/// The permission bits of a file, without its type.
inline mode_t permissionBits(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

} // namespace tvime::test
