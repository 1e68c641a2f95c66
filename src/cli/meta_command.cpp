// kestrane-cli meta [--reset] [--seed N] [--max-trials N] [--file PATH]: the
// settings search on the laboratory's set-up, its lines printed as they come.
// Ctrl-C stops it at its next line, with its files whole; a second Ctrl-C
// ends the program at once (every file change is atomic, so they stay whole
// too).

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/console_message_service.h"
#include "cli/console_report_list.h"
#include "cli/interruption.h"
#include "engine/meta_host.h"
#include "engine/meta_perceptron.h"
#include "engine/perceptron.h"

namespace kestrane::cli {
namespace {

// Between two lines of the search: a Ctrl-C becomes the networks' stop.
class PompeInterruption : public ui::EventPump {
public:
    // The pump holds a reference to the optional. It stays empty until just before the search, so
    // yield does nothing before or after the search.
    PompeInterruption(const std::optional<InterruptionDemandee>& interruption, engine::ClsPerceptronMC& rn,
                      engine::ClsPerceptronMC& rnMeta)
        : interruption_(interruption), rn_(rn), rnMeta_(rnMeta) {}
    void yield() override {
        if (!interruption_ || !interruption_->demandee()) return;
        // Both networks are told to stop, and each yield repeats this for as long as the Ctrl-C
        // flag is set.
        rn_.bStop(true);
        rnMeta_.bStop(true);
    }

private:
    const std::optional<InterruptionDemandee>& interruption_;
    engine::ClsPerceptronMC& rn_;
    engine::ClsPerceptronMC& rnMeta_;
};

struct OptionsMeta {
    bool reinitialiser = false;
    std::optional<std::uint64_t> graine;
    // Without --max-trials the value stays 0, and 0 is what lNbEssaisMax receives.
    std::int32_t essais_max = 0;
    std::optional<std::filesystem::path> fichier;
};

int executer_meta(const OptionsMeta& options, CommandContext& context) {
    // --file uses the given learning file's host, and otherwise the laboratory's host on the
    // application folder.
    const engine::THoteRecherche hote = options.fichier ? engine::HoteRechercheFichier(*options.fichier)
                                                        : engine::HoteRechercheLabo(context.dossier_application);
    std::error_code ec;
    // The error_code form keeps a filesystem error from throwing, and it reports a missing file
    // the same way as a path that is not a file.
    if (!std::filesystem::is_regular_file(hote.fichier_apprentissage, ec)) {
        context.err << "kestrane-cli meta: no learning file " << hote.fichier_apprentissage.string()
                    << " (give one with --file)\n";
        return kExitFailure;
    }

    engine::ClsPerceptronMC rn, rnMeta;
    engine::ClsMetaPerceptron meta;
    // errno is cleared so that a failure without its own errno is reported as EIO.
    errno = 0;
    if (!engine::ConfigurerRecherche(hote, meta, rn, rnMeta)) {
        const std::error_code cause(errno == 0 ? EIO : errno, std::generic_category());
        context.err << "kestrane-cli meta: cannot write " << hote.chemin_recherche.string()
                    << "0.dat: " << cause.message() << '\n';
        return kExitFailure;
    }
    // Messages and questions go through the error and input streams, while the search's lines go
    // to standard output.
    ConsoleMessageService messages(context.err, context.in);
    ConsoleReportList liste(context.out);
    // Ctrl-C is the search's stop while it runs only.
    std::optional<InterruptionDemandee> interruption;
    PompeInterruption pompe(interruption, rn, rnMeta);
    // Both networks share one message service and one pump, so a single Ctrl-C stops both.
    for (engine::ClsPerceptronMC* p : {&rn, &rnMeta}) {
        p->ServiceMessages(&messages);
        p->PompeEvenements(&pompe);
    }
    meta.ControleAffichage(&liste);
    // The three generators get seed, seed+1 and seed+2, so seed 7 gives 7, 8 and 9. The unsigned
    // sums wrap around at the top of the range.
    if (options.graine) {
        meta.Aleatoire().FixerGraine(*options.graine);
        rn.Aleatoire().FixerGraine(*options.graine + 1);
        rnMeta.Aleatoire().FixerGraine(*options.graine + 2);
    }
    meta.lNbEssaisMax(options.essais_max);
    rnMeta.bReinitialiserPoids(options.reinitialiser);

    context.out << "Recherche : " << hote.chemin_recherche.string() << ".*  sur " << hote.fichier_apprentissage.string()
                << '\n';
    // The handler is installed just before the search and removed just after it, so Ctrl-C keeps
    // its default action everywhere else.
    interruption.emplace();
    const bool lancee = meta.DemoMetaRN();
    // The flag is read while the object still exists, because reset destroys it.
    const bool interrompue = interruption->demandee();
    interruption.reset();
    // A search that never started is reported as a failure, whether or not a Ctrl-C came.
    if (!lancee) {
        context.err << "kestrane-cli meta: search not started on " << hote.fichier_apprentissage.string() << '\n';
        return kExitFailure;
    }
    if (interrompue)
        context.out << "Interruption de l'utilisateur\n";
    else if (meta.bLimiteAtteinte())
        context.out << "Nombre maximal d'essais atteint : " << options.essais_max << '\n';
    // The parameters are printed after an interruption or a reached limit as well.
    meta.AfficherPrm();
    // The search goes on past a failed write; its results are then incomplete.
    const std::int32_t echecs = meta.lNbEchecsEcriture() + rn.lNbEchecsEcriture() + rnMeta.lNbEchecsEcriture();
    if (echecs > 0) {
        context.err << "kestrane-cli meta: " << echecs << (echecs == 1 ? " write" : " writes")
                    << " of the search files in " << hote.chemin_recherche.parent_path().string()
                    << " failed (see the messages above)\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

// The command's name, help and the reading of its arguments. The work itself is left to
// executer_meta.
Command CommandeMeta() {
    Command commande;
    commande.name = "meta";
    commande.summary = "search the forecasting network's settings with the meta network";
    commande.usage = "[--reset] [--seed N] [--max-trials N] [--file PATH]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsMeta options;
        LecteurArguments lecteur;
        lecteur.add_flag("--reset", options.reinitialiser);
        lecteur.ajoute_graine(options.graine);
        lecteur.add_option_function<std::string>("--max-trials", [&options](const std::string& texte) {
            std::int64_t essais = 0;
            // The count must be from 1 to the int32 maximum, so the cast below cannot overflow.
            // Other text is refused through refuse_argument.
            if (!lit_entier(texte, 1, std::numeric_limits<std::int32_t>::max(), essais)) {
                refuse_argument("--max-trials needs a count from 1, got \"" + texte + "\"");
            }
            options.essais_max = static_cast<std::int32_t>(essais);
        });
        lecteur.add_option_function<std::string>("--file",
                                                 [&options](const std::string& chemin) { options.fichier = chemin; });
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        return executer_meta(options, context);
    };
    return commande;
}

}  // namespace kestrane::cli
