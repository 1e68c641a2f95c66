/*
 * Runs one perceptron training from parsed options and turns its end state into an exit status.
 * ExecuterApprentissage wires console services into the network, sets its shape, dimensions it,
 * applies the settings and paths, seeds its generator, runs Demarrer and prints a closing caption.
 * statut_execution then reads the network's file read and write state, not its training result.
 */
#include "cli/perceptron_run.h"

#include <filesystem>
#include <ostream>

#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/console_progress_label.h"
#include "cli/console_report_list.h"
#include "cli/perceptron_settings.h"
#include "engine/random.h"
#include "engine/run_report.h"

namespace kestrane::cli {

int statut_execution(const engine::ClsPerceptronMC& reseau, std::string& probleme) {
    // A learning file that could not be used is reported before any weights-writing failure, so
    // only one problem is returned.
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

int ExecuterApprentissage(const OptionsApprentissage& options, CommandContext& context, std::string& probleme) {
    ConsoleReportList liste(context.out);
    ConsoleProgressLabel avancement;
    ConsoleMessageService messages(context.err, context.in);
    ConsoleEventPump pompe;

    engine::ClsPerceptronMC reseau(engine::PerceptronHost{context.dossier_application, {}, nullptr});
    reseau.ServiceMessages(&messages);
    reseau.PompeEvenements(&pompe);

    // Layers are numbered from 1: layers {4, 8, 1} give layer 1 four neurons, layer 2 eight and
    // layer 3 one.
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
    // The first refused setting stops the run with its problem, and the settings after it are
    // never applied.
    for (const auto& reglage : options.reglages) {
        if (!AppliquerReglage(reseau, reglage, probleme)) return kExitUsage;
    }
    reseau.sCheminFichier(options.fichier);
    // Without a weights path the learning file's extension is swapped: "data/cac.txt" becomes
    // "data/cac.app", and "data/cac" gets ".app" added.
    reseau.sCheminFichierPoids(
        options.poids ? *options.poids : std::filesystem::path(options.fichier).replace_extension(".app").string());

    // A given seed makes runs repeatable; otherwise the clock seeds the generator.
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

}  // namespace kestrane::cli
