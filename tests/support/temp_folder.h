#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrane::testing {

// A fresh private folder under the system's temporary folder, removed with
// everything below it at the end, even where a test took away its own permissions.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file below the folder, creating its folders; its full path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const;
    // A file below the folder, whole; empty when it cannot be read.
    std::string read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace kestrane::testing
