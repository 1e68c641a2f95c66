/*
 * Uses the sibling share/kestrane folder when the executable sits in a folder named exactly "bin"
 * and that folder is a directory; in every other case, errors included, it uses the executable's
 * own folder.
 */
#include "setup/program_folder.h"

#include <system_error>

namespace kestrane::setup {

namespace fs = std::filesystem;

fs::path dossier_fichiers_livres(const fs::path& dossier_executable) {
    if (dossier_executable.filename() == "bin") {
        const fs::path installe = dossier_executable.parent_path() / kDossierFichiersLivres;
        std::error_code ec;
        if (fs::is_directory(installe, ec)) return installe;
    }
    return dossier_executable;
}

}  // namespace kestrane::setup
