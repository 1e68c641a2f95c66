// kestrane-cli demo [--seed N]: two small built-in runs on learning files
// written to a temporary folder: a 2-2-1 network that learns to copy its
// first input, then the XOR demonstration's set-up.
// kestrane-cli demo --list: the fifteen demonstrations of the laboratory.
// kestrane-cli demo NAME [--seed N] [--init] [--stock CODE]: runs one of them
// on the application folder's delivered learning files, as the laboratory
// does, its report printed line by line.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/console_event_pump.h"
#include "cli/console_message_service.h"
#include "cli/console_progress_label.h"
#include "cli/console_report_list.h"
#include "cli/perceptron_run.h"
#include "engine/demonstrations.h"

namespace kestrane::cli {
namespace {

// Owns a temporary folder and removes it with all its content on destruction, ignoring errors. An
// empty path means nothing was created, so nothing is removed.
struct DossierTemporaire {
    std::filesystem::path chemin;
    ~DossierTemporaire() {
        std::error_code ec;
        if (!chemin.empty()) std::filesystem::remove_all(chemin, ec);
    }
};

// Tries up to 16 random names under the system temporary folder. create_directory returns false
// when the name already exists, so a clash just moves on to the next draw. It fails when no
// temporary folder is known or when all 16 tries fail.
bool creer_dossier(DossierTemporaire& dossier) {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec) return false;
    std::random_device alea;
    for (int essai = 0; essai < 16; ++essai) {
        auto chemin = base / ("kestrane-demo-" + std::to_string(alea()));
        if (std::filesystem::create_directory(chemin, ec)) {
            dossier.chemin = chemin;
            return true;
        }
    }
    return false;
}

// Binary mode keeps the "\n" line ends untranslated. The result is the stream's state after the
// insertion.
bool ecrire(const std::filesystem::path& chemin, const std::string& contenu) {
    std::ofstream f(chemin, std::ios::binary);
    f << contenu;
    return static_cast<bool>(f);
}

// Settings of the demo command. nom stays empty unless a NAME was given, and graine is applied
// only when set.
struct OptionsDemo {
    bool liste = false;
    bool init = false;
    std::string nom;
    std::string action = "13000";  // the forecasting window's first stock, for "CAC40"
    std::optional<std::uint64_t> graine;
};

int lister_demos(CommandContext& context) {
    for (std::string_view nom : engine::NomsDemos()) context.out << nom << '\n';
    return kExitOk;
}

// One demonstration as the laboratory runs it: the set-up with its
// description and settings, then Demarrer, every line printed as it comes.
int executer_une_demo(const OptionsDemo& options, CommandContext& context) {
    // An unknown name is a usage error, checked before any engine object is built.
    const auto noms = engine::NomsDemos();
    if (std::find(noms.begin(), noms.end(), options.nom) == noms.end()) {
        context.err << "kestrane-cli demo: no demonstration named \"" << options.nom
                    << "\" (kestrane-cli demo --list gives the names)\n";
        return kExitUsage;
    }
    ConsoleReportList liste(context.out);
    ConsoleProgressLabel avancement;
    ConsoleMessageService messages(context.err, context.in);
    ConsoleEventPump pompe;
    // The network gets its console services and, when given, its seed before AppliquerDemo sets up
    // the demonstration and Demarrer runs it.
    engine::ClsPerceptronMC reseau(engine::PerceptronHost{context.dossier_application, options.action, nullptr});
    reseau.ServiceMessages(&messages);
    reseau.PompeEvenements(&pompe);
    reseau.ControleAffichage(&liste);
    reseau.ControleAvancement(&avancement);
    if (options.graine) reseau.Aleatoire().FixerGraine(*options.graine);
    engine::AppliquerDemo(reseau, options.nom, options.init);
    reseau.Demarrer();
    std::string probleme;
    // statut_execution turns the finished run into an exit status and, on failure, the reason
    // printed below.
    const int statut = statut_execution(reseau, probleme);
    if (statut != kExitOk) context.err << "kestrane-cli demo: " << probleme << '\n';
    return statut;
}

int executer_demo(const OptionsDemo& options, CommandContext& context) {
    // --list wins over a NAME. With neither, the two built-in runs below follow.
    if (options.liste) return lister_demos(context);
    if (!options.nom.empty()) return executer_une_demo(options, context);
    const std::optional<std::uint64_t> graine = options.graine;

    DossierTemporaire dossier;
    if (!creer_dossier(dossier)) {
        context.err << "kestrane-cli demo: cannot create a temporary folder\n";
        return kExitFailure;
    }
    // Each learning line holds two inputs, then the expected output. In copie.dat the output
    // equals the first input (1 0 gives 1, 0 1 gives 0). In xor.dat it is their exclusive or (1 0
    // gives 1, 1 1 gives 0).
    const auto copie = dossier.chemin / "copie.dat";
    const auto xor_dat = dossier.chemin / "xor.dat";
    if (!ecrire(copie, "0 0 0\n0 1 0\n1 0 1\n1 1 1\n") || !ecrire(xor_dat, "0 0 0\n0 1 1\n1 0 1\n1 1 0\n")) {
        context.err << "kestrane-cli demo: cannot write the learning files in " << dossier.chemin.string() << '\n';
        return kExitFailure;
    }

    OptionsApprentissage premier;
    premier.fichier = copie.string();
    // A 2-2-1 network: two inputs, a layer of two, one output.
    premier.couches = {2, 2, 1};
    premier.reglages = {"bReinitialiserPoids=1", "iNbSortiesSignif=1", "rTauxResultatMin=0", "rTauxErreurMax=1"};
    premier.graine = graine;
    premier.description = {"Démonstration : la sortie recopie la première entrée"};
    premier.afficher_parametres = true;

    OptionsApprentissage porte_xor;
    porte_xor.fichier = xor_dat.string();
    porte_xor.couches = {2, 2, 1};
    porte_xor.reglages = {"bReinitialiserPoids=1", "iNbSortiesSignif=1",  "lNbIterations=3000", "rToleranceErr=0.3",
                          "rTauxResultatMin=100",  "rTauxErreurMax=0.25", "iNbTentativesMax=5", "sFormatSignal=0"};
    // The second run draws from the next seed, so --seed 7 gives 7, then 8. Without --seed, both
    // runs stay unseeded.
    porte_xor.graine = graine ? std::optional<std::uint64_t>(*graine + 1) : std::nullopt;
    porte_xor.description = {"", "Apprentissage d'une porte logique XOR"};
    porte_xor.afficher_parametres = true;

    // The runs go in order, and the first failure stops the demo. The temporary folder is still
    // removed when dossier leaves scope.
    for (const auto* options : {&premier, &porte_xor}) {
        std::string probleme;
        if (ExecuterApprentissage(*options, context, probleme) != kExitOk) {
            context.err << "kestrane-cli demo: " << probleme << '\n';
            return kExitFailure;
        }
    }
    return kExitOk;
}

}  // namespace

Command CommandeDemo() {
    Command commande;
    commande.name = "demo";
    commande.summary = "list the fifteen network demonstrations, run one, or run two small built-in ones";
    commande.usage = "[--list] [NAME [--init] [--stock CODE]] [--seed N]";
    // The lambda captures a copy of the command with its name and usage already set. Parse errors
    // and usage_error can then print them.
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsDemo options;
        std::vector<std::string> noms;
        LecteurArguments lecteur;
        // NAME collects every positional value. That way a second one can be refused below with a
        // hint about quoting names that hold a blank.
        lecteur.add_option("NAME", noms)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        lecteur.add_flag("--list", options.liste);
        lecteur.add_flag("--init", options.init);
        lecteur.add_option("--stock", options.action);
        lecteur.ajoute_graine(options.graine);
        // lit gives a status when reading the arguments already ends the command, for instance on
        // an error. Otherwise the command goes on.
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        if (noms.size() > 1) {
            return usage_error(context, commande,
                               "one demonstration at a time (quote a name with a blank: \"CAC40 2\")");
        }
        if (!noms.empty()) options.nom = noms.front();
        return executer_demo(options, context);
    };
    return commande;
}

}  // namespace kestrane::cli
