// kestrane-cli meta [--reset] [--seed N] [--max-trials N] [--file PATH]: the
// settings search on the laboratory's set-up, its lines printed as they come.
// Ctrl-C stops it at its next line, with its files whole; a second Ctrl-C
// ends the program at once (every file change is atomic, so they stay whole
// too).

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_registry.h"
#include "cli/console_message_service.h"
#include "cli/console_report_list.h"
#include "cli/perceptron_settings.h"
#include "cli/train_command.h"
#include "engine/meta_host.h"
#include "engine/meta_perceptron.h"
#include "engine/perceptron.h"

namespace kestrane::cli {
namespace {

// Declared ahead because executer_meta needs the command for its usage errors.
const Command& commande_meta();

// Written by the signal handler and read by the pump; a volatile sig_atomic_t is the type a
// handler may portably write. It is reset to 0 before each search.
volatile std::sig_atomic_t interruption = 0;

// C linkage for use as a signal handler. Restoring the default action here is what lets a second
// Ctrl-C end the program at once.
extern "C" void sur_interruption(int) {
    interruption = 1;
    std::signal(SIGINT, SIG_DFL);
}

// Between two lines of the search: a Ctrl-C becomes the networks' stop.
class PompeInterruption : public ui::EventPump {
public:
    // Keeps references, so both networks must outlive the pump, as they do in executer_meta, where
    // they are declared first.
    PompeInterruption(engine::ClsPerceptronMC& rn, engine::ClsPerceptronMC& rnMeta) : rn_(rn), rnMeta_(rnMeta) {}
    // Called between lines of the search. The flag is never cleared here, so once it is set, every
    // later call asks both networks again to stop.
    void yield() override {
        if (interruption == 0) return;
        rn_.bStop(true);
        rnMeta_.bStop(true);
    }

private:
    engine::ClsPerceptronMC& rn_;
    engine::ClsPerceptronMC& rnMeta_;
};

struct OptionsMeta {
    bool reinitialiser = false;
    std::optional<std::uint64_t> graine;
    // Stays 0 unless --max-trials is given, which accepts only 1 and up; it is passed to
    // lNbEssaisMax as it is.
    std::int32_t essais_max = 0;
    std::optional<std::filesystem::path> fichier;
};

// Takes no positional word: anything other than --reset or one of the three valued options ends
// the reading with a problem.
bool lire_options(const std::vector<std::string>& args, OptionsMeta& options, std::string& probleme) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--reset") {
            options.reinitialiser = true;
            continue;
        }
        std::string valeur;
        bool trouvee = false;
        std::int64_t v = 0;
        if (!detail::valeur_option(args, i, "--seed", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            if (!detail::lire_entier(valeur, 0, std::numeric_limits<std::int64_t>::max(), v)) {
                probleme = "--seed needs a whole number, got \"" + valeur + "\"";
                return false;
            }
            options.graine = static_cast<std::uint64_t>(v);
            continue;
        }
        if (!detail::valeur_option(args, i, "--max-trials", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            // Bounded to the 32-bit range, so the cast below is exact.
            if (!detail::lire_entier(valeur, 1, std::numeric_limits<std::int32_t>::max(), v)) {
                probleme = "--max-trials needs a count from 1, got \"" + valeur + "\"";
                return false;
            }
            options.essais_max = static_cast<std::int32_t>(v);
            continue;
        }
        if (!detail::valeur_option(args, i, "--file", valeur, probleme, trouvee)) return false;
        if (trouvee) {
            options.fichier = valeur;
            continue;
        }
        probleme = "unexpected argument \"" + args[i] + "\"";
        return false;
    }
    return true;
}

int executer_meta(const std::vector<std::string>& args, CommandContext& context) {
    OptionsMeta options;
    std::string probleme;
    if (!lire_options(args, options, probleme)) return usage_error(context, commande_meta(), probleme);

    // --file replaces only the learning file; the search path stays the host's. A missing file or
    // a folder is caught here, before any network is built, with status 1.
    engine::THoteRecherche hote = engine::HoteRechercheLabo(context.dossier_application);
    if (options.fichier) hote.fichier_apprentissage = *options.fichier;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(hote.fichier_apprentissage, ec)) {
        context.err << "kestrane-cli meta: no learning file " << hote.fichier_apprentissage.string()
                    << " (give one with --file)\n";
        return kExitFailure;
    }

