#include "cli/command_table.h"

#include "cli/commands.h"
#if KESTRANE_CLI_CHART
#include "drawing/headless_chart_file.h"
#endif

namespace kestrane::cli {

const std::vector<Command>& commandes() {
    // Kept sorted by name: the list is printed in this order.
    static const std::vector<Command> table = {
        CommandeArch(),
        CommandeBacktest(),
#if KESTRANE_CLI_CHART
        // Drawn with Qt's painter, as the windows draw it; a build without Qt has no chart command.
        CommandeChart(drawing::ecrit_image_hors_ecran),
#endif
        CommandeDemo(),
        CommandeExport(),
        CommandeForecast(),
        CommandeImport(),
        CommandeIndicator(),
        CommandeMeta(),
        CommandeNew(),
        CommandeProvision(),
        CommandeStocks(),
        CommandeTrain(),
        CommandeView(),
    };
    return table;
}

const Command* trouve_commande(std::string_view nom) {
    for (const Command& commande : commandes()) {
        if (commande.name == nom) return &commande;
    }
    return nullptr;
}

}  // namespace kestrane::cli
