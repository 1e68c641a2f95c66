// kestrane-cli new --stock CODE [--yes]: the forecasting window's "Nouveau",
// which discards a stock's model and learning files once confirmed.

#include <optional>
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/forecast_view.h"
#include "forecast/forecast_run.h"
#include "forecast/parameter_file.h"

namespace kestrane::cli {

// Builds the "new" command, whose run parses --stock and --yes, checks the options, builds a
// Fiche_IA from the forecasting context with a console message service and event pump, selects the
// stock, shows its parameters and then calls Command3_Click; the outcome of that call alone
// chooses the exit status.
Command CommandeNew() {
    Command commande;
    commande.name = "new";
    commande.summary = "discard a stock's model and learning files, as the \"Nouveau\" button";
    commande.usage = "--stock CODE [--yes]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsCommande a;
        bool oui = false;
        LecteurArguments lecteur;
        ajoute_options_commande(lecteur, a, {"stock"});
        lecteur.add_flag("--yes", oui);
        // An engaged status from the reader ends the run with that status, before any option is
        // checked.
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        if (const std::string probleme = verifie_options_commande(a); !probleme.empty()) {
            return usage_error(context, commande, probleme);
        }
        // --yes hands the message service a preset answer of true; without it the answer is left
        // empty.
        ConsoleMessageService messages(context.err, context.in, oui ? std::optional<bool>(true) : std::nullopt);
        ConsoleEventPump pompe;
        forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
        // The stock is chosen before its parameters are shown and before the click runs.
        prevision::choisit_action(fiche, a.valeurs["stock"]);
        forecast::affiche_parametre(fiche);
        switch (forecast::Command3_Click(fiche)) {
            case forecast::IssueNouveau::Effectue: return kExitOk;
            case forecast::IssueNouveau::Occupee:
                context.err << "kestrane-cli new: stock " << a.valeurs["stock"]
                            << " is in use by another run; nothing deleted\n";
                return kExitFailure;
            case forecast::IssueNouveau::NonConfirme:
                context.err << "kestrane-cli new: nothing deleted\n";
                return kExitFailure;
            // These three outcomes print nothing here and just fail.
            case forecast::IssueNouveau::SansModele:
            case forecast::IssueNouveau::Echec:
            case forecast::IssueNouveau::Refuse: return kExitFailure;
        }
        // Reached only when the outcome matches none of the listed cases.
        return kExitFailure;
    };
    return commande;
}

}  // namespace kestrane::cli
