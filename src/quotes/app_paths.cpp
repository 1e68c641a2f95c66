#include "quotes/app_paths.h"

#include <string>

#include "quotes/ascii_case.h"
#include <system_error>

namespace kestrane::quotes {

namespace {

std::filesystem::path composant(std::string_view texte) {
    return std::filesystem::path(std::u8string(texte.begin(), texte.end()));
}

}  // namespace

std::filesystem::path chemin_sans_casse(const std::filesystem::path& base,
                                        std::initializer_list<std::string_view> composants) {
    std::filesystem::path chemin = base;
    bool chercher = true;  // once a component is missing, nothing below it exists
    for (std::string_view nom : composants) {
        std::error_code erreur;
        if (chercher && !std::filesystem::exists(chemin / composant(nom), erreur)) {
            std::filesystem::path trouve;
            std::filesystem::directory_iterator entree(chemin, erreur);
            for (; !erreur && entree != std::filesystem::directory_iterator(); entree.increment(erreur)) {
                const auto u8 = entree->path().filename().u8string();
                if (egal_sans_casse(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()), nom)) {
                    trouve = entree->path().filename();
                    break;
                }
            }
            if (!trouve.empty()) {
                chemin /= trouve;
                continue;
            }
            chercher = false;
        }
        chemin /= composant(nom);
    }
    return chemin;
}

std::filesystem::path chemin_base_reference(const std::filesystem::path& dossier_application, TypeBase type) {
    return chemin_sans_casse(dossier_application, {dossier_gestion, nom_fichier(type)});
}

std::filesystem::path chemin_modele_a(const std::filesystem::path& dossier_application) {
    return chemin_sans_casse(dossier_application, {dossier_cotations, modele_cours_a});
}

std::filesystem::path chemin_modele_b(const std::filesystem::path& dossier_application) {
    return chemin_sans_casse(dossier_application, {dossier_cotations, modele_cours_b});
}

}  // namespace kestrane::quotes
