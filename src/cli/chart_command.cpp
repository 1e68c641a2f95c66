// kestrane-cli chart --stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--type TYPE] [--graph2 ITEM]
//                    [--png FILE] [--pdf FILE] [--size WxH]
//
// The "Graphique" tab's "Affichage" drawn into a picture: PNG, PDF or both.

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "charts/chart_picture.h"
#include "cli/chart_preparation.h"
#include "cli/command_arguments.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "base/number_text.h"

namespace kestrane::cli {

// Builds the "chart" command, whose run lambda turns options into chart settings, prepares the
// stock through graphique::prepare and writes one picture per requested file. Checking comes
// first: files, chart type, second graph and size are all validated before any stock data is read.
// Each file goes through the injected writer `ecrit`, which hands drawing surfaces to a callback
// that calls charts::DessineImage and stores the resulting frame. A grid too fine to draw deletes
// the written file and fails the run, and a file that cannot be written fails it too. Otherwise
// each file gets one summary line.
Command CommandeChart(EcritImage ecrit) {
    Command commande;
    commande.name = "chart";
    commande.summary =
        "draw a stock's chart with its forecasts, second graph and dates into a PNG or PDF file, as the "
        "\"Affichage\" button";
    commande.usage =
        "--stock CODE [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--type Courbe|\"Bar charts\"|Chandeliers|"
        "\"Points et figures\"] [--graph2 ITEM] [--png FILE] [--pdf FILE] [--size WxH]\n"
        "  at least one of --png and --pdf; ITEM: a \"Graphique 2:\" item (Volume, MACD, R.S.I...) or an "
        "indicator name";
    // `commande` is copied before `run` is assigned, so the copy holds the name, summary and usage
    // that usage_error and prepare need; `ecrit` is copied too, so the command does not depend on
    // the caller's writer object.
    commande.run = [commande, ecrit](const std::vector<std::string>& args, CommandContext& context) {
        OptionsCommande o;
        LecteurArguments lecteur;
        ajoute_options_commande(lecteur, o, {"stock", "from", "to", "type", "graph2", "png", "pdf", "size"});
        // A returned status ends the run with that exit code; no status means the options were
        // read into `o`.
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        if (const std::string probleme = verifie_options_commande(o); !probleme.empty()) {
            return usage_error(context, commande, probleme);
        }
        auto& v = o.valeurs;
        std::vector<std::pair<std::string, charts::FormatImage>> fichiers;
        // PNG is listed before PDF, so with both options the PNG file is written first. An option
        // given with an empty value is a usage error rather than being skipped.
        for (const auto& [option, format] :
             {std::pair{"png", charts::FormatImage::Png}, std::pair{"pdf", charts::FormatImage::Pdf}}) {
            if (!v.count(option)) continue;
            if (v[option].empty()) return usage_error(context, commande, std::string("--") + option + " needs a FILE");
            fichiers.emplace_back(v[option], format);
        }
        if (fichiers.empty()) return usage_error(context, commande, "missing --png FILE or --pdf FILE");
        graphique::Preparation p;
        if (v.count("type")) {
            const auto type = graphique::type_graphique(v["type"]);
            if (!type) return usage_error(context, commande, "unknown chart type \"" + v["type"] + "\"");
            p.reglages.txtTypeGraphique = *type;
        }
        if (v.count("graph2")) {
            const auto g = graphique::graphe2(v["graph2"]);
            if (!g) return usage_error(context, commande, "unknown second graph \"" + v["graph2"] + "\"");
            p.reglages.txtGraph1 = *g;
        }
        // This is the size used when --size is absent; taille keeps each given side within
        // kTailleMin..kTailleMax.
        std::pair<int, int> dimensions{1000, 640};
        if (v.count("size")) {
            const auto t = graphique::taille(v["size"]);
            if (!t) {
                return usage_error(context, commande,
                                   "--size needs WxH, each from " + std::to_string(graphique::kTailleMin) + " to " +
                                       std::to_string(graphique::kTailleMax) + " pixels");
            }
            dimensions = *t;
        }

        // prepare has already printed its reason on failure, so only its status is passed on.
        if (const int statut = graphique::prepare(context, commande.name, o, p); statut != kExitOk) return statut;
        // A chart needs at least two days. With L = 1 the message reads "1 day", and with 0 it
        // reads "0 days".
        if (p.resultat.L < 2) {
            context.err << "kestrane-cli chart: stock " << v["stock"] << " has " << p.resultat.L
                        << (p.resultat.L == 1 ? " day" : " days") << " from " << p.debut << " to " << p.fin
                        << ", too few to draw a chart\n";
            return kExitFailure;
        }
        const base::ParametresAffichage couleurs = graphique::couleurs(context.dossier_application);
        const std::string nom = graphique::nom_action(context.dossier_application, v["stock"]);
        for (const auto& [fichier, format] : fichiers) {
            charts::ChartFrame cadre;
            const bool volet = charts::a_un_volet(p.reglages.txtTypeGraphique);
            // The callback runs inside `ecrit` and stores its frame into `cadre` by reference, so
            // `cadre` is only meaningful after `ecrit` returns.
            const bool ecrit_ok =
                ecrit(fichier, format, dimensions.first, dimensions.second, volet, [&](charts::SurfacesImage surfaces) {
                    cadre =
                        charts::DessineImage(surfaces, nom, *p.jours, p.reglages, couleurs, p.resultat.L, p.resultat.R);
                });
            // This is checked before `ecrit_ok` so that a too-fine grid gets its own two-line
            // message, and any file already written is deleted; a failed deletion is ignored
            // through the error_code overload.
            if (cadre.grille_trop_fine) {
                // Nothing could be drawn: no picture is left behind.
                std::error_code ignore;
                if (ecrit_ok) std::filesystem::remove(fichier, ignore);
                const charts::MessageDeuxLignes m = charts::message_grille_trop_fine();
                context.err << m.ligne1 << '\n' << m.ligne2 << '\n';
                return kExitFailure;
            }
            if (!ecrit_ok) {
                context.err << "kestrane-cli chart: cannot write \"" << fichier << "\"\n";
                return kExitFailure;
            }
            // The highest and lowest values come from the frame the drawing returned, so they
            // describe what was actually drawn in this file.
            context.out << fichier << ": " << p.resultat.L << " days (" << p.resultat.R << " quoted) from " << p.debut
                        << " to " << p.fin << ", + haut " << base::texte_nombre(cadre.plus_haut) << ", + bas "
                        << base::texte_nombre(cadre.plus_bas) << '\n';
        }
        // The line explaining the missing forecast range is printed once, after every file, and
        // only when prepare filled it.
        if (!p.sans_fourchette.empty()) context.out << p.sans_fourchette << '\n';
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
