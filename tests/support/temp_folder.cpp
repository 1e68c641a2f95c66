/*
 * Creates a uniquely named folder under the system temporary folder, writes and reads files below
 * it, and removes the whole tree when destroyed.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kestrane::testing {

TempFolder::TempFolder() {
    std::string modele = (std::filesystem::temp_directory_path() / "kestrane-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, hence the writable string; failure throws
    // rather than leaving path_ empty.
    if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder: " + modele);
    path_ = modele;
}

TempFolder::~TempFolder() {
    std::error_code ignore;
    // Owner permissions are added back first so remove_all can enter folders a test made
    // unreadable; errors are ignored so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignore);
    std::filesystem::remove_all(path_, ignore);
}

std::filesystem::path TempFolder::write(const std::filesystem::path& relative, std::string_view content) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return full;
}

std::string TempFolder::read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace kestrane::testing
