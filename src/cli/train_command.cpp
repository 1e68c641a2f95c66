// kestrane-cli train FILE --layers N1,N2[,...] [--set NAME=VALUE]... [--weights PATH] [--seed N]
//
// Configures a perceptron (layer count, sizes, reset, dimensioning, the --set
// properties, then the paths), runs Demarrer with its report going to the
// output line by line, and prints the final progress caption as the last line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/perceptron_run.h"
#include "engine/perceptron.h"

namespace kestrane::cli {

namespace {

// "N1,N2,...": every size from 1 to the largest layer.
bool lit_couches(std::string_view texte, std::vector<std::int16_t>& couches, std::string& probleme) {
    // Clearing first means a second --layers replaces the sizes instead of adding to them.
    couches.clear();
    std::size_t debut = 0;
    for (;;) {
        // Each piece runs from debut to the next comma, or to the end when no comma is left; for
        // "4,3,1" the pieces are 4, 3 and 1, giving three layers of those sizes.
        const std::size_t virgule = texte.find(',', debut);
        const std::string_view morceau =
            texte.substr(debut, virgule == std::string_view::npos ? std::string_view::npos : virgule - debut);
        std::int64_t v = 0;
        // A piece out of range, or one that lit_entier refuses, rejects the whole list, and the
        // message quotes the full text.
        if (!lit_entier(morceau, 1, engine::kTailleMaxCouche, v)) {
            probleme = "--layers needs sizes from 1 to " + std::to_string(engine::kTailleMaxCouche) +
                       " separated by commas, got \"" + std::string(texte) + "\"";
            return false;
        }
        couches.push_back(static_cast<std::int16_t>(v));
        if (virgule == std::string_view::npos) break;
        debut = virgule + 1;
    }
    // The number of layers has the same cap as the size of one layer.
    if (couches.size() > static_cast<std::size_t>(engine::kTailleMaxCouche)) {
        probleme = "too many layers";
        return false;
    }
    return true;
}

}  // namespace

Command CommandeTrain() {
    Command commande;
    commande.name = "train";
    commande.summary = "train a perceptron on a learning file and test it";
    commande.usage = "FILE --layers N1,N2[,...] [--set NAME=VALUE]... [--weights PATH] [--seed N]";
    // The lambda keeps its own copy of the command, made before run is set, for the help and usage
    // messages.
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsApprentissage options;
        std::vector<std::string> fichiers;
        LecteurArguments lecteur;
        // Every FILE given is collected, so that more than one is reported below with a usage
        // message.
        lecteur.add_option("FILE", fichiers)->required()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        lecteur
            .add_option_function<std::string>("--layers",
                                              [&options](const std::string& texte) {
                                                  std::string probleme;
                                                  if (!lit_couches(texte, options.couches, probleme)) {
                                                      refuse_argument(probleme);
                                                  }
                                              })
            ->required();
        lecteur.add_option("--set", options.reglages)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        lecteur.add_option_function<std::string>("--weights", [&options](const std::string& chemin) {
            if (chemin.empty()) refuse_argument("--weights needs a path");
            options.poids = chemin;
        });
        lecteur.ajoute_graine(options.graine);
        // A status from lit ends the command with that status, before any file is touched.
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        if (fichiers.size() > 1) return usage_error(context, commande, "one learning file only");
        // FILE is required, so fichiers holds at least one entry here.
        options.fichier = fichiers.front();

        std::string probleme;
        // ExecuterApprentissage reports refused settings as kExitUsage, which gets the usage text;
        // other failures are printed with the command's prefix, and their status is returned.
        const int statut = ExecuterApprentissage(options, context, probleme);
        if (statut == kExitUsage) return usage_error(context, commande, probleme);
        if (statut != kExitOk) context.err << "kestrane-cli train: " << probleme << '\n';
        return statut;
    };
    return commande;
}

}  // namespace kestrane::cli
