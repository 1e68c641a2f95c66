#include "base/case_blind_path.h"

#include <string>
#include <system_error>

#include "base/ascii_case.h"

namespace kestrane::base {

namespace {

std::filesystem::path composant(std::string_view texte) {
    // The bytes are taken as UTF-8 through u8string rather than through the locale's narrow
    // encoding.
    return std::filesystem::path(std::u8string(texte.begin(), texte.end()));
}

}  // namespace

std::filesystem::path chemin_sans_casse(const std::filesystem::path& racine,
                                        std::span<const std::string_view> composants) {
    std::filesystem::path chemin = racine;
    bool chercher = true;  // once a component is missing, nothing below it exists
    for (std::string_view nom : composants) {
        std::error_code erreur;
        // symlink_status: an exact entry wins even when it is a dangling link.
        if (chercher && !std::filesystem::exists(std::filesystem::symlink_status(chemin / composant(nom), erreur))) {
            std::filesystem::path trouve;
            // A folder that cannot be opened sets erreur, which ends the scan with no match; when
            // several entries differ only by case, the first one in iteration order wins.
            std::filesystem::directory_iterator entree(chemin, erreur);
            for (; !erreur && entree != std::filesystem::directory_iterator(); entree.increment(erreur)) {
                const auto u8 = entree->path().filename().u8string();
                if (egal_sans_casse(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()), nom)) {
                    trouve = entree->path().filename();
                    break;
                }
            }
            if (!trouve.empty()) {
                // The on-disk spelling replaces the given one, so later components are looked up
                // inside the folder that actually exists.
                chemin /= trouve;
                continue;
            }
            // With no match, this component keeps its given spelling, and every later component is
            // appended without a lookup.
            chercher = false;
        }
        chemin /= composant(nom);
    }
    return chemin;
}

std::filesystem::path chemin_sans_casse(const std::filesystem::path& racine,
                                        std::initializer_list<std::string_view> composants) {
    return chemin_sans_casse(racine, std::span<const std::string_view>(composants.begin(), composants.size()));
}

std::vector<std::string_view> parties_chemin(std::string_view relatif) {
    std::vector<std::string_view> parties;
    while (!relatif.empty()) {
        const auto barre = relatif.find_first_of("/\\");
        // A separator at position 0 means an empty part from a leading or doubled separator, which
        // is skipped: "\inters\fm2.cd" gives "inters" and "fm2.cd". When there is no separator
        // left, npos takes the whole rest as the last part.
        if (barre != 0) parties.push_back(relatif.substr(0, barre));
        relatif = barre == std::string_view::npos ? std::string_view{} : relatif.substr(barre + 1);
    }
    return parties;
}

}  // namespace kestrane::base
