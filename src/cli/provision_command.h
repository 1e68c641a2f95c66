#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "cli/command_registry.h"
#include "setup/provisioning.h"

namespace kestrane::cli {

// "provision": lays out the folder tree of the application folder (created if
// need be) and puts the delivered files in place, as the desktop program's
// first start does, then records that the first start's provisioning is
// done. A file already in place is never replaced.
inline Command CommandeProvision() {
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
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
