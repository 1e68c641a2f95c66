// kestrane-cli arch import|to-arch CODE...|to-txt|to-nro [--yes|--no]
// [--from D] [--to D]: the quote text import and the three archive
// conversions of the installation window, between "\ctns\" and "\arch\".

#include <optional>
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/console_message_service.h"
#include "cli/interruption.h"
#include "setup/archive_conversions.h"
#include "setup/display_parameters.h"
#include "setup/quote_text_import.h"
#include "setup/startup_configuration.h"
#include "base/date_text.h"
#include "base/process_settings.h"

namespace kestrane::cli {
namespace {

// The install list and the gauge have no screen here: the files of a run are
// printed once, as the list would show them.
class SuiviConsole : public setup::SuiviInstallation {
public:
    SuiviConsole(std::ostream& out, const InterruptionDemandee& interruption)
        : out_(out), interruption_(interruption) {}
    // The file list is reported only as its size.
    void remplace_liste(const std::vector<std::string>& entrees) override {
        out_ << "arch: " << entrees.size() << " files in arch\n";
    }
    // The gauge and the busy pointer have nothing to show on a console, so these calls do nothing.
    void jauge_maximum(int) override {}
    void jauge_position(int) override {}
    void pointeur_occupe(bool) override {}
    // The setup routines poll this; once Ctrl-C is asked for it returns false and the run stops.
    bool continuer() override { return !interruption_.demandee(); }

private:
    std::ostream& out_;
    const InterruptionDemandee& interruption_;
};

}  // namespace

Command CommandeArch() {
    Command commande;
    commande.name = "arch";
    commande.summary = "quote text import and archive conversions: import, to-arch CODE..., to-txt, to-nro";
    commande.usage = "import|to-arch CODE...|to-txt|to-nro [--yes|--no] [--from D] [--to D]";
    // The lambda holds its own copy of the command so that usage errors can print its usage text.
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        std::string travail, debut, fin;
        std::vector<std::string> codes;
        bool oui = false, non = false;
        LecteurArguments lecteur;
        // The action is the first positional word and must be one of the four known actions.
        lecteur.add_option("ACTION", travail)
            ->required()
            ->check(CLI::IsMember({"import", "to-arch", "to-txt", "to-nro"}));
        // Every positional word after the action is taken as a stock code.
        lecteur.add_option("CODE", codes)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        auto* drapeau_oui = lecteur.add_flag("--yes", oui);
        // --yes and --no cannot be given together; giving neither leaves the answer open.
        lecteur.add_flag("--no", non)->excludes(drapeau_oui);
        lecteur.add_option("--from", debut);
        lecteur.add_option("--to", fin);
        // A status here means the parsing already ended the command, by an error or by help.
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        // Stock codes are only meaningful to to-arch: they are required there and refused for the
        // other actions.
        if (travail == "to-arch" && codes.empty()) return usage_error(context, commande, "to-arch needs stock codes");
        if (travail != "to-arch" && !codes.empty()) {
            return usage_error(context, commande, travail + " takes no stock code");
        }
        // Each date is checked only when it is given.
        for (const std::string* date : {&debut, &fin}) {
            if (!date->empty() && !base::Date_valide(*date))
                return usage_error(context, commande, "dates are dd/mm/yyyy");
        }

        // With neither flag no preset answer is passed, so the message service gets an empty
        // answer.
        std::optional<bool> reponse;
        if (oui) reponse = true;
        if (non) reponse = false;
        ConsoleMessageService messages(context.err, context.in, reponse);
        // The interruption object and the progress object live for the whole conversion; suivi
        // holds a reference to the interruption.
        const InterruptionDemandee interruption;
        SuiviConsole suivi(context.out, interruption);
        setup::BilanConversion bilan;
        if (travail == "import") {
            bilan = setup::Importer_fichiers_texte(context.dossier_application, messages, suivi);
        } else if (travail == "to-arch") {
            bilan = setup::Copier_vers_archive(context.dossier_application, codes, messages, suivi);
        } else if (travail == "to-txt") {
            bilan = setup::Archive_vers_texte(context.dossier_application, messages, suivi);
        } else {
            // The period of the start-up settings, as the home window leaves it.
            base::ReglagesProcessus& reglages = base::reglages_processus();
            // to-nro takes its period from the stored display parameters read here.
            const auto aujourdhui = setup::date_systeme();
            reglages.DateDuJour = setup::date_jma(aujourdhui);
            setup::Lire_parametres_affichage(context.dossier_application, reglages, aujourdhui);
            // The overrides come after the read, so --from and --to win over the stored period.
            if (!debut.empty()) reglages.DateDebut = debut;
            if (!fin.empty()) reglages.DateDuJour = fin;
            bilan = setup::Archive_vers_nro(context.dossier_application, messages, suivi);
        }
        // A stopped run always exits with failure, even when some files were already done.
        if (bilan.arrete) {
            if (bilan.fichiers_traites + bilan.fichiers_en_echec == 0) {
                context.out << "arch " << travail << ": stopped, nothing changed\n";
            } else {
                context.out << "arch " << travail << ": stopped after " << bilan.fichiers_traites << " done, "
                            << bilan.fichiers_en_echec << " failed\n";
            }
            return kExitFailure;
        }
        context.out << "arch " << travail << ": " << bilan.fichiers_traites << " done, " << bilan.fichiers_en_echec
                    << " failed\n";
        // A finished run succeeds only when no file failed.
        return bilan.fichiers_en_echec == 0 ? kExitOk : kExitFailure;
    };
    return commande;
}

}  // namespace kestrane::cli