    engine::ClsPerceptronMC rn, rnMeta;
    engine::ClsMetaPerceptron meta;
    // Cleared so that a failure which sets no errno is reported as EIO rather than as an older
    // error.
    errno = 0;
    if (!engine::ConfigurerRecherche(hote, meta, rn, rnMeta)) {
        const std::error_code cause(errno == 0 ? EIO : errno, std::generic_category());
        context.err << "kestrane-cli meta: cannot write " << hote.chemin_recherche.string() << "0.dat: "
                    << cause.message() << '\n';
        return kExitFailure;
    }
    ConsoleMessageService messages(context.err, context.in);
    ConsoleReportList liste(context.out);
    PompeInterruption pompe(rn, rnMeta);
    // Both networks share one message service and the pump that turns Ctrl-C into their stop.
    for (engine::ClsPerceptronMC* p : {&rn, &rnMeta}) {
        p->ServiceMessages(&messages);
        p->PompeEvenements(&pompe);
    }
    meta.ControleAffichage(&liste);
    // Three seeds come from one: --seed 5 gives 5, 6 and 7. The largest accepted seed plus 2 still
    // fits 64 unsigned bits.
    if (options.graine) {
        meta.Aleatoire().FixerGraine(*options.graine);
        rn.Aleatoire().FixerGraine(*options.graine + 1);
        rnMeta.Aleatoire().FixerGraine(*options.graine + 2);
    }
    meta.lNbEssaisMax(options.essais_max);
    rnMeta.bReinitialiserPoids(options.reinitialiser);

    context.out << "Recherche : " << hote.chemin_recherche.string() << ".*  sur "
                << hote.fichier_apprentissage.string() << '\n';
    interruption = 0;
    // The handler is in place only during the search. If installing it failed (SIG_ERR), the
    // default action is restored afterwards.
    const auto ancien = std::signal(SIGINT, sur_interruption);
    const bool lancee = meta.DemoMetaRN();
    std::signal(SIGINT, ancien == SIG_ERR ? SIG_DFL : ancien);
    // A false result from DemoMetaRN ends the command with status 1 and no report.
    if (!lancee) return kExitFailure;
    // An interruption is named before a reached limit, so at most one of the two lines is printed.
    if (interruption != 0) context.out << "Interruption de l'utilisateur\n";
    else if (meta.bLimiteAtteinte()) context.out << "Nombre maximal d'essais atteint : " << options.essais_max << '\n';
    meta.AfficherPrm();
    // The search goes on past a failed write; its results are then incomplete.
    const std::int32_t echecs = meta.lNbEchecsEcriture() + rn.lNbEchecsEcriture() + rnMeta.lNbEchecsEcriture();
    if (echecs > 0) {
        context.err << "kestrane-cli meta: " << echecs << (echecs == 1 ? " write" : " writes") << " of the search files in "
                    << hote.chemin_recherche.parent_path().string() << " failed (see the messages above)\n";
        return kExitFailure;
    }
    return kExitOk;
}

// Built once on first call and shared by the registration and the usage errors.
const Command& commande_meta() {
    static const Command commande{"meta", "search the forecasting network's settings with the meta network",
                                  "[--reset] [--seed N] [--max-trials N] [--file PATH]", executer_meta};
    return commande;
}

const CommandRegistration enregistrement{commande_meta()};

}  // namespace
}  // namespace kestrane::cli
