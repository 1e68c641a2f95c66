#include "cli/provision_command.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "setup/provisioning.h"

namespace kestrane::cli {

Command CommandeProvision() {
    Command commande;
    commande.name = "provision";
    commande.summary = "create the folder tree and put the delivered files that are missing in place, as a first start does";
    commande.usage = "";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        if (!args.empty()) return usage_error(context, commande, "unexpected argument " + args.front());
        std::error_code ec;
        std::filesystem::create_directories(context.dossier_application, ec);
        if (!std::filesystem::is_directory(context.dossier_application, ec)) {
            context.err << "kestrane-cli provision: no application folder " << context.dossier_application.string()
                        << '\n';
            return kExitFailure;
        }
        const setup::BilanProvisionnement bilan =
            setup::provisionner(context.dossier_application, context.dossier_programme);
        setup::marquer_provisionnement(context.dossier_application);
        context.out << "provision: " << bilan.dossiers_crees << " folders created, " << bilan.fichiers_ranges
                    << " files moved into place\n";
        if (bilan.fichiers_repris > 0) {
            context.out << "provision: " << bilan.fichiers_repris << " files of an earlier build's data carried over from "
                        << context.dossier_programme.string() << '\n';
        }
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
