/*
 * Turns a kept reliability-test result into the bounds shown beside the forecasts. vue_fourchette
 * counts the forecast rows at the top of Grid1, asks fourchette_de_fiche for the kept result
 * covering that many days, and multiplies each day's low and high factors by the series value
 * matching the row, through bornes_fourchette. Without a result every bound stays empty and the
 * sentence says why, from defaut_fourchettes. ligne_sans_fourchette writes the command line's
 * sentence for the same case.
 */
#include "forecast/range_view.h"

#include "base/date_text.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text_trim.h"
#include "forecast/range_file.h"
#include "forecast/fiche_ia.h"

namespace kestrane::forecast {

namespace {

// Rounded to two decimals before it becomes text, so 1.2345 shows as 1.23.
std::string texte(double v) { return base::texte_nombre(base::Arrondi_deux_decimales(v)); }

std::string jours_texte(long n) { return n == 1 ? "1 jour" : std::to_string(n) + " jours"; }

}  // namespace

std::optional<std::array<double, 2>> bornes_fourchette(const FourchetteGardee& gardee, int jour, double valeur) {
    // Day 1 reads jours[0]; a day of 0, or past the kept days, gets no bounds.
    if (jour < 1 || static_cast<std::size_t>(jour) > gardee.jours.size()) return std::nullopt;
    const FacteursFourchette& f = gardee.jours[static_cast<std::size_t>(jour - 1)].facteurs;
    return std::array<double, 2>{valeur * f.bas, valeur * f.haut};
}

VueFourchette vue_fourchette(const Fiche_IA& fiche) {
    VueFourchette vue;
    const auto& grille = fiche.Grid1();
    vue.grille.assign(grille.size(), BornesTexte{});
    // f counts the leading rows of Grid1 whose fourth column is filled, taken as the forecast
    // rows; counting stops at the first empty one.
    long f = 0;
    while (static_cast<std::size_t>(f) < grille.size() && !grille[static_cast<std::size_t>(f)][3].empty()) ++f;
    if (f == 0) return vue;
    // n is the number of rows below the forecasts. The series needs one more value than Grid1 has
    // rows, because day f reads cours[n + f], which is index m.
    const long m = static_cast<long>(grille.size());
    const long n = m - f;
    const auto& cours = fiche.series().Serie_dernier;
    if (cours.size() < static_cast<std::size_t>(m) + 1) return vue;

    vue.gardee = fourchette_de_fiche(fiche, f);
    if (!vue.gardee) {
        vue.a_tester = true;
        const std::string defaut =
            defaut_fourchettes(fiche.contexte().dossier_application, base::sans_blancs(fiche.txtCodeSicovam.texte()));
        vue.phrase = defaut.empty() ? "Aucune fourchette : pas de test de fiabilité gardé pour cette action, cette "
                                      "période et cette méthode. "
                                    : "Aucune fourchette : " + defaut + ". ";
        vue.phrase += "Appuyez sur « Tester la fiabilité ».";
        return vue;
    }
    const FourchetteGardee& g = *vue.gardee;
    // Day jour scales the value at cours[n + jour]; a day beyond the kept result's days gets two
    // empty texts.
    auto bornes = [&](long jour) -> BornesTexte {
        const auto b = bornes_fourchette(g, static_cast<int>(jour), cours[static_cast<std::size_t>(n + jour)]);
        if (!b) return {};
        return {texte((*b)[0]), texte((*b)[1])};
    };
    // Rows run from the farthest day down: with m = 5 and f = 3, n = 2, row 0 shows day 3 from
    // cours[5] and row 2 shows day 1 from cours[3].
    for (long r = 0; r < f; ++r) vue.grille[static_cast<std::size_t>(r)] = bornes(f - r);
    const long horizons[] = {1, 5, 15, 30};
    // A summary box is filled only when the forecasts reach its horizon: with f = 10, the 15- and
    // 30-day boxes stay empty.
    for (std::size_t h = 0; h < 4; ++h)
        if (horizons[h] <= f) vue.resume[h] = bornes(horizons[h]);

    // The coverage quoted is that of the kept result's last day.
    vue.phrase = "Fourchette à 80 % d'après le test de fiabilité du " + base::DateAMJ_vers_JMA(g.premier_essai) +
                 " au " + base::DateAMJ_vers_JMA(g.dernier_essai) + " (" + std::to_string(g.essais) + " essais) : à " +
                 jours_texte(static_cast<long>(g.jours.size())) + ", réel dedans " + texte_fois(g.jours.back()) + ".";
    if (static_cast<long>(g.jours.size()) < f) {
        // The days beyond the test's horizon show no range rather than a borrowed one.
        vue.a_tester = true;
        vue.phrase += " Au-delà de " + jours_texte(static_cast<long>(g.jours.size())) +
                      ", aucune fourchette : testez la fiabilité à " + jours_texte(f) + ".";
    }
    return vue;
}

std::string ligne_sans_fourchette(const std::string& code, const std::string& defaut) {
    return "Fourchette à 80 % : aucune (" + (defaut.empty() ? std::string("pas de test de fiabilité gardé") : defaut) +
           ") ; « kestrane-cli backtest --stock " + code + " » la mesure.";
}

}  // namespace kestrane::forecast
