/*
 * Implements the "chart" and "indicator" commands together with the graphique helpers they share.
 * Both commands parse their options and map names to chart settings (type, second graph, indicator
 * periods). They then call prepare, which loads the stock's forecast record and runs the chart
 * preparation into a Preparation that owns the day and indicator series. chart draws those series
 * into one picture per requested file. indicator prints the second-graph series for days 1..R as
 * CSV rows, followed by a signal row computed over the same days. Name lookups ignore letter case
 * by upper-casing both sides.
 */
#include "cli/chart_commands.h"

#include <algorithm>
#include <cctype>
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
#include "cli/command_registry.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/forecast_commands.h"
#include "forecast/fiche_ia.h"
#include "forecast/parameter_file.h"
#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/readers.h"
#include "ui/date_text.h"
#include "ui/number_text.h"

namespace kestrane::cli::graphique {

std::string en_majuscules(std::string_view texte) {
    std::string s(texte);
    // The cast to unsigned char keeps bytes above 127 from reaching std::toupper as negative
    // values, which it does not accept.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The enum value is the caption's position in kItemsTypeGraphique, so that list and the enum must
// stay in the same order.
std::optional<charts::TypeGraphique> type_graphique(std::string_view texte) {
    for (std::size_t i = 0; i < charts::kItemsTypeGraphique.size(); ++i) {
        if (en_majuscules(charts::kItemsTypeGraphique[i]) == en_majuscules(texte)) {
            return static_cast<charts::TypeGraphique>(i);
        }
    }
    return std::nullopt;
}

// Only the argument needs upper-casing because the kIndicateurs names are already upper case, so
// "rsi" matches "RSI". The pointer returned points into the static table and stays valid for the
// whole run.
const NomIndicateur* indicateur(std::string_view nom) {
    for (const auto& i : kIndicateurs) {
        if (i.nom == en_majuscules(nom)) return &i;
    }
    return nullptr;
}

// List captions are tried first, so a caption wins over an indicator name spelled the same way;
// indicator names then cover inputs such as "stoch".
std::optional<charts::Graphe2> graphe2(std::string_view texte) {
    for (std::size_t i = 0; i < charts::kItemsGraphe2.size(); ++i) {
        if (en_majuscules(charts::kItemsGraphe2[i]) == en_majuscules(texte)) return static_cast<charts::Graphe2>(i);
    }
    if (const auto* i = indicateur(texte)) return i->graphe2;
    return std::nullopt;
}

// Giving more periods than the indicator takes is refused; for example, two for RSI gives "RSI
// takes 1 period". Giving fewer is allowed, and the remaining periods keep their current settings.
std::optional<std::string> applique_periodes(const NomIndicateur& nom, const std::vector<std::string>& periodes,
                                             charts::IndicatorPeriods& p) {
    if (periodes.size() > nom.periodes) {
        return std::string(nom.nom) + " takes " + std::to_string(nom.periodes) +
               (nom.periodes == 1 ? " period" : " periods");
    }
    std::vector<int> valeurs;
    for (const auto& texte : periodes) {
        // Each text is checked as the tab checks a typed period; the first refused text ends the
        // call, with its two message lines joined by a comma.
        if (const auto refus = charts::verifie_reglage(texte, charts::NatureReglage::Periode)) {
            return "--period \"" + texte + "\": " + refus->ligne1 + ", " + refus->ligne2;
        }
        // An accepted text is rounded to the nearest whole number by std::lround before being
        // stored.
        valeurs.push_back(static_cast<int>(std::lround(ui::valeur_nombre(texte))));
    }
    // Only the positions given are written; for example, "--period 12 26" for MACD sets the first
    // two MACD periods and leaves the third unchanged.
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
        // Volume is not in kIndicateurs, so this case only completes the switch.
        case charts::Graphe2::Volume: break;
    }
    return std::nullopt;
}

// Picks the computation matching the second-graph item and passes it the periods from `reglages`.
// DI, DX and ADX share one DMI computation and period. `s` is passed non-const, so the computation
// may fill it. The final return covers an enum value outside the listed cases.
double signal(const charts::ChartSettings& reglages, const charts::DaySeries& jours,
              charts::IndicatorSeries& s, int r) {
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

// For these three items the second series is read from Serie_graphe2_b.
bool deux_series(charts::Graphe2 g) {
    return g == charts::Graphe2::DIplusDImoins || g == charts::Graphe2::Stochastiques || g == charts::Graphe2::MACD;
}

// Puts a 0 before a leading decimal point: ".5" becomes "0.5" and "-.25" becomes "-0.25". Every
// other text passes unchanged.
std::string texte_csv(double v) {
    std::string s = ui::texte_nombre(v);
    if (s.rfind(".", 0) == 0) return "0" + s;
    if (s.rfind("-.", 0) == 0) return "-0" + s.substr(1);
    return s;
}

// Opens the reference stock list read-only and scans it row by row; the first row whose
// CodeSicoVam equals the code exactly gives the name. A base or table that will not open, or a
// code with no match, returns the code itself.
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

charts::ChartColours couleurs(const std::filesystem::path& dossier) {
    auto lu = quotes::lit_parametres_affichage(dossier);
    // Colours are taken from the display record only when it was read and holds a value; otherwise
    // default-constructed colours are used.
    if (lu && lu.valeur()) return charts::couleurs_graphique(*lu.valeur());
    return charts::ChartColours{};
}

int prepare(CommandContext& context, const std::string& nom_commande, const OptionsCommande& options,
            Preparation& p) {
    // Messages meant for a window go to the error stream and answers are read from the input
    // stream, so the forecast record can run without a screen.
    ConsoleMessageService messages(context.err, context.in);
    ConsoleEventPump pompe;
    forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
    const std::string& code = options.valeurs.at("stock");
    // The stock is chosen and its parameters shown first, because txtdate1, txtDate2 and
    // txtNbrejourPeriode are read from the record further down.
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
    // --from and --to replace the record's dates, and the record's own dates are used when they
    // are absent. Both are kept in `p` for the messages.
    e.txtdate1 = options.valeurs.count("from") ? options.valeurs.at("from") : fiche.txtdate1.texte();
    e.txtDate2 = options.valeurs.count("to") ? options.valeurs.at("to") : fiche.txtDate2.texte();
    e.txtNbrejourPeriode = fiche.txtNbrejourPeriode.texte();
    p.debut = e.txtdate1;
    p.fin = e.txtDate2;
    charts::SourceFichiers source(context.dossier_application, messages);
    // The series are filled through the objects `p` owns. When `pret` is false nothing can be
    // charted, and the run fails with the chosen dates in the message.
    p.resultat = charts::prepare_affichage(e, p.reglages, *p.jours, *p.indicateurs, source, messages);
    if (!p.resultat.pret) {
        context.err << "kestrane-cli " << nom_commande << ": no chart of stock " << code << " from " << p.debut
                    << " to " << p.fin << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

// Splits at the first x or X, so "1200x800" gives (1200, 800). A text without a separator, or with
// a side outside kTailleMin..kTailleMax such as "50x800", gives nothing. Both sides are
// range-checked before either is converted.
std::optional<std::pair<int, int>> taille(const std::string& texte) {
    const auto x = texte.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const std::string l = texte.substr(0, x);
    const std::string h = texte.substr(x + 1);
    if (!prevision::entier_dans(l, kTailleMin, kTailleMax) || !prevision::entier_dans(h, kTailleMin, kTailleMax)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(ui::valeur_entiere(l)), static_cast<int>(ui::valeur_entiere(h)));
}

}  // namespace kestrane::cli::graphique

namespace kestrane::cli {

Command CommandeChart(graphique::EcritImage ecrit) {
    Command commande;
    commande.name = "chart";
    commande.summary =
        "draw a stock's chart with its forecasts, second graph and dates into a PNG or PDF file, as the "
        "\"Affichage\" button";
    commande.usage =
        "--stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--type Courbe|\"Bar charts\"|Chandeliers|"
        "\"Points et figures\"] [--graph2 ITEM] [--png FILE] [--pdf FILE] [--size WxH]\n"
        "  at least one of --png and --pdf; ITEM: a \"Graphique 2:\" item (Volume, MACD, R.S.I...) or an "
        "indicator name";
    // `commande` is captured as it stands before `run` is set; usage_error only needs its name,
    // summary and usage.
    commande.run = [commande, ecrit](const std::vector<std::string>& args, CommandContext& context) {
        OptionsCommande o;
        std::string probleme;
        if (!lit_options_commande(args, {"stock", "from", "to", "type", "graph2", "png", "pdf", "size"}, false, o,
                                  probleme)) {
            return usage_error(context, commande, probleme);
        }
        auto& v = o.valeurs;
        std::vector<std::pair<std::string, charts::FormatImage>> fichiers;
        // PNG comes before PDF, so both files are written in that order. An empty FILE is a usage
        // error.
        for (const auto& [option, format] : {std::pair{"png", charts::FormatImage::Png},
                                             std::pair{"pdf", charts::FormatImage::Pdf}}) {
            if (!v.count(option)) continue;
            if (v[option].empty()) return usage_error(context, commande, std::string("--") + option + " needs a FILE");
            fichiers.emplace_back(v[option], format);
        }
        if (fichiers.empty()) return usage_error(context, commande, "missing --png FILE or --pdf FILE");
        graphique::Preparation p;
        if (v.count("type")) {
            const auto type = graphique::type_graphique(v["type"]);
            if (!type) return usage_error(context, commande, "unknown chart type \"" + v["type"] + "\"");
            p.reglages.txtTypeGraphique = *type;
        }
        if (v.count("graph2")) {
            const auto g = graphique::graphe2(v["graph2"]);
            if (!g) return usage_error(context, commande, "unknown second graph \"" + v["graph2"] + "\"");
            p.reglages.txtGraph1 = *g;
        }
        // This is the size used when --size is absent.
        std::pair<int, int> dimensions{1000, 640};
        if (v.count("size")) {
            const auto t = graphique::taille(v["size"]);
            if (!t) {
                return usage_error(context, commande,
                                   "--size needs WxH, each from " + std::to_string(graphique::kTailleMin) + " to " +
                                       std::to_string(graphique::kTailleMax) + " pixels");
            }
            dimensions = *t;
        }

        // prepare prints its own reason on failure; only its status is returned.
        if (const int statut = graphique::prepare(context, commande.name, o, p); statut != kExitOk) return statut;
        // At least two days are needed. The message uses "day" for L = 1 and "days" otherwise.
        if (p.resultat.L < 2) {
            context.err << "kestrane-cli chart: stock " << v["stock"] << " has " << p.resultat.L
                        << (p.resultat.L == 1 ? " day" : " days") << " from " << p.debut << " to " << p.fin
                        << ", too few to draw a chart\n";
            return kExitFailure;
        }
        const charts::ChartColours couleurs = graphique::couleurs(context.dossier_application);
        const std::string nom = graphique::nom_action(context.dossier_application, v["stock"]);
        for (const auto& [fichier, format] : fichiers) {
            charts::ChartFrame cadre;
            const bool volet = charts::a_un_volet(p.reglages.txtTypeGraphique);
            // The callback runs inside `ecrit` and fills `cadre` by reference, so `cadre` is read
            // only after the call returns.
            const bool ecrit_ok = ecrit(fichier, format, dimensions.first, dimensions.second, volet,
                                        [&](charts::SurfacesImage surfaces) {
                                            cadre = charts::DessineImage(surfaces, nom, *p.jours, p.reglages,
                                                                         couleurs, p.resultat.L, p.resultat.R);
                                        });
            // A too-fine grid is reported with its own message even when the file was written, and
            // that file is deleted; a failed deletion is ignored.
            if (cadre.grille_trop_fine) {
                // Nothing could be drawn: no picture is left behind.
                std::error_code ignore;
                if (ecrit_ok) std::filesystem::remove(fichier, ignore);
                const charts::MessageDeuxLignes m = charts::message_grille_trop_fine();
                context.err << m.ligne1 << '\n' << m.ligne2 << '\n';
                return kExitFailure;
            }
            if (!ecrit_ok) {
                context.err << "kestrane-cli chart: cannot write \"" << fichier << "\"\n";
                return kExitFailure;
            }
            context.out << fichier << ": " << p.resultat.L << " days (" << p.resultat.R << " quoted) from " << p.debut
                        << " to " << p.fin << ", + haut " << ui::texte_nombre(cadre.plus_haut) << ", + bas "
                        << ui::texte_nombre(cadre.plus_bas) << '\n';
        }
        return kExitOk;
    };
    return commande;
}

Command CommandeIndicator() {
    Command commande;
    commande.name = "indicator";
    commande.summary = "print an indicator of a stock's chart as CSV, as the second graph holds it";
    commande.usage =
        "NAME --stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--period P ...]\n"
        "  NAME: DI, DX, ADX, CCI, RSI, WILLIAMS, STOCH, MACD, MOMENTUM or ROC\n"
        "  output: day (1 = oldest),date,first series[,second series] per day; then signal,S";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        // NAME must be the first argument; a first argument that starts with "--" means NAME was
        // left out.
        if (args.empty() || args[0].rfind("--", 0) == 0) return usage_error(context, commande, "missing NAME");
        const auto* nom = graphique::indicateur(args[0]);
        if (!nom) return usage_error(context, commande, "unknown indicator \"" + args[0] + "\"");
        OptionsCommande o;
        std::string probleme;
        // Options are read only from the arguments after NAME.
        const std::vector<std::string> reste(args.begin() + 1, args.end());
        if (!lit_options_commande(reste, {"stock", "from", "to", "period"}, false, o, probleme)) {
            return usage_error(context, commande, probleme);
        }
        graphique::Preparation p;
        // prepare receives settings whose second graph is this indicator, and signal below reads
        // the same item.
        p.reglages.txtGraph1 = nom->graphe2;
        // Periods are applied before prepare, so a refused period fails before any stock data is
        // read.
        if (const auto refus = graphique::applique_periodes(*nom, o.periodes, p.reglages.periodes)) {
            return usage_error(context, commande, *refus);
        }
        if (const int statut = graphique::prepare(context, commande.name, o, p); statut != kExitOk) return statut;

        // Rows run from day 1 to day R, with 1 being the oldest day, as the usage states; index 0
        // of the series is not printed.
        const int r = p.resultat.R;
        const bool deux = graphique::deux_series(nom->graphe2);
        const charts::DaySeries& j = *p.jours;
        for (int n = 1; n <= r; ++n) {
            const auto i = static_cast<std::size_t>(n);
            const double date = j.Serie_dates[i];
            context.out << n << ','
                        << (date != 0 ? ui::DateAMJ_vers_JMA(static_cast<std::int32_t>(date)) : std::string())
                        << ',' << graphique::texte_csv(j.Serie_graphe2_a[i]);
            if (deux) context.out << ',' << graphique::texte_csv(j.Serie_graphe2_b[i]);
            context.out << '\n';
        }
        // The last row holds the signal computed over the same R days as the printed rows.
        context.out << "signal," << graphique::texte_csv(graphique::signal(p.reglages, j, *p.indicateurs, r)) << '\n';
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
