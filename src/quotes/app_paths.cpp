/*
 * Resolves the shared reference databases and the two quote templates below the application
 * folder, each folder and file name passed to base::chemin_sans_casse.
 */
#include "base/case_blind_path.h"
#include "quotes/app_paths.h"

#include <string>
#include <system_error>

namespace kestrane::quotes {

std::filesystem::path chemin_base_reference(const std::filesystem::path& dossier_application, TypeBase type) {
    // The folder is always "gestn"; only the file name depends on `type`.
    return base::chemin_sans_casse(dossier_application, {dossier_gestion, nom_fichier(type)});
}

std::filesystem::path chemin_modele_a(const std::filesystem::path& dossier_application) {
    return base::chemin_sans_casse(dossier_application, {dossier_cotations, modele_cours_a});
}

std::filesystem::path chemin_modele_b(const std::filesystem::path& dossier_application) {
    return base::chemin_sans_casse(dossier_application, {dossier_cotations, modele_cours_b});
}

}  // namespace kestrane::quotes
