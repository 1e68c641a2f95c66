#include "forecast/stock_files.h"

#include <system_error>

#include "quotes/stock_code.h"

namespace kestrane::forecast {

std::string sans_blancs(std::string_view texte) {
    const auto debut = texte.find_first_not_of(" \t");
    if (debut == std::string_view::npos) return {};
    const auto fin = texte.find_last_not_of(" \t");
    return std::string(texte.substr(debut, fin - debut + 1));
}

std::optional<FichiersAction> fichiers_action(const std::filesystem::path& dossier_application,
                                              std::string_view code) {
    const std::string propre = sans_blancs(code);
    auto chemin = [&](std::string_view extension) { return quotes::chemin_ia(dossier_application, propre, extension); };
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
    return std::filesystem::is_regular_file(fichiers.poids, erreur);
}

}  // namespace kestrane::forecast
