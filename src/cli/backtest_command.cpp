// kestrane-cli backtest --stock CODE [--days K|all] [--horizon 1|5|15|30] [--method niveaux|variations]
//                       [--from D] [--to D] [--csv FILE] [--jobs N]
//                       [--hidden N] [--rate R] [--tolerance T] [--inputs K] [--currency NAME]
//
// How the forecast would have done: the forecast re-run as of K earlier
// trading days (all: every trading day of the last year of the period),
// compared with what followed and with the naive forecast.
// Prints the figures and the test days as a table; --csv writes the test
// days. The stock's quotes and model are never written; the range the test
// measured is kept beside them (ia/CODE.fch). Ctrl-C stops the run.

#include <ostream>
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/forecast_setup.h"
#include "cli/forecast_view.h"
#include "cli/interruption.h"
#include "forecast/range_file.h"
#include "forecast/reliability_run.h"
#include "base/atomic_write.h"
#include "base/date_text.h"
#include "base/number_format.h"
#include "base/number_text.h"

namespace kestrane::cli {

namespace {

// Prices and errors print with two decimals.
std::string nombre(double v) { return base::Format(v, "0.00"); }

// Turns a fraction into whole percent; for example, 0.6 prints as "60 %".
std::string pour_cent(double v) { return base::Format(v * 100.0, "0") + " %"; }

// The three figures and the bias.
void imprime_chiffres(const forecast::BilanFiabilite& b, int horizon, std::ostream& out) {
    using prevision::colonne;
    // The labels are padded to one width so that the colons line up.
    const std::size_t largeur = 42;
    const std::string naive = forecast::prevision_naive(horizon);
    out << colonne("Erreur moyenne de la prévision", largeur, false) << " : " << nombre(b.erreur_programme) << '\n';
    out << colonne("Erreur moyenne de " + naive, largeur, false) << " : " << nombre(b.erreur_naive) << '\n';
    // When there is no ratio, the text says the naive forecast was exact.
    out << colonne("Rapport des erreurs", largeur, false) << " : "
        << (b.rapport ? base::Format(*b.rapport, "0.00") : std::string("aucun (prévision naïve exacte)")) << '\n';
    // The number of correct directions is printed over the number of forecasts, followed by the
    // bounds of its 95 % interval in percent.
    out << colonne("Sens juste", largeur, false) << " : " << b.sens_justes << " / " << b.n
        << " (intervalle à 95 % : " << pour_cent(b.sens_bas) << " à " << pour_cent(b.sens_haut) << ")\n";
    out << colonne("Erreur moyenne signée (biais)", largeur, false) << " : " << nombre(b.biais) << '\n';
}

// The coverage of the range at the test's last day ahead, measured leaving each test day out.
void imprime_fourchette(const forecast::SuiteFourchette& f, int horizon, std::ostream& out) {
    // When the range has fewer days than the horizon, or its last day measured no coverage, one
    // sentence explains why instead of a figure.
    if (f.jours.size() < static_cast<std::size_t>(horizon) || f.jours.back().couverture.n == 0) {
        out << forecast::phrase_fourchette(f.jours, horizon) << '\n';
        return;
    }
    out << prevision::colonne("Fourchette à 80 %", 42, false) << " : "
        << forecast::texte_couverture(f.jours.back().couverture) << '\n';
    // The past-trials-only line appears only when that measure has trials.
    if (f.jours.back().passe.n > 0) {
        out << prevision::colonne("Fourchette à 80 %, essais passés seuls", 42, false) << " : "
            << forecast::texte_couverture(f.jours.back().passe) << '\n';
    }
}

void imprime_bilan(const forecast::ResultatFiabilite& r, const forecast::ReglagesFiabilite& reglages,
                   const forecast::SuiteFourchette& fourchette, std::ostream& out) {
    using prevision::colonne;
    out << "Fiabilité de " << reglages.code << " : " << r.essais.size() << " essais du "
        << base::DateAMJ_vers_JMA(r.essais.front().date) << " au " << base::DateAMJ_vers_JMA(r.essais.back().date)
        << ", horizon " << reglages.horizon << (reglages.horizon == 1 ? " jour" : " jours") << ", " << r.travailleurs
        << (r.travailleurs == 1 ? " fil" : " fils") << '\n';
    // Without a single forecast there is no figure to give.
    if (r.bilan.n > 0) imprime_chiffres(r.bilan, reglages.horizon, out);
    if (r.bilan.n > 0) imprime_fourchette(fourchette, reglages.horizon, out);
    out << forecast::phrase_fiabilite(r.bilan, reglages.horizon) << "\n\n";

    // Widths of the eight table columns. The third argument of colonne is true from the "Jours"
    // column on.
    static constexpr std::size_t kLargeurs[] = {10, 10, 6, 9, 10, 9, 8, 5};
    const char* entetes[] = {"Date", "Prévu le", "Jours", "Dernier", "Prévision", "Réel", "Erreur", "Sens"};
    std::string ligne;
    for (std::size_t c = 0; c < 8; ++c) ligne += colonne(entetes[c], kLargeurs[c], c > 1) + "  ";
    // The padding after the last column is trimmed from the line.
    out << ligne.substr(0, ligne.find_last_not_of(' ') + 1) << '\n';
    for (const forecast::EssaiFiabilite& e : r.essais) {
        std::vector<std::string> cases = {base::DateAMJ_vers_JMA(e.date), base::DateAMJ_vers_JMA(e.date_cible),
                                          std::to_string(e.jours_appris), nombre(e.dernier)};
        // A failed trial keeps its date, its last price and the real price. The forecast, error
        // and direction columns show dashes, and the failure text goes at the end of the line.
        if (e.reussi()) {
            cases.insert(cases.end(), {nombre(e.prevision), nombre(e.reel), nombre(e.prevision - e.reel),
                                       forecast::sens_juste(e) ? "oui" : "non"});
        } else {
            cases.insert(cases.end(), {"-", nombre(e.reel), "-", "-"});
        }
        ligne.clear();
        for (std::size_t c = 0; c < 8; ++c) ligne += colonne(cases[c], kLargeurs[c], c > 1) + "  ";
        if (!e.reussi()) ligne += e.echec;
        out << ligne.substr(0, ligne.find_last_not_of(' ') + 1) << '\n';
    }
}

}  // namespace

Command CommandeBacktest() {
    Command commande;
    commande.name = "backtest";
    commande.summary = "how the forecast would have done on earlier days, against \"tomorrow = today\"";
    commande.usage =
        "--stock CODE [--days K|all] [--horizon 1|5|15|30] [--method niveaux|variations] [--from dd/mm/yyyy] "
        "[--to dd/mm/yyyy] [--csv FILE] [--jobs N] "
        "[--hidden N] [--rate R] [--tolerance T] [--inputs K] [--currency NAME]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        // The network options are accepted along with the command's own.
        std::vector<std::string> noms = options_reseau();
        noms.insert(noms.end(), {"stock", "days", "horizon", "method", "csv", "jobs"});
        OptionsCommande a;
        LecteurArguments lecteur;
        ajoute_options_commande(lecteur, a, noms);
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        if (const std::string p = verifie_options_commande(a); !p.empty()) return usage_error(context, commande, p);
        auto& v = a.valeurs;
        // The horizon must be a whole number from 1 to 30 that is also one of the tested horizons.
        if (v.count("horizon") && !(prevision::entier_dans(v["horizon"], 1, 30) &&
                                    forecast::horizon_teste(static_cast<int>(base::valeur_entiere(v["horizon"]))))) {
            return usage_error(context, commande, "--horizon is 1, 5, 15 or 30");
        }
        // --days is either the word all or a whole number from 1 to 1000.
        if (v.count("days") && v["days"] != "all" && !prevision::entier_dans(v["days"], 1, 1000)) {
            return usage_error(context, commande, "--days needs a whole number from 1 to 1000, or all");
        }
        if (v.count("jobs") && !prevision::entier_dans(v["jobs"], 1, 256)) {
            return usage_error(context, commande, "--jobs needs a whole number from 1 to 256");
        }
        if (const std::string p = verifie_options_reseau(a); !p.empty()) return usage_error(context, commande, p);
        int sortie = kExitOk;
        // When the settings cannot be prepared, prepare_reglages leaves the exit status in sortie.
        if (!prepare_reglages(a, context, commande, sortie)) return sortie;

        ConsoleMessageService messages(context.err, context.in);
        ConsoleEventPump pompe;
        forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
        prepare_fiche(fiche, a, v["stock"]);
        // The test settings start from the stock's sheet; each option given on the command line
        // then overrides its field.
        forecast::ReglagesFiabilite reglages = forecast::reglages_de_fiche(fiche);
        if (v.count("horizon")) reglages.horizon = static_cast<int>(base::valeur_entiere(v["horizon"]));
        if (v.count("days")) {
            // all maps to kTousLesJours and any other value to its whole number.
            reglages.essais =
                v["days"] == "all" ? forecast::kTousLesJours : static_cast<int>(base::valeur_entiere(v["days"]));
        }
        if (v.count("method")) reglages.methode = *forecast::methode_de_nom(v["method"]);
        if (v.count("jobs")) reglages.travailleurs = static_cast<unsigned>(base::valeur_entiere(v["jobs"]));

        // The range is kept for the model the test starts on.
        const auto cle = forecast::cle_fourchette(reglages);
        forecast::SuiviFiabilite suivi;
        forecast::ResultatFiabilite r;
        {
            // A Ctrl-C is the run's own stop.
            const InterruptionDemandee interruption(suivi.arret);
            // The braces end the interruption object as soon as the run returns.
            r = forecast::lance_fiabilite(reglages, &suivi);
        }

        // A refused run or one without data prints only its message, with no table. Interrupted
        // and incomplete runs still go on to print what they measured.
        switch (r.issue) {
            case forecast::IssueFiabilite::Refusee:
                context.err << "kestrane-cli backtest: " << r.message << '\n';
                return kExitFailure;
            case forecast::IssueFiabilite::SansDonnees:
                context.err << "kestrane-cli backtest: " << r.message << '\n';
                return kExitFailure;
            case forecast::IssueFiabilite::Interrompue:
            case forecast::IssueFiabilite::Incomplete:
            case forecast::IssueFiabilite::Reussie: break;
        }
        // The range is kept even for an interrupted or incomplete run; any error keeping it is
        // reported after the table.
        const forecast::SuiteFourchette fourchette = forecast::garde_test(cle, reglages, r);
        imprime_bilan(r, reglages, fourchette, context.out);
        if (!fourchette.erreur.empty()) {
            context.err << "kestrane-cli backtest: " << fourchette.erreur << '\n';
            return kExitFailure;
        }
        // The CSV is written only when asked for, and only after the range was kept without error.
        if (v.count("csv") && !base::remplace_fichier(v["csv"], forecast::csv_fiabilite(r.essais))) {
            context.err << "kestrane-cli backtest: cannot write \"" << v["csv"] << "\"\n";
            return kExitFailure;
        }
        // An interrupted or incomplete run still prints and writes its CSV but exits with failure
        // and its message.
        if (r.issue != forecast::IssueFiabilite::Reussie) {
            context.err << "kestrane-cli backtest: " << r.message << '\n';
            return kExitFailure;
        }
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
