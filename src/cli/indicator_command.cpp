// kestrane-cli indicator NAME --stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--period P ...]
//
// The second graph of the "Graphique" tab as CSV: the indicator's series per
// day, then its signal.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/day_series.h"
#include "cli/chart_preparation.h"
#include "cli/command_arguments.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "base/date_text.h"

namespace kestrane::cli {

// The command's name, help and run for printing an indicator as CSV.
Command CommandeIndicator() {
    Command commande;
    commande.name = "indicator";
    commande.summary = "print an indicator of a stock's chart as CSV, as the second graph holds it";
    commande.usage =
        "NAME --stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--period P ...]\n"
        "  NAME: DI, DX, ADX, CCI, RSI, WILLIAMS, STOCH, MACD, MOMENTUM or ROC\n"
        "  output: day (1 = oldest),date,first series[,second series] per day; then signal,S";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        std::string indicateur;
        OptionsCommande o;
        LecteurArguments lecteur;
        lecteur.add_option("NAME", indicateur)->required();
        ajoute_options_commande(lecteur, o, {"stock", "from", "to", "period"});
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        // The indicator's name is looked up first; a null result means the name is unknown, which
        // is a usage error.
        const auto* nom = graphique::indicateur(indicateur);
        if (!nom) return usage_error(context, commande, "unknown indicator \"" + indicateur + "\"");
        if (const std::string probleme = verifie_options_commande(o); !probleme.empty()) {
            return usage_error(context, commande, probleme);
        }
        graphique::Preparation p;
        // The second graph is set to the indicator's own graph name before its periods are
        // applied.
        p.reglages.txtGraph1 = nom->graphe2;
        // A refusal here is the reason the given --period values do not suit this indicator.
        if (const auto refus = graphique::applique_periodes(*nom, o.periodes, p.reglages.periodes)) {
            return usage_error(context, commande, *refus);
        }
        // prepare fills p.resultat, p.jours and p.indicateurs. Any status other than success is
        // returned unchanged.
        if (const int statut = graphique::prepare(context, commande.name, o, p); statut != kExitOk) return statut;

        const int r = p.resultat.R;
        const bool deux = graphique::deux_series(nom->graphe2);
        const charts::DaySeries& j = *p.jours;
        // Days run from 1 to R, with 1 the oldest, and index 0 of the series is never printed.
        for (int n = 1; n <= r; ++n) {
            const auto i = static_cast<std::size_t>(n);
            const double date = j.Serie_dates[i];
            // A date of 0 is printed as an empty field.
            context.out << n << ','
                        << (date != 0 ? base::DateAMJ_vers_JMA(static_cast<std::int32_t>(date)) : std::string()) << ','
                        << graphique::texte_csv(j.Serie_graphe2_a[i]);
            // The second series column appears only for indicators with two series.
            if (deux) context.out << ',' << graphique::texte_csv(j.Serie_graphe2_b[i]);
            context.out << '\n';
        }
        // The signal is computed at the last day r and printed as one final line.
        context.out << "signal," << graphique::texte_csv(graphique::signal(p.reglages, j, *p.indicateurs, r)) << '\n';
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
