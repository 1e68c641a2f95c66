#include "setup/quote_text_file.h"

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "setup/leading_number.h"
#include "setup/startup_configuration.h"

namespace kestrane::setup {
namespace {

constexpr std::size_t kLignesParJour = 7;

// Rounded to the nearest whole number, halves to even; 0 when out of range.
std::int64_t entier(double valeur) {
    const double arrondi = std::nearbyint(valeur);
    if (!(arrondi > -9.0e18 && arrondi < 9.0e18)) return 0;
    return static_cast<std::int64_t>(arrondi);
}

}  // namespace

std::vector<JourTexte> analyser_cotations_texte(std::string_view contenu) {
    std::vector<JourTexte> jours;
    std::array<double, kLignesParJour> valeurs{};
    std::size_t rang = 0;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        auto fin = contenu.find('\n', debut);
        if (fin == std::string_view::npos) fin = contenu.size();
        valeurs[rang++] = nombre_en_tete(contenu.substr(debut, fin - debut));
        debut = fin + 1;
        if (rang == kLignesParJour) {
            jours.push_back(JourTexte{entier(valeurs[0]), entier(valeurs[1]), valeurs[2], valeurs[3], valeurs[4],
                                      valeurs[5], entier(valeurs[6])});
            rang = 0;
        }
    }
    return jours;
}

std::optional<std::vector<JourTexte>> lire_fichier_cotations_texte(const std::filesystem::path& fichier) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fichier, ec)) return std::nullopt;
    std::ifstream entree(fichier, std::ios::binary);
    if (!entree) return std::nullopt;
    const std::string contenu((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
    if (entree.bad()) return std::nullopt;
    return analyser_cotations_texte(contenu);
}

std::optional<quotes::Cotation> cotation_depuis(const JourTexte& jour) {
    using namespace std::chrono;
    if (jour.DateAMJ < 10000101 || jour.DateAMJ > 99991231) return std::nullopt;
    const year_month_day date{year{static_cast<int>(jour.DateAMJ / 10000)},
                              month{static_cast<unsigned>(jour.DateAMJ / 100 % 100)},
                              day{static_cast<unsigned>(jour.DateAMJ % 100)}};
    if (!date.ok()) return std::nullopt;
    if (jour.Division < std::numeric_limits<std::int32_t>::min() ||
        jour.Division > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    quotes::Cotation cotation;
    cotation.DateAMJ = static_cast<std::int32_t>(jour.DateAMJ);
    cotation.DateJMA = date_jma(date);
    cotation.PremierCours = jour.PremierCours;
    cotation.PlusHaut = jour.PlusHaut;
    cotation.PlusBas = jour.PlusBas;
    cotation.dernierCours = jour.dernierCours;
    cotation.Volume = jour.Volume;
    cotation.Division = static_cast<std::int32_t>(jour.Division);
    return cotation;
}

}  // namespace kestrane::setup
