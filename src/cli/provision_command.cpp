// kestrane-cli provision: lays out the folder tree of the application folder
// (created if need be) and puts the delivered files in place, as the desktop
// program's first start does, then records that the first start's
// provisioning is done, unless a step failed (each failure is named with its
// cause and the exit status is non-zero). A file already in place is never
// replaced.

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "setup/provisioning.h"

namespace kestrane::cli {

Command CommandeProvision() {
    Command commande;
    commande.name = "provision";
    commande.summary =
        "create the folder tree and put the delivered files that are missing in place, as a first start does";
    commande.usage = "";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        LecteurArguments lecteur;
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        std::error_code ec;
        std::filesystem::create_directories(context.dossier_application, ec);
        if (!std::filesystem::is_directory(context.dossier_application, ec)) {
            context.err << "kestrane-cli provision: no application folder " << context.dossier_application.string()
                        << '\n';
            return kExitFailure;
        }
        const setup::BilanProvisionnement bilan =
            setup::provisionne(context.dossier_application, context.dossier_programme);
        context.out << "provision: " << bilan.dossiers_crees << " folders created, " << bilan.fichiers_ranges
                    << " files moved into place\n";
        if (bilan.fichiers_repris > 0) {
            context.out << "provision: " << bilan.fichiers_repris
                        << " files of an earlier build's data carried over from " << context.dossier_programme.string()
                        << '\n';
        }
        for (const setup::EchecProvisionnement& echec : bilan.echecs) {
            context.err << "kestrane-cli provision: cannot put " << echec.chemin.string()
                        << " in place: " << std::error_code(echec.erreur, std::generic_category()).message() << '\n';
        }
        if (!bilan.echecs.empty()) {
            // Left unmarked, the next start provisions again what is missing.
            context.err << "kestrane-cli provision: " << bilan.echecs.size()
                        << " items not put in place; run it again once the cause is mended\n";
            return kExitFailure;
        }
        errno = 0;
        if (!setup::marque_provisionnement(context.dossier_application)) {
            const std::error_code cause(errno == 0 ? EIO : errno, std::generic_category());
            context.err << "kestrane-cli provision: cannot record the first start in "
                        << (context.dossier_application / "gestn").string() << ": " << cause.message() << '\n';
            return kExitFailure;
        }
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
