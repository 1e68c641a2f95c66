/*
 * Gives a test its own folder under the system's temporary folder, made on construction and
 * removed with its contents on destruction; copying is deleted, so only one object removes each
 * folder.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

namespace kestrane::testing {

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<unsigned> serie{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        // The counter makes two folders made in the same clock tick differ, ending "-0" and "-1".
        path_ = std::filesystem::temp_directory_path() /
                ("kestrane-forecast-" + std::to_string(stamp) + "-" + std::to_string(serie.fetch_add(1)));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignore;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignore);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kestrane::testing
