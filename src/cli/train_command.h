#pragma once

// kestrane-cli train FILE --layers N1,N2[,...] [--set NAME=VALUE]... [--weights PATH] [--seed N]
//
// Configures a perceptron in the documented calling order (layer count,
// sizes, reset, dimensioning, the --set properties, then the paths), runs
// Demarrer with its report going to standard output line by line, and prints
// the final progress caption as the last line.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_registry.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/console_progress_label.h"
#include "cli/console_report_list.h"
#include "cli/perceptron_settings.h"
#include "engine/perceptron.h"
#include "engine/random.h"
#include "engine/run_report.h"

namespace kestrane::cli {

struct OptionsApprentissage {
    std::string fichier;
    std::vector<std::int16_t> couches;
    std::vector<std::string> reglages;  // "NAME=VALUE", applied in order
    std::optional<std::string> poids;
    std::optional<std::uint64_t> graine;
    // Printed before the run, with the settings listing after them (demonstrations).
    std::vector<std::string> description;
    bool afficher_parametres = false;
};

namespace detail {

inline bool lire_couches(std::string_view texte, std::vector<std::int16_t>& couches, std::string& probleme) {
    couches.clear();
    std::size_t debut = 0;
    for (;;) {
        const std::size_t virgule = texte.find(',', debut);
        const std::string_view morceau = texte.substr(debut, virgule == std::string_view::npos ? std::string_view::npos : virgule - debut);
        std::int64_t v = 0;
        if (!lire_entier(morceau, 1, engine::kTailleMaxCouche, v)) {
            probleme = "--layers needs sizes from 1 to " + std::to_string(engine::kTailleMaxCouche) +
                       " separated by commas, got \"" + std::string(texte) + "\"";
            return false;
        }
        couches.push_back(static_cast<std::int16_t>(v));
        if (virgule == std::string_view::npos) break;
        debut = virgule + 1;
    }
    if (couches.size() > static_cast<std::size_t>(engine::kTailleMaxCouche)) {
        probleme = "too many layers";
        return false;
    }
    return true;
}

// "--name value" or "--name=value".
inline bool valeur_option(const std::vector<std::string>& args, std::size_t& i, std::string_view nom,
                          std::string& valeur, std::string& probleme, bool& trouvee) {
    const std::string& a = args[i];
    trouvee = false;
    if (a == nom) {
        trouvee = true;
        if (i + 1 >= args.size()) {
            probleme = std::string(nom) + " needs a value";
            return false;
        }
        valeur = args[++i];
        return true;
    }
    if (a.size() > nom.size() && a.compare(0, nom.size(), nom) == 0 && a[nom.size()] == '=') {
        trouvee = true;
        valeur = a.substr(nom.size() + 1);
    }
    return true;
}

}  // namespace detail

// After Demarrer: kExitFailure, with the problem, when the run could not use
// its learning file or could not write its weights (the messages above name
// the file and the reason); kExitOk otherwise.
inline int statut_execution(const engine::ClsPerceptronMC& reseau, std::string& probleme) {
    if (!reseau.bDonneesLues()) {
        probleme = "nothing learnt: the learning file " + reseau.sCheminFichier() + " could not be used";
        return kExitFailure;
    }
    if (reseau.lNbEchecsEcriture() > 0) {
        probleme = "the weights file " + reseau.sCheminFichierPoids() + " could not be written";
        return kExitFailure;
    }
    return kExitOk;
}

// Reads the arguments of "train"; false with the problem for bad arguments.
inline bool LireOptionsTrain(const std::vector<std::string>& args, OptionsApprentissage& options,
                             std::string& probleme) {
    bool couches_vues = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string valeur;
        bool trouvee = false;
        if (!detail::valeur_option(args, i, "--layers", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            if (!detail::lire_couches(valeur, options.couches, probleme)) return false;
            couches_vues = true;
            continue;
        }
        if (!detail::valeur_option(args, i, "--set", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            options.reglages.push_back(valeur);
            continue;
        }
        if (!detail::valeur_option(args, i, "--weights", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            if (valeur.empty()) {
                probleme = "--weights needs a path";
                return false;
            }
            options.poids = valeur;
            continue;
        }
        if (!detail::valeur_option(args, i, "--seed", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            std::int64_t graine = 0;
            if (!detail::lire_entier(valeur, 0, std::numeric_limits<std::int64_t>::max(), graine)) {
                probleme = "--seed needs a whole number, got \"" + valeur + "\"";
                return false;
            }
            options.graine = static_cast<std::uint64_t>(graine);
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-') {
            probleme = "unknown option \"" + args[i] + "\"";
            return false;
        }
        if (!options.fichier.empty()) {
            probleme = "one learning file only";
            return false;
        }
        options.fichier = args[i];
    }
    if (options.fichier.empty()) {
        probleme = "missing learning FILE";
        return false;
    }
    if (!couches_vues) {
        probleme = "missing --layers";
        return false;
    }
    return true;
}

// Configures and runs one perceptron. Returns kExitUsage (after saying why)
// when a property name or value is refused or the network cannot be
// dimensioned, kExitFailure (with `probleme`) when the learning file could not
// be used or the weights file could not be written, kExitOk when the run
// ended, whatever the outcome of its training.
inline int ExecuterApprentissage(const OptionsApprentissage& options, CommandContext& context,
                                 std::string& probleme) {
    ConsoleReportList liste(context.out);
    ConsoleProgressLabel avancement;
    ConsoleMessageService messages(context.err, context.in);
    ConsoleEventPump pompe;

    engine::ClsPerceptronMC reseau(engine::PerceptronHost{context.dossier_application, {}, nullptr});
    reseau.ServiceMessages(&messages);
    reseau.PompeEvenements(&pompe);

    reseau.iNbCouches(static_cast<std::int16_t>(options.couches.size()));
    for (std::size_t c = 0; c < options.couches.size(); ++c) {
        reseau.iNbNeuronesCouche(static_cast<std::int16_t>(c + 1), options.couches[c]);
    }
    reseau.InitialiserPerceptron();
    if (!reseau.DimensionnerReseau()) {
        probleme = "the network cannot be built with these --layers";
        return kExitUsage;
    }
    reseau.ControleAffichage(&liste);
    reseau.ControleAvancement(&avancement);
    for (const auto& reglage : options.reglages) {
        if (!AppliquerReglage(reseau, reglage, probleme)) return kExitUsage;
    }
    reseau.sCheminFichier(options.fichier);
    reseau.sCheminFichierPoids(options.poids ? *options.poids
                                             : std::filesystem::path(options.fichier).replace_extension(".app").string());

    if (options.graine) {
        reseau.Aleatoire().FixerGraine(*options.graine);
    } else {
        reseau.Aleatoire().GraineHorloge();
    }

    for (const auto& ligne : options.description) liste.add_line(ligne);
    if (options.afficher_parametres) reseau.AfficherParametresRN();
    reseau.Demarrer();

    std::string legende = avancement.caption();
    if (legende.empty()) {
        // Fast mode, or a run that ended before its first line: build it from the state.
        engine::TPrmPerceptron prm;
        prm.iNbTentativesMax = reseau.iNbTentativesMax();
        prm.lNbIterations = reseau.lNbIterations();
        legende = engine::sLegendeAvancement(prm, reseau.EtatPerceptron());
    }
    context.out << legende << '\n';
    context.out.flush();
    return statut_execution(reseau, probleme);
}

inline const Command& CommandeTrain();

inline int ExecuterTrain(const std::vector<std::string>& args, CommandContext& context) {
    OptionsApprentissage options;
    std::string probleme;
    if (!LireOptionsTrain(args, options, probleme)) return usage_error(context, CommandeTrain(), probleme);
    const int statut = ExecuterApprentissage(options, context, probleme);
    if (statut == kExitUsage) return usage_error(context, CommandeTrain(), probleme);
    if (statut != kExitOk) context.err << "kestrane-cli train: " << probleme << '\n';
    return statut;
}

inline const Command& CommandeTrain() {
    static const Command commande{
        "train", "train a perceptron on a learning file and test it",
        "FILE --layers N1,N2[,...] [--set NAME=VALUE]... [--weights PATH] [--seed N]", ExecuterTrain};
    return commande;
}

}  // namespace kestrane::cli
