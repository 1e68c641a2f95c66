// kestrane-cli forecast --stock CODE[,CODE...] | --all [--from dd/mm/yyyy] [--to dd/mm/yyyy]
//                       [--horizon 1|5|15|30] [--method niveaux|variations] [--hidden N] [--rate R] [--tolerance T]
//                       [--inputs K]
//                       [--currency NAME] [--report FILE] [--jobs N] [--seed N]
//
// The forecasting window's "Prévision" without a screen: the window model is
// driven exactly as its controls would drive it, messages go to the error
// stream and the forecasts view is printed as a table. Several stocks are
// forecast side by side on worker threads.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/console_report_list.h"
#include "cli/forecast_batch.h"
#include "cli/forecast_setup.h"
#include "cli/forecast_view.h"
#include "cli/interruption.h"
#include "forecast/forecast_run.h"
#include "forecast/forecasts_view.h"
#include "forecast/worker_pool.h"
#include "base/ascii_case.h"
#include "quotes/stock_code.h"
#include "base/number_text.h"

namespace kestrane::cli {

namespace {

// Every stock with a quote file in "\ctns\", the two quote templates aside.
std::vector<std::string> toutes_les_actions(const std::filesystem::path& dossier) {
    std::vector<std::string> codes;
    std::error_code ec;
    // A missing or unreadable ctns folder sets ec and gives an empty range, so --all then reports
    // that no stock has a quote file.
    for (const auto& entree : std::filesystem::directory_iterator(dossier / "ctns", ec)) {
        const auto nom = entree.path();
        // Extensions and template names are compared without case, so "ABC.CGD" counts and
        // "CoursA.cgd" is skipped.
        if (!base::egal_sans_casse(nom.extension().string(), ".cgd")) continue;
        const std::string code = nom.stem().string();
        if (base::egal_sans_casse(code, "coursa") || base::egal_sans_casse(code, "coursb") ||
            !quotes::code_action_valide(code)) {
            continue;
        }
        codes.push_back(code);
    }
    // Sorting fixes the order of the --all runs and of their printed sections, whatever order the
    // directory lists its entries in.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The stocks of "--stock A,B,C" or "--all", in order, each once (codes name
// files, compared without regard to case).
bool lit_actions(const std::optional<std::string>& liste, bool toutes, const std::filesystem::path& dossier,
                 std::vector<std::string>& codes, std::string& probleme) {
    // Exactly one of --all and --stock must be given. Both at once and neither are refused, each
    // with its own message.
    if (toutes == liste.has_value()) {
        probleme = toutes ? "--all and --stock exclude each other" : "missing --stock CODE[,CODE...] or --all";
        return false;
    }
    std::vector<std::string> demandes;
    if (toutes) {
        demandes = toutes_les_actions(dossier);
        if (demandes.empty()) {
            probleme = "no stock has a quote file in ctns";
            return false;
        }
    } else {
        std::stringstream flux(*liste);
        // getline splits on commas: "A,B" gives two codes, and a trailing comma as in "A,B," adds
        // no third one.
        for (std::string code; std::getline(flux, code, ',');) demandes.push_back(code);
        // An empty value (an unset shell variable) names no stock at all.
        if (demandes.empty()) {
            probleme = "--stock is empty: give CODE[,CODE...]";
            return false;
        }
    }
    for (const std::string& code : demandes) {
        if (!quotes::code_action_valide(code)) {
            probleme = "\"" + code + "\" is not a stock code (letters, digits, - and _ only)";
            return false;
        }
        // Duplicates are dropped without regard to case, keeping the first spelling, so "abc,ABC"
        // forecasts abc once.
        const bool vu = std::any_of(codes.begin(), codes.end(),
                                    [&](const std::string& c) { return base::egal_sans_casse(c, code); });
        if (!vu) codes.push_back(code);
    }
    return true;
}

// One stock's "Prévision", its messages kept apart from the other stocks'.
// With `arret`, a stop ends the run itself at its next step (one stock);
// without, the run goes to its end (the batch stops between stocks).
PrevisionAction prevoit(const OptionsCommande& options, std::optional<std::uint64_t> graine,
                        const std::filesystem::path& dossier, const std::string& code, ui::ReportList* rapport,
                        const std::atomic<bool>* arret) {
    // Output and errors go to this stock's own string streams, so workers never interleave on the
    // terminal. The caller prints them later in code order.
    PrevisionAction p;
    std::ostringstream out;
    std::ostringstream err;
    // An empty input makes every confirmation answer "Non" at once, so a worker never waits on the
    // terminal.
    std::istringstream rien;
    ConsoleMessageService messages(err, rien);
    ConsoleEventPump pompe;
    forecast::ContexteFiche contexte;
    contexte.dossier_application = dossier;
    contexte.messages = &messages;
    contexte.pompe = &pompe;
    contexte.arret = arret;
    contexte.graine_aleatoire = graine;
    forecast::Fiche_IA fiche(contexte);
    // With --report, the console list writing to the report file replaces the window's result
    // list.
    if (rapport) fiche.remplace_ListResultats(rapport);
    prepare_fiche(fiche, options, code);
    // Without --method the stock's own method is used.
    if (const auto methode = options.valeurs.find("method"); methode != options.valeurs.end()) {
        // The method name was already checked by verifie_options_commande, so the lookup is
        // dereferenced directly.
        fiche.set_methode(*forecast::methode_de_nom(methode->second));
    }

    // Command1_Click runs the forecast as the window's button would. Its outcome picks what is
    // printed, and only Reussie sets the exit status to success.
    const forecast::IssuePrevision issue = forecast::Command1_Click(fiche);
    switch (issue) {
        case forecast::IssuePrevision::Reussie:
            // LabelongletB_Click switches the window model to the forecasts view before it is
            // printed as a table.
            forecast::LabelongletB_Click(fiche);
            prevision::imprime_vue(fiche, out);
            p.statut = kExitOk;
            break;
        case forecast::IssuePrevision::Occupee:
            err << "kestrane-cli forecast: stock " << code << " is in use by another run; nothing changed\n";
            break;
        case forecast::IssuePrevision::Interrompue:
            err << "kestrane-cli forecast: stock " << code << ": interrupted; files as they were\n";
            break;
        case forecast::IssuePrevision::Refusee:
            err << "kestrane-cli forecast: \"Prévision\" is disabled for stock " << code
                << " (its model fixes the horizon)\n";
            break;
        case forecast::IssuePrevision::SansDonnees:
            err << "kestrane-cli forecast: no quotes of stock " << code << " from " << fiche.txtdate1.texte() << " to "
                << fiche.txtDate2.texte() << '\n';
            break;
        case forecast::IssuePrevision::ModeleEndommage:
            err << "kestrane-cli forecast: the stored model of stock " << code
                << " is damaged and kept as it is; \"new --stock " << code << " --yes\" discards it\n";
            break;
        case forecast::IssuePrevision::AutreMethode:
            err << "kestrane-cli forecast: stock " << code << ": its model was learnt by the method \""
                << forecast::nom_methode(fiche.methode()) << "\"; \"new --stock " << code << " --yes\" discards it\n";
            break;
        case forecast::IssuePrevision::EchecApprentissage:
            // A failed training still prints the forecasts view before its error line, but the
            // status stays a failure.
            forecast::LabelongletB_Click(fiche);
            prevision::imprime_vue(fiche, out);
            err << "kestrane-cli forecast: stock " << code << ": the training failed\n";
            break;
        case forecast::IssuePrevision::EchecFichier:
            forecast::LabelongletB_Click(fiche);
            prevision::imprime_vue(fiche, out);
            err << "kestrane-cli forecast: stock " << code << ": a file could not be read or written (see above)\n";
            break;
    }
    p.sortie = out.str();
    p.erreurs = err.str();
    return p;
}

}  // namespace

Command CommandeForecast() {
    Command commande;
    commande.name = "forecast";
    commande.summary = "train and forecast stocks' closes, as the \"Prévision\" button (several side by side)";
    commande.usage =
        "--stock CODE[,CODE...] | --all [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--horizon 1|5|15|30] "
        "[--method niveaux|variations] [--hidden N] "
        "[--rate R] [--tolerance T] [--inputs K] [--currency NAME] [--report FILE] [--jobs N] [--seed N]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        std::optional<std::string> liste;
        bool toutes = false;
        OptionsCommande a;
        std::optional<std::uint64_t> graine;
        LecteurArguments lecteur;
        // --stock goes through a callback into an optional. A given but empty value is then told
        // apart from no --stock at all, and lit_actions refuses each case with its own message.
        lecteur.add_option_function<std::string>("--stock", [&liste](const std::string& codes) { liste = codes; });
        lecteur.add_flag("--all", toutes);
        // The network options plus this command's four names are all read into a.valeurs.
        std::vector<std::string> noms = options_reseau();
        noms.insert(noms.end(), {"horizon", "method", "report", "jobs"});
        ajoute_options_commande(lecteur, a, noms);
        lecteur.ajoute_graine(graine);
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        std::vector<std::string> codes;
        std::string probleme;
        if (!lit_actions(liste, toutes, context.dossier_application, codes, probleme)) {
            return usage_error(context, commande, probleme);
        }
        // Checks go from the stock list to the shared options, then to horizon, jobs and report,
        // then to the network options. The first problem found is the one reported.
        if (const std::string p = verifie_options_commande(a); !p.empty()) return usage_error(context, commande, p);
        auto& v = a.valeurs;
        // Each lookup is guarded by count, since operator[] on a missing name would insert an
        // empty value.
        if (v.count("horizon") && v["horizon"] != "1" && v["horizon"] != "5" && v["horizon"] != "15" &&
            v["horizon"] != "30") {
            return usage_error(context, commande, "--horizon is 1, 5, 15 or 30");
        }
        if (v.count("jobs") && !prevision::entier_dans(v["jobs"], 1, 256)) {
            return usage_error(context, commande, "--jobs needs a whole number from 1 to 256");
        }
        // A report is allowed only with a single stock, so its one ConsoleReportList is never
        // written by two workers.
        if (v.count("report") && codes.size() > 1) {
            return usage_error(context, commande, "--report takes one stock");
        }
        if (const std::string p = verifie_options_reseau(a); !p.empty()) return usage_error(context, commande, p);
        int sortie = kExitOk;
        // prepare_reglages may end the command itself; it then returns false with the exit status
        // in sortie.
        if (!prepare_reglages(a, context, commande, sortie)) return sortie;

        std::ofstream fichier_rapport;
        std::optional<ConsoleReportList> rapport;
        if (v.count("report")) {
            // The report file is opened, and emptied, before any forecast starts. An unwritable
            // path therefore fails before any stock's files change.
            fichier_rapport.open(v["report"], std::ios::trunc);
            if (!fichier_rapport) {
                context.err << "kestrane-cli forecast: cannot write the report to \"" << v["report"] << "\"\n";
                return kExitFailure;
            }
            rapport.emplace(fichier_rapport);
        }

        // Each stock is forecast by one worker only, so no two workers ever
        // write the same stock's files.
        const unsigned travailleurs = forecast::nombre_de_fils(
            v.count("jobs") ? static_cast<unsigned>(base::valeur_entiere(v["jobs"])) : 0U, codes.size());
        std::vector<PrevisionAction> resultats;
        {
            // With a single stock, the stop flag is handed to the run itself, so the run can stop
            // at its next step. With several stocks, each run gets no flag, and the flag only
            // keeps further stocks from starting.
            const InterruptionDemandee interruption;
            const std::atomic<bool>& arret = interruption.drapeau();
            resultats = prevoit_actions(codes, travailleurs, arret, [&](const std::string& code) {
                return prevoit(a, graine, context.dossier_application, code, rapport ? &*rapport : nullptr,
                               codes.size() == 1 ? &arret : nullptr);
            });
        }
        // Flushed once all workers are done, before the results are printed.
        if (fichier_rapport.is_open()) fichier_rapport.flush();

        int echecs = 0;
        bool premiere = true;
        for (std::size_t j = 0; j < codes.size(); ++j) {
            if (!resultats[j].commencee) continue;
            // With several stocks, each section gets an "Action CODE" heading, with a blank line
            // between sections. A single stock prints its view bare.
            if (codes.size() > 1) context.out << (premiere ? "" : "\n") << "Action " << codes[j] << "\n\n";
            premiere = false;
            context.out << resultats[j].sortie;
            context.err << resultats[j].erreurs;
            // The comparison adds one for each started stock whose status is not success.
            echecs += resultats[j].statut != kExitOk;
        }
        // With several stocks, a summary follows, such as "2 of 5 stocks failed".
        if (codes.size() > 1 && echecs > 0) {
            context.err << "kestrane-cli forecast: " << echecs << " of " << codes.size() << " stocks failed\n";
        }
        const std::string restees = actions_non_commencees(codes, resultats);
        if (!restees.empty()) {
            context.err << "kestrane-cli forecast: interrupted; not forecast, files as they were: " << restees << '\n';
        }
        // The exit status is a failure when any started stock failed or any stock was never
        // started. It is success only when every stock ran and succeeded.
        return echecs > 0 || !restees.empty() ? kExitFailure : kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
