#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_options.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/console_report_list.h"
#include "cli/forecast_batch.h"
#include "cli/forecast_commands.h"
#include "cli/forecast_setup.h"
#include "forecast/forecast_run.h"
#include "forecast/forecasts_view.h"
#include "forecast/worker_pool.h"
#include "quotes/ascii_case.h"
#include "ui/number_text.h"

namespace kestrane::cli {

namespace {

// The batch a Ctrl-C stops (a lock-free flag, safe to set from the handler).
std::atomic<bool> arret_previsions{false};

extern "C" void sur_interruption_previsions(int) {
    arret_previsions.store(true);
    // A second Ctrl-C ends the tool at once.
    std::signal(SIGINT, SIG_DFL);
}

// Every stock with a quote file in "\ctns\", the two quote templates aside.
std::vector<std::string> toutes_les_actions(const std::filesystem::path& dossier) {
    std::vector<std::string> codes;
    std::error_code ec;
    for (const auto& entree : std::filesystem::directory_iterator(dossier / "ctns", ec)) {
        const auto nom = entree.path();
        if (!quotes::egal_sans_casse(nom.extension().string(), ".cgd")) continue;
        const std::string code = nom.stem().string();
        if (quotes::egal_sans_casse(code, "coursa") || quotes::egal_sans_casse(code, "coursb") ||
            !quotes::code_action_valide(code)) {
            continue;
        }
        codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Takes "--stock A,B,C" and "--all" out of the arguments: the stocks in
// order, each once (codes name files, compared without regard to case).
bool lit_actions(const std::vector<std::string>& args, const std::filesystem::path& dossier,
                 std::vector<std::string>& codes, std::vector<std::string>& reste, std::string& probleme) {
    std::optional<std::string> liste;
    bool toutes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--all") {
            toutes = true;
        } else if (args[i].rfind("--stock=", 0) == 0) {
            liste = args[i].substr(8);
        } else if (args[i] == "--stock" && i + 1 < args.size()) {
            liste = args[++i];
        } else {
            reste.push_back(args[i]);
        }
    }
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
        const bool vu = std::any_of(codes.begin(), codes.end(),
                                    [&](const std::string& c) { return quotes::egal_sans_casse(c, code); });
        if (!vu) codes.push_back(code);
    }
    return true;
}

// One stock's "Prévision", its messages kept apart from the other stocks'.
// With `arret`, a stop ends the run itself at its next step (one stock);
// without, the run goes to its end (the batch stops between stocks).
PrevisionAction prevoit(const OptionsCommande& options, const std::filesystem::path& dossier,
                        const std::string& code, ui::ReportList* rapport, const std::atomic<bool>* arret) {
    PrevisionAction p;
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream rien;
    ConsoleMessageService messages(err, rien);
    ConsoleEventPump pompe;
    forecast::ContexteFiche contexte;
    contexte.dossier_application = dossier;
    contexte.messages = &messages;
    contexte.pompe = &pompe;
    contexte.arret = arret;
    if (const auto graine = options.valeurs.find("seed"); graine != options.valeurs.end()) {
        contexte.graine_aleatoire = static_cast<std::uint64_t>(ui::valeur_entiere(graine->second));
    }
    forecast::Fiche_IA fiche(contexte);
    if (rapport) fiche.remplace_ListResultats(rapport);
    prepare_fiche(fiche, options, code);

    const forecast::IssuePrevision issue = forecast::Command1_Click(fiche);
    switch (issue) {
        case forecast::IssuePrevision::Reussie:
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
            err << "kestrane-cli forecast: no quotes of stock " << code << " from " << fiche.txtdate1.texte()
                << " to " << fiche.txtDate2.texte() << '\n';
            break;
        case forecast::IssuePrevision::ModeleEndommage:
            err << "kestrane-cli forecast: the stored model of stock " << code << " is damaged and kept as it is; \"new --stock "
                << code << " --yes\" discards it\n";
            break;
        case forecast::IssuePrevision::EchecApprentissage:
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
        "--stock CODE[,CODE...] | --all [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--horizon 1|5|15|30] [--hidden N] "
        "[--rate R] [--tolerance T] [--inputs K] [--currency NAME] [--report FILE] [--jobs N] [--seed N]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        std::vector<std::string> codes;
        std::vector<std::string> reste;
        std::string probleme;
        if (!lit_actions(args, context.dossier_application, codes, reste, probleme)) {
            return usage_error(context, commande, probleme);
        }
        // The other options are read as for one stock.
        reste.insert(reste.end(), {"--stock", codes.front()});
        std::vector<std::string> noms = options_reseau();
        noms.insert(noms.end(), {"stock", "horizon", "report", "jobs", "seed"});
        OptionsCommande a;
        if (!lit_options_commande(reste, noms, false, a, probleme)) return usage_error(context, commande, probleme);
        auto& v = a.valeurs;
        if (v.count("horizon") && v["horizon"] != "1" && v["horizon"] != "5" && v["horizon"] != "15" &&
            v["horizon"] != "30") {
            return usage_error(context, commande, "--horizon is 1, 5, 15 or 30");
        }
        if (v.count("jobs") && !prevision::entier_dans(v["jobs"], 1, 256)) {
            return usage_error(context, commande, "--jobs needs a whole number from 1 to 256");
        }
        if (v.count("seed") && !prevision::entier_dans(v["seed"], 0, 999999999)) {
            return usage_error(context, commande, "--seed needs a whole number");
        }
        if (v.count("report") && codes.size() > 1) {
            return usage_error(context, commande, "--report takes one stock");
        }
        if (const std::string p = verifie_options_reseau(a); !p.empty()) return usage_error(context, commande, p);
        int sortie = kExitOk;
        if (!prepare_reglages(a, context, commande, sortie)) return sortie;

        std::ofstream fichier_rapport;
        std::optional<ConsoleReportList> rapport;
        if (v.count("report")) {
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
            v.count("jobs") ? static_cast<unsigned>(ui::valeur_entiere(v["jobs"])) : 0U, codes.size());
        arret_previsions.store(false);
        const auto ancien = std::signal(SIGINT, sur_interruption_previsions);
        const std::vector<PrevisionAction> resultats =
            prevoit_actions(codes, travailleurs, arret_previsions, [&](const std::string& code) {
                return prevoit(a, context.dossier_application, code, rapport ? &*rapport : nullptr,
                               codes.size() == 1 ? &arret_previsions : nullptr);
            });
        std::signal(SIGINT, ancien == SIG_ERR ? SIG_DFL : ancien);
        if (fichier_rapport.is_open()) fichier_rapport.flush();

        int echecs = 0;
        bool premiere = true;
        for (std::size_t j = 0; j < codes.size(); ++j) {
            if (!resultats[j].commencee) continue;
            if (codes.size() > 1) context.out << (premiere ? "" : "\n") << "Action " << codes[j] << "\n\n";
            premiere = false;
            context.out << resultats[j].sortie;
            context.err << resultats[j].erreurs;
            echecs += resultats[j].statut != kExitOk;
        }
        if (codes.size() > 1 && echecs > 0) {
            context.err << "kestrane-cli forecast: " << echecs << " of " << codes.size() << " stocks failed\n";
        }
        const std::string restees = actions_non_commencees(codes, resultats);
        if (!restees.empty()) {
            context.err << "kestrane-cli forecast: interrupted; not forecast, files as they were: " << restees << '\n';
        }
        return echecs > 0 || !restees.empty() ? kExitFailure : kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
