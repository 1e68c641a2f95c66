/*
 * Finds files below a folder whatever the ASCII case of their names. chemin_sans_casse walks a
 * '/'-separated path one part at a time, and entree_sans_casse resolves each part inside the
 * folder found so far.
 */
#include "setup/case_blind_path.h"

#include <string>
#include <system_error>

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

char minuscule(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool meme_nom(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (minuscule(a[i]) != minuscule(b[i])) return false;
    }
    return true;
}

}  // namespace

fs::path entree_sans_casse(const fs::path& dossier, std::string_view nom) {
    std::error_code ec;
    const fs::path exact = dossier / std::string(nom);
    // symlink_status lets an exactly named entry count even when it is a link to nothing; a
    // folder-scan error ends the search, and the exact path is returned.
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
        if (meme_nom(it->path().filename().string(), nom)) return it->path();
    }
    return exact;
}

fs::path chemin_sans_casse(const fs::path& base, std::string_view relatif) {
    fs::path chemin = base;
    while (!relatif.empty()) {
        const auto barre = relatif.find('/');
        chemin = entree_sans_casse(chemin, relatif.substr(0, barre));
        relatif = barre == std::string_view::npos ? std::string_view{} : relatif.substr(barre + 1);
    }
    return chemin;
}

}  // namespace kestrane::setup
