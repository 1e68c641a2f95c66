// kestrane-cli view --stock CODE: the forecasting window's "Prévisions" tab,
// from the stock's stored files, printed as a table.

#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/forecast_view.h"
#include "forecast/forecasts_view.h"

namespace kestrane::cli {

Command CommandeView() {
    Command commande;
    commande.name = "view";
    commande.summary = "print a stock's forecasts view from its stored files";
    commande.usage = "--stock CODE";
    // Captures a copy of the command, taken before run is set, for the usage messages.
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsCommande a;
        LecteurArguments lecteur;
        // Only the stock option is declared; verifie_options_commande returns an empty string when
        // the values are acceptable.
        ajoute_options_commande(lecteur, a, {"stock"});
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        if (const std::string probleme = verifie_options_commande(a); !probleme.empty()) {
            return usage_error(context, commande, probleme);
        }
        ConsoleMessageService messages(context.err, context.in);
        ConsoleEventPump pompe;
        // The sheet is given the console services above, which are declared first so they outlive
        // it.
        forecast::Fiche_IA fiche(prevision::contexte_fiche(context, messages, pompe));
        prevision::choisit_action(fiche, a.valeurs["stock"]);
        // Choosing the stock and then the tab fills Grid1, which is printed even when empty; an
        // empty grid then becomes a failure status with a message.
        forecast::LabelongletB_Click(fiche);
        prevision::imprime_vue(fiche, context.out);
        if (fiche.Grid1().empty()) {
            context.err << "kestrane-cli view: no forecast to show for stock " << a.valeurs["stock"] << '\n';
            return kExitFailure;
        }
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
