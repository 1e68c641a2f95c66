/*
 * Gives each test its own empty folder under the system temporary folder, with helpers to write
 * and read files below it by relative path, and removes the whole tree when the object is
 * destroyed.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestrane::testing {

// A fresh application folder under the system's temporary folder, removed at the end.
class TempAppFolder {
public:
    TempAppFolder() {
        static std::atomic<unsigned> serie{0};
        // The steady clock count and a counter shared by the whole process make the name unique,
        // even for two folders created at the same clock tick.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("kestrane-setup-" + std::to_string(stamp) + "-" + std::to_string(serie.fetch_add(1)));
        std::filesystem::create_directories(path_);
    }
    ~TempAppFolder() {
        std::error_code ignore;
        // Owner permissions are added back before the removal, so a test that took them away does
        // not stop the cleanup; any errors are ignored.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignore);
        std::filesystem::remove_all(path_, ignore);
    }
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file below the folder, creating its folders.
    void write(const std::filesystem::path& relative, const std::string& content) const {
        const auto full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        // Binary mode keeps CR/LF exactly as given, and truncation replaces any earlier content of
        // the file.
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::string read(const std::filesystem::path& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

}  // namespace kestrane::testing
