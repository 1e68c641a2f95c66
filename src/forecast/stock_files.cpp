/*
 * Builds the seven per-stock file paths from the code with its surrounding blanks removed, and
 * tells whether a weights file exists for that stock.
 */
#include "forecast/stock_files.h"

#include <system_error>

#include "base/text_trim.h"
#include "quotes/stock_code.h"

namespace kestrane::forecast {

std::optional<FichiersAction> fichiers_action(const std::filesystem::path& dossier_application, std::string_view code) {
    const std::string propre = std::string(base::sans_blancs(code));
    auto chemin = [&](std::string_view extension) { return quotes::chemin_ia(dossier_application, propre, extension); };
    // Only the ".dat" lookup is checked for nullopt; the six after it use the same trimmed code
    // and are dereferenced directly.
    const auto dat = chemin(".dat");
    if (!dat) return std::nullopt;
    FichiersAction f;
    f.apprentissage = *dat;
    f.dates = *chemin(".tim");
    f.parametres = *chemin(".vlm");
    f.poids = *chemin(".app");
    f.diffusion = *chemin(".nro");
    f.intermediaire = *chemin(".nr1");
    f.unite = *chemin(".unt");
    return f;
}

bool modele_enregistre(const FichiersAction& fichiers) {
    std::error_code erreur;
    // An empty file is still a regular file here, and a failed check returns false through
    // `erreur` instead of throwing.
    return std::filesystem::is_regular_file(fichiers.poids, erreur);
}

}  // namespace kestrane::forecast
