#pragma once

// kestrane-cli forecast --stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--horizon 1|5|15|30]
//                       [--hidden N] [--rate R] [--tolerance T] [--inputs K] [--currency NAME]
//                       [--report FILE]
// kestrane-cli view --stock CODE
// kestrane-cli new --stock CODE [--yes]
//
// The forecasting window's "Prévision", "Prévisions" tab and "Nouveau" on the
// same files, without a screen: the window model is driven exactly as its
// controls would drive it, messages go to standard error and the forecasts
// view is printed as a table.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/command_registry.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/console_report_list.h"
#include "forecast/fiche_ia.h"
#include "forecast/forecast_run.h"
#include "forecast/forecasts_view.h"
#include "forecast/parameter_file.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "setup/display_parameters.h"
#include "setup/startup_configuration.h"
#include "ui/date_text.h"
#include "ui/number_text.h"
#include "ui/process_settings.h"

namespace kestrane::cli {

namespace prevision {

inline bool entier_dans(const std::string& texte, long min, long max) {
    if (texte.empty() || texte.size() > 9) return false;
    if (!std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const long v = ui::valeur_entiere(texte);
    return v >= min && v <= max;
}

inline bool nombre_positif(const std::string& texte) {
    if (texte.empty()) return false;
    std::size_t points = 0;
    for (char c : texte) {
        if (c == '.') {
            ++points;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return points <= 1 && texte != ".";
}

// A window on the application folder with the stock chosen, as the market
// list does when a row is chosen.
inline void choisit_action(forecast::Fiche_IA& fiche, const std::string& code) {
    fiche.txtCodeSicovam.set_texte(code);
    fiche.txtCodeSicovamGraph.set_texte(code);
    fiche.lblCodeSico.set_texte(code);
}

inline std::string colonne(const std::string& texte, std::size_t largeur, bool a_droite) {
    // Widths count characters, not the bytes of accented letters.
    std::size_t caracteres = 0;
    for (unsigned char c : texte) caracteres += (c & 0xC0) != 0x80;
    const std::string blancs(largeur > caracteres ? largeur - caracteres : 0, ' ');
    return a_droite ? blancs + texte : texte + blancs;
}

// The "Prévisions" tab as text: the grid's five columns, then the summary.
inline void imprime_vue(const forecast::Fiche_IA& fiche, std::ostream& out) {
    static constexpr std::size_t kLargeurs[] = {10, 10, 8, 11, 8};
    std::string entete;
    for (std::size_t c = 0; c < 5; ++c) entete += colonne(forecast::kEntetesGrid1[c], kLargeurs[c], c > 0) + (c < 4 ? "  " : "");
    out << entete << '\n';
    for (const auto& rangee : fiche.Grid1()) {
        std::string ligne;
        for (std::size_t c = 0; c < 5; ++c) ligne += colonne(rangee[c], kLargeurs[c], c > 0) + (c < 4 ? "  " : "");
        ligne.erase(ligne.find_last_not_of(' ') + 1);
        out << ligne << '\n';
    }
    out << '\n' << "Prévisions à n jours\n";
    out << colonne("Dernier cour", 16, false) << fiche.CoursPrevision[8].texte() << '\n';
    const char* libelles[] = {"Sur 1 jour :", "Sur 5 jours :", "Sur 15 jours :", "Sur 30 jours :"};
    for (std::size_t h = 0; h < 4; ++h) {
        out << colonne(libelles[h], 16, false) << colonne(fiche.CoursPrevision[2 * h].texte(), 10, false) << "  "
            << fiche.CoursPrevision[2 * h + 1].texte() << '\n';
    }
    auto tendance = [](const forecast::Controle& image) -> std::string {
        if (!image.visible()) return "Aucune";
        return image.texte().find("haut") != std::string::npos ? "hausse" : "baisse";
    };
    out << '\n' << "Tendances\n";
    out << colonne("Tendance :", 16, false) << tendance(fiche.ImVariation2) << " (5 jours)\n";
    out << colonne("Tendance :", 16, false) << tendance(fiche.ImVariation3) << " (15 jours)\n";
}

inline forecast::ContexteFiche contexte_fiche(CommandContext& context, ui::MessageService& messages,
                                              ui::EventPump& pompe) {
    forecast::ContexteFiche contexte;
    contexte.dossier_application = context.dossier_application;
    contexte.messages = &messages;
    contexte.pompe = &pompe;
    return contexte;
}

}  // namespace prevision

inline Command CommandeForecast() {
    Command commande;
    commande.name = "forecast";
    commande.summary = "train and forecast a stock's closes, as the \"Prévision\" button";
    commande.usage =
        "--stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--horizon 1|5|15|30] [--hidden N] [--rate R] "
        "[--tolerance T] [--inputs K] [--currency NAME] [--report FILE]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsCommande a;
        std::string probleme;
        if (!lit_options_commande(args,
                                  {"stock", "from", "to", "horizon", "hidden", "rate", "tolerance", "inputs",
                                   "currency", "report"},
                                  false, a, probleme)) {
            return usage_error(context, commande, probleme);
        }
        auto& v = a.valeurs;
        if (v.count("horizon") && v["horizon"] != "1" && v["horizon"] != "5" && v["horizon"] != "15" &&
            v["horizon"] != "30") {
            return usage_error(context, commande, "--horizon is 1, 5, 15 or 30");
        }
        if (v.count("hidden") && !prevision::entier_dans(v["hidden"], 1, 32767)) {
            return usage_error(context, commande, "--hidden needs a whole number from 1 to 32767");
        }
        if (v.count("inputs") && !prevision::entier_dans(v["inputs"], 1, 32767)) {
            return usage_error(context, commande, "--inputs needs a whole number from 1 (at most 10 are used)");
        }
        for (const char* nom : {"rate", "tolerance"}) {
            if (v.count(nom) && !prevision::nombre_positif(v[nom])) {
                return usage_error(context, commande, "--" + std::string(nom) + " needs a number (\".\" as decimal point)");
            }
        }

        // The start-up settings: today's date, the period of the display
        // record, and the currency chosen on the home window.
        ui::ReglagesProcessus& reglages = ui::reglages_processus();
        const auto aujourdhui = setup::date_systeme();
        reglages.DateDuJour = setup::date_jma(aujourdhui);
        setup::Lire_parametres_affichage(context.dossier_application, reglages, aujourdhui);
        if (v.count("currency")) {
            auto monnaie = quotes::lit_monnaie(context.dossier_application, v["currency"]);
            if (!monnaie) {
                context.err << monnaie.erreur().texte << '\n';
                return kExitFailure;
            }
            if (!monnaie.valeur()) return usage_error(context, commande, "unknown currency \"" + v["currency"] + "\"");
            reglages.TauxMonnaie = monnaie.valeur()->Cours;
        }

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

        ConsoleMessageService messages(context.err, context.in);
        ConsoleEventPump pompe;
        forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
        if (rapport) fiche.remplace_ListResultats(&*rapport);
        // The window opens with the home window's period, then the stock is chosen.
        fiche.txtdate1.set_texte(v.count("from") ? v["from"] : reglages.DateDebut);
        fiche.txtDate2.set_texte(v.count("to") ? v["to"] : reglages.DateDuJour);
        if (v.count("hidden")) fiche.txtNbrNeurones.set_texte(v["hidden"]);
        if (v.count("rate")) fiche.txtTauxresultatMin.set_texte(v["rate"]);
        if (v.count("tolerance")) fiche.txtToleranceErr.set_texte(v["tolerance"]);
        if (v.count("inputs")) {
            fiche.txtNbrNeuronesEntree.set_texte(v["inputs"]);
            fiche.txtNbrNeuronesEntree_LostFocus();
        }
        if (v.count("horizon")) {
            const std::string& h = v["horizon"];
            fiche.clic_horizon(h == "1"    ? forecast::OptionHorizon::J1
                               : h == "5"  ? forecast::OptionHorizon::J5
                               : h == "15" ? forecast::OptionHorizon::J15
                                           : forecast::OptionHorizon::J30);
        }
        prevision::choisit_action(fiche, v["stock"]);
        // A stock with a model shows its stored period and settings, locked:
        // the options above give way to them, as the window's boxes would.
        forecast::affiche_parametre(fiche);

        const forecast::IssuePrevision issue = forecast::Command1_Click(fiche);
        if (fichier_rapport.is_open()) fichier_rapport.flush();
        switch (issue) {
            case forecast::IssuePrevision::Reussie: break;
            case forecast::IssuePrevision::Refusee:
                context.err << "kestrane-cli forecast: \"Prévision\" is disabled for this stock "
                               "(its model fixes the horizon)\n";
                return kExitFailure;
            case forecast::IssuePrevision::SansDonnees:
                context.err << "kestrane-cli forecast: no quotes of stock " << v["stock"] << " from "
                            << fiche.txtdate1.texte() << " to " << fiche.txtDate2.texte() << '\n';
                return kExitFailure;
            case forecast::IssuePrevision::EchecApprentissage:
            case forecast::IssuePrevision::Interrompue:
                forecast::LabelongletB_Click(fiche);
                prevision::imprime_vue(fiche, context.out);
                return kExitFailure;
        }
        forecast::LabelongletB_Click(fiche);
        prevision::imprime_vue(fiche, context.out);
        return kExitOk;
    };
    return commande;
}

inline Command CommandeView() {
    Command commande;
    commande.name = "view";
    commande.summary = "print a stock's forecasts view from its stored files";
    commande.usage = "--stock CODE";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsCommande a;
        std::string probleme;
        if (!lit_options_commande(args, {"stock"}, false, a, probleme)) return usage_error(context, commande, probleme);
        ConsoleMessageService messages(context.err, context.in);
        ConsoleEventPump pompe;
        forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
        prevision::choisit_action(fiche, a.valeurs["stock"]);
        forecast::LabelongletB_Click(fiche);
        prevision::imprime_vue(fiche, context.out);
        if (fiche.Grid1().empty()) {
            context.err << "kestrane-cli view: no forecast stored for stock " << a.valeurs["stock"] << '\n';
            return kExitFailure;
        }
        return kExitOk;
    };
    return commande;
}

inline Command CommandeNew() {
    Command commande;
    commande.name = "new";
    commande.summary = "discard a stock's model and learning files, as the \"Nouveau\" button";
    commande.usage = "--stock CODE [--yes]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsCommande a;
        std::string probleme;
        if (!lit_options_commande(args, {"stock"}, true, a, probleme)) return usage_error(context, commande, probleme);
        ConsoleMessageService messages(context.err, context.in, a.oui ? std::optional<bool>(true) : std::nullopt);
        ConsoleEventPump pompe;
        forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
        prevision::choisit_action(fiche, a.valeurs["stock"]);
        forecast::affiche_parametre(fiche);
        switch (forecast::Command3_Click(fiche)) {
            case forecast::IssueNouveau::Effectue: return kExitOk;
            case forecast::IssueNouveau::NonConfirme:
                context.err << "kestrane-cli new: nothing deleted\n";
                return kExitFailure;
            case forecast::IssueNouveau::SansModele:
            case forecast::IssueNouveau::Refuse: return kExitFailure;
        }
        return kExitFailure;
    };
    return commande;
}

}  // namespace kestrane::cli
