/*
 * Holds the helpers behind "chart" and "indicator" that turn command-line text into chart settings
 * and run the "Affichage" preparation without a screen. Chart types and second-graph items are
 * looked up case-insensitively, and a list position is mapped to the enum value. prepare is the
 * central step. It loads the stock's forecast record, fills the display inputs from the options or
 * the record, attaches the forecast range when the range files give one, and fills a Preparation
 * whose series the callers draw or print. The remaining helpers format CSV numbers, look up the
 * stock's name, read colours and parse picture sizes.
 */
#include "cli/chart_preparation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "charts/analyse.h"
#include "charts/chart_colours.h"
#include "charts/chart_data.h"
#include "charts/chart_picture.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/price_chart.h"
#include "cli/command_options.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/forecast_view.h"
#include "forecast/fiche_ia.h"
#include "forecast/parameter_file.h"
#include "forecast/range_file.h"
#include "forecast/range_view.h"
#include "quotes/app_paths.h"
#include "base/ascii_case.h"
#include "quotes/database.h"
#include "quotes/readers.h"
#include "base/date_text.h"
#include "base/number_text.h"

namespace kestrane::cli::graphique {

// The enum value is the caption's index in kItemsTypeGraphique, so the two must stay in the same
// order.
std::optional<charts::TypeGraphique> type_graphique(std::string_view texte) {
    for (std::size_t i = 0; i < charts::kItemsTypeGraphique.size(); ++i) {
        if (base::egal_sans_casse(charts::kItemsTypeGraphique[i], texte)) {
            return static_cast<charts::TypeGraphique>(i);
        }
    }
    return std::nullopt;
}

// Returns a pointer into the static kIndicateurs table, or nullptr when no name matches.
const NomIndicateur* indicateur(std::string_view nom) {
    for (const auto& i : kIndicateurs) {
        if (base::egal_sans_casse(i.nom, nom)) return &i;
    }
    return nullptr;
}

// Captions win over indicator names spelled the same way; an indicator name such as "macd" is
// tried only when no caption matches.
std::optional<charts::Graphe2> graphe2(std::string_view texte) {
    for (std::size_t i = 0; i < charts::kItemsGraphe2.size(); ++i) {
        if (base::egal_sans_casse(charts::kItemsGraphe2[i], texte)) return static_cast<charts::Graphe2>(i);
    }
    if (const auto* i = indicateur(texte)) return i->graphe2;
    return std::nullopt;
}

std::optional<std::string> applique_periodes(const NomIndicateur& nom, const std::vector<std::string>& periodes,
                                             charts::IndicatorPeriods& p) {
    // Giving more periods than the indicator takes is refused; for example, three for STOCH gives
    // "STOCH takes 2 periods". Fewer periods leave the rest at their current settings.
    if (periodes.size() > nom.periodes) {
        return std::string(nom.nom) + " takes " + std::to_string(nom.periodes) +
               (nom.periodes == 1 ? " period" : " periods");
    }
    std::vector<int> valeurs;
    for (const auto& texte : periodes) {
        // When valeur_reglage refuses the text, verifie_reglage supplies the two lines that
        // explain why, and those lines form the message.
        const auto valeur = charts::valeur_reglage(texte, charts::NatureReglage::Periode);
        if (!valeur) {
            const auto refus = charts::verifie_reglage(texte, charts::NatureReglage::Periode);
            return "--period \"" + texte + "\": " + refus->ligne1 + ", " + refus->ligne2;
        }
        // The cast to int truncates toward zero.
        valeurs.push_back(static_cast<int>(*valeur));
    }
    // Only the positions given are written; for example, one period for MACD changes only the
    // first MACD period.
    auto periode = [&](std::size_t k, int& cible) {
        if (k < valeurs.size()) cible = valeurs[k];
    };
    switch (nom.graphe2) {
        case charts::Graphe2::DIplusDImoins:
        case charts::Graphe2::DX:
        case charts::Graphe2::ADX: periode(0, p.txtDMI); break;
        case charts::Graphe2::CCI: periode(0, p.txtCCI); break;
        case charts::Graphe2::RSI: periode(0, p.txtNrejourRSI); break;
        case charts::Graphe2::RWilliam: periode(0, p.txtRWilliam); break;
        case charts::Graphe2::Stochastiques:
            periode(0, p.txtStoch1);
            periode(1, p.txtStoch2);
            break;
        case charts::Graphe2::MACD:
            periode(0, p.txtMoyMACD1);
            periode(1, p.txtMoyMACD2);
            periode(2, p.txtMoyMACD3);
            break;
        case charts::Graphe2::Momentum: periode(0, p.txtmomentum); break;
        case charts::Graphe2::ROC: periode(0, p.txtROC); break;
        case charts::Graphe2::Volume: break;
    }
    return std::nullopt;
}

// DI, DX and ADX share the DMI computation and its single period. Volume, and any value outside
// the switch, gives 0.
double signal(const charts::ChartSettings& reglages, const charts::DaySeries& jours, charts::IndicatorSeries& s,
              int r) {
    const charts::IndicatorPeriods& p = reglages.periodes;
    switch (reglages.txtGraph1) {
        case charts::Graphe2::Volume: return 0;
        case charts::Graphe2::DIplusDImoins:
        case charts::Graphe2::DX:
        case charts::Graphe2::ADX: return charts::Calcul_DMI(jours, s, r, p.txtDMI);
        case charts::Graphe2::CCI: return charts::Calcul_CCI(jours, s, r, p.txtCCI);
        case charts::Graphe2::RSI: return charts::Calcul_RSI(jours, s, r, p.txtNrejourRSI);
        case charts::Graphe2::RWilliam: return charts::Calcul_RWilliam(jours, s, r, p.txtRWilliam);
        case charts::Graphe2::Stochastiques: return charts::Calcul_Stochastique(jours, s, r, p.txtStoch1, p.txtStoch2);
        case charts::Graphe2::MACD:
            return charts::Calcul_MACD(jours, s, r, p.txtMoyMACD1, p.txtMoyMACD2, p.txtMoyMACD3);
        case charts::Graphe2::Momentum: return charts::Calcul_Momentum(jours, s, r, p.txtmomentum);
        case charts::Graphe2::ROC: return charts::Calcul_ROC(jours, s, r, p.txtROC);
    }
    return 0;
}

bool deux_series(charts::Graphe2 g) {
    return g == charts::Graphe2::DIplusDImoins || g == charts::Graphe2::Stochastiques || g == charts::Graphe2::MACD;
}

// Adds a 0 before a leading point: ".5" becomes "0.5" and "-.25" becomes "-0.25".
std::string texte_csv(double v) {
    std::string s = base::texte_nombre(v);
    if (s.rfind(".", 0) == 0) return "0" + s;
    if (s.rfind("-.", 0) == 0) return "-0" + s.substr(1);
    return s;
}

// The first exact CodeSicoVam match gives NomAction. A base or table that will not open, or an
// unlisted code, returns the code itself.
std::string nom_action(const std::filesystem::path& dossier, const std::string& code) {
    auto base = quotes::BaseCgd::ouvre(quotes::chemin_base_reference(dossier, quotes::TypeBase::ListesActions),
                                       quotes::ModeOuverture::Lecture);
    if (!base) return code;
    auto table = base->ouvre_table("ListesActions");
    if (!table) return code;
    for (; !table->fin(); table->suivant()) {
        if (table->champ("CodeSicoVam").texte() == code) return table->champ("NomAction").texte();
    }
    return code;
}

base::ParametresAffichage couleurs(const std::filesystem::path& dossier) {
    auto lu = quotes::lit_parametres_affichage(dossier);
    // The display record's values are used only when it was read and holds a record; otherwise the
    // chart's default colours are returned.
    if (lu && lu.valeur()) return quotes::affichage_de(*lu.valeur());
    return charts::couleurs_par_defaut();
}

int prepare(CommandContext& context, const std::string& nom_commande, const OptionsCommande& options, Preparation& p) {
    ConsoleMessageService messages(context.err, context.in);
    ConsoleEventPump pompe;
    // Window messages go to the error stream, and the record reads its answers from the input
    // stream.
    forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
    const std::string& code = options.valeurs.at("stock");
    // These calls come first because the dates and the period read below come from the record they
    // fill.
    prevision::choisit_action(fiche, code);
    forecast::affiche_parametre(fiche);
    if (!fiche.Prevision_de_courbe()) {
        context.err << "kestrane-cli " << nom_commande << ": stock " << code
                    << " has no forecast to chart; run \"kestrane-cli forecast --stock " << code << "\" first\n";
        return kExitFailure;
    }
    charts::AffichageEntrees e;
    e.Prevision_de_courbe = true;
    e.txtCodeSicovamGraph = code;
    e.TxtCodeSicovam = code;
    e.txtdate1 = options.valeurs.count("from") ? options.valeurs.at("from") : fiche.txtdate1.texte();
    e.txtDate2 = options.valeurs.count("to") ? options.valeurs.at("to") : fiche.txtDate2.texte();
    e.txtNbrejourPeriode = fiche.txtNbrejourPeriode.texte();
    // When the forecast files give a range, it is attached to the display inputs. Without one the
    // chart is still prepared, and sans_fourchette holds an explanation built from the stock's
    // default ranges.
    e.fourchette = forecast::fourchette_des_fichiers(fiche);
    if (!e.fourchette) {
        p.sans_fourchette =
            forecast::ligne_sans_fourchette(code, forecast::defaut_fourchettes(context.dossier_application, code));
    }
    p.debut = e.txtdate1;
    p.fin = e.txtDate2;
    charts::SourceFichiers source(context.dossier_application, messages);
    // The day and indicator series are filled through the objects `p` owns; `pret` false means no
    // chart for these dates.
    p.resultat = charts::prepare_affichage(e, p.reglages, *p.jours, *p.indicateurs, source, messages);
    if (!p.resultat.pret) {
        context.err << "kestrane-cli " << nom_commande << ": no chart of stock " << code << " from " << p.debut
                    << " to " << p.fin << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

// "1200x800" gives (1200, 800). A text with no x or X, or with a side outside
// kTailleMin..kTailleMax, gives nothing, and both sides are checked before conversion.
std::optional<std::pair<int, int>> taille(const std::string& texte) {
    const auto x = texte.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const std::string l = texte.substr(0, x);
    const std::string h = texte.substr(x + 1);
    if (!prevision::entier_dans(l, kTailleMin, kTailleMax) || !prevision::entier_dans(h, kTailleMin, kTailleMax)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(base::valeur_entiere(l)), static_cast<int>(base::valeur_entiere(h)));
}

}  // namespace kestrane::cli::graphique
