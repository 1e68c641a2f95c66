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

#include "cli/train_command.h"
#include "engine/demonstrations.h"

namespace kestrane::cli {
namespace {

// Declared ahead because executer_demo needs the command for its usage errors, while the command
// itself names executer_demo.
const Command& commande_demo();

// Owns the built-in runs' temporary folder. Its destructor removes the folder and all it holds,
// ignoring errors, so every return from executer_demo cleans up. An empty path, left when creation
// failed, removes nothing.
struct DossierTemporaire {
    std::filesystem::path chemin;
    ~DossierTemporaire() {
        std::error_code ec;
        if (!chemin.empty()) std::filesystem::remove_all(chemin, ec);
    }
};

// Tries up to 16 random names under the system's temporary folder. create_directory returns false
// for a name that already exists, so a clash just draws another number. dossier.chemin is set only
// on success.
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

// Binary mode keeps the '\n' endings exactly as written. The result is the stream's state after
// writing, which is false when the file could not be opened.
bool ecrire(const std::filesystem::path& chemin, const std::string& contenu) {
    std::ofstream f(chemin, std::ios::binary);
    f << contenu;
    return static_cast<bool>(f);
}

struct OptionsDemo {
    bool liste = false;
    bool init = false;
    std::string nom;
    std::string action = "13000";  // the forecasting window's first stock, for "CAC40"
    std::optional<std::uint64_t> graine;
};

// Reads the flags first, then --seed and --stock through detail::valeur_option: trouvee tells
// whether args[i] was that option, and its false result ends the reading. Any other word longer
// than one character that starts with '-' is refused, a lone "-" counts as a name, and a second
// name is refused. Example: demo "CAC40 2" --seed 7 gives nom "CAC40 2" and graine 7.
bool lire_options(const std::vector<std::string>& args, OptionsDemo& options, std::string& probleme) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list") {
            options.liste = true;
            continue;
        }
        if (args[i] == "--init") {
            options.init = true;
            continue;
        }
        std::string valeur;
        bool trouvee = false;
        if (!detail::valeur_option(args, i, "--seed", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            std::int64_t v = 0;
            // Bounded to 0..2^63-1, so the cast to an unsigned seed never wraps.
            if (!detail::lire_entier(valeur, 0, std::numeric_limits<std::int64_t>::max(), v)) {
                probleme = "--seed needs a whole number, got \"" + valeur + "\"";
                return false;
            }
            options.graine = static_cast<std::uint64_t>(v);
            continue;
        }
        if (!detail::valeur_option(args, i, "--stock", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            options.action = valeur;
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-') {
            probleme = "unexpected argument \"" + args[i] + "\"";
            return false;
        }
        if (!options.nom.empty()) {
            probleme = "one demonstration at a time (quote a name with a blank: \"CAC40 2\")";
            return false;
        }
        options.nom = args[i];
    }
    return true;
}

// Prints one name per line, in the order NomsDemos gives them.
int lister_demos(CommandContext& context) {
    for (std::string_view nom : engine::NomsDemos()) context.out << nom << '\n';
    return kExitOk;
}

// One demonstration as the laboratory runs it: the set-up with its
// description and settings, then Demarrer, every line printed as it comes.
int executer_une_demo(const OptionsDemo& options, CommandContext& context) {
    // The name is checked before any network is built, so a misspelt name costs nothing and exits
    // with the usage status.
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
    // The network works on the application folder with the chosen stock. It gets its console
    // services before the set-up and Demarrer, so that all their output reaches the terminal.
    engine::ClsPerceptronMC reseau(engine::PerceptronHost{context.dossier_application, options.action, nullptr});
    reseau.ServiceMessages(&messages);
    reseau.PompeEvenements(&pompe);
    reseau.ControleAffichage(&liste);
    reseau.ControleAvancement(&avancement);
    // Seeded before AppliquerDemo and Demarrer, so the seed is in place for both.
    if (options.graine) reseau.Aleatoire().FixerGraine(*options.graine);
    engine::AppliquerDemo(reseau, options.nom, options.init);
    reseau.Demarrer();
    std::string probleme;
    // statut_execution turns the finished run into an exit status and, on failure, into the text
    // printed here.
    const int statut = statut_execution(reseau, probleme);
    if (statut != kExitOk) context.err << "kestrane-cli demo: " << probleme << '\n';
    return statut;
}

// Order of choice: a bad argument gives the usage error, and --list wins over any name (demo
// --list XOR only lists). A name runs that demonstration; with neither, the two built-in runs go
// in a fresh temporary folder.
int executer_demo(const std::vector<std::string>& args, CommandContext& context) {
    OptionsDemo options;
    std::string probleme;
    if (!lire_options(args, options, probleme)) return usage_error(context, commande_demo(), probleme);
    if (options.liste) return lister_demos(context);
    if (!options.nom.empty()) return executer_une_demo(options, context);
    const std::optional<std::uint64_t> graine = options.graine;

    // Declared before the files are written, so that its destructor deletes them on every return
    // below.
    DossierTemporaire dossier;
    if (!creer_dossier(dossier)) {
        context.err << "kestrane-cli demo: cannot create a temporary folder\n";
        return kExitFailure;
    }
    const auto copie = dossier.chemin / "copie.dat";
    const auto xor_dat = dossier.chemin / "xor.dat";
    // Each line holds two inputs, then the wanted output. In the first file the output copies the
    // first input; in the second it is their exclusive or.
    if (!ecrire(copie, "0 0 0\n0 1 0\n1 0 1\n1 1 1\n") || !ecrire(xor_dat, "0 0 0\n0 1 1\n1 0 1\n1 1 0\n")) {
        context.err << "kestrane-cli demo: cannot write the learning files in " << dossier.chemin.string() << '\n';
        return kExitFailure;
    }

    OptionsApprentissage premier;
    premier.fichier = copie.string();
    premier.couches = {2, 2, 1};
    premier.reglages = {"bReinitialiserPoids=1", "iNbSortiesSignif=1", "rTauxResultatMin=0", "rTauxErreurMax=1"};
    premier.graine = graine;
    premier.description = {"Démonstration : la sortie recopie la première entrée"};
    premier.afficher_parametres = true;

    OptionsApprentissage porte_xor;
    porte_xor.fichier = xor_dat.string();
    porte_xor.couches = {2, 2, 1};
    porte_xor.reglages = {"bReinitialiserPoids=1", "iNbSortiesSignif=1", "lNbIterations=3000",
                          "rToleranceErr=0.3",     "rTauxResultatMin=100", "rTauxErreurMax=0.25",
                          "iNbTentativesMax=5",    "sFormatSignal=0"};
    // The XOR run takes the next seed, so the two runs do not repeat one sequence. The largest
    // accepted seed, 9223372036854775807, plus one still fits an unsigned 64-bit value.
    porte_xor.graine = graine ? std::optional<std::uint64_t>(*graine + 1) : std::nullopt;
    // The empty first line sets the XOR run's description apart from the first run's output.
    porte_xor.description = {"", "Apprentissage d'une porte logique XOR"};
    porte_xor.afficher_parametres = true;

    // Runs in order and stops at the first failure: if the copy run fails, the XOR run never
    // starts, and the status is 1.
    for (const auto* options : {&premier, &porte_xor}) {
        std::string probleme;
        if (ExecuterApprentissage(*options, context, probleme) != kExitOk) {
            context.err << "kestrane-cli demo: " << probleme << '\n';
            return kExitFailure;
        }
    }
    return kExitOk;
}

// Built once on first call, by the registration below or by a usage error, and shared by both.
const Command& commande_demo() {
    static const Command commande{"demo",
                                  "list the fifteen network demonstrations, run one, or run two small built-in ones",
                                  "[--list] [NAME [--init] [--stock CODE]] [--seed N]", executer_demo};
    return commande;
}

const CommandRegistration enregistrement{commande_demo()};

}  // namespace
}  // namespace kestrane::cli
