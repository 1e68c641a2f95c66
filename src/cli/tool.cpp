/*
 * Runs the command-line tool. lance_outil reads the global options that come before the command
 * name, finds the command and answers a command's --help without touching any folder. It then
 * resolves the application folder, clears stale temporary files in it and runs the command with a
 * context of that folder and the streams, turning any escaped exception into a failure status.
 * dossier_executable finds the folder of the running program.
 */
#include "cli/tool.h"

#include <chrono>
#include <exception>
#include <new>
#include <optional>
#include <ostream>
#include <system_error>

#include "cli/command.h"
#include "cli/command_table.h"
#include "setup/app_folder.h"
#include "base/atomic_write.h"
#include "base/version.h"

namespace kestrane::cli {

namespace {

void affiche_commandes(std::ostream& os) {
    os << "usage: kestrane-cli [--app-dir DIR] COMMAND [ARGUMENTS...]\n\ncommands:\n";
    for (const Command& command : commandes()) {
        os << "  " << command.name;
        if (!command.summary.empty()) {
            // Names are padded to 12 columns so summaries line up: "new" gets 9 spaces, and a name
            // of 12 or more characters gets one.
            os << std::string(command.name.size() < 12 ? 12 - command.name.size() : 1, ' ') << command.summary;
        }
        os << '\n';
    }
}

// Why no application folder can be used, for the error stream.
std::string texte_refus(setup::RefusDossier refus, const std::filesystem::path& programme) {
    using setup::RefusDossier;
    const std::string variable = setup::kVariableDossierApplication;
    switch (refus) {
        case RefusDossier::OptionVide: return "--app-dir is empty: give the data folder";
        case RefusDossier::VariableVide: return variable + " is set but empty: give the data folder or unset it";
        case RefusDossier::DossierDuProgramme:
            return "the data folder cannot be the program's own folder " + programme.string() +
                   " (its delivered files would be moved out of it): give another one";
        case RefusDossier::Inconnu: break;
    }
    // Inconnu, and any value outside the listed cases, end here.
    return "no application folder: give --app-dir DIR or set " + variable + " (HOME is not set)";
}

}  // namespace

std::filesystem::path dossier_executable(const char* argv0) {
    std::error_code ec;
    // On Linux /proc/self/exe links to the running binary; failing that, argv0 (or "." when null)
    // is made absolute against the current directory.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    return self.parent_path();
}

int lance_outil(const std::vector<std::string>& args, const std::filesystem::path& dossier_programme, std::ostream& out,
                std::ostream& err, std::istream& in) {
    std::optional<std::string> option_dossier;
    std::size_t i = 0;
    // Global options are consumed up to the first other argument, which is taken as the command
    // name; a repeated --app-dir keeps the last value.
    for (; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a == "--app-dir") {
            if (i + 1 >= args.size()) {
                err << "kestrane-cli: --app-dir needs a folder\n";
                affiche_commandes(err);
                return kExitUsage;
            }
            option_dossier = args[++i];
        } else if (a.rfind("--app-dir=", 0) == 0) {
            // 10 is the length of "--app-dir=", so "--app-dir=/data" gives "/data".
            option_dossier = a.substr(10);
        } else if (a == "--help" || a == "-h") {
            affiche_commandes(out);
            return kExitOk;
        } else if (a == "--version") {
            out << "kestrane-cli " << base::kVersion << '\n';
            return kExitOk;
        } else {
            break;
        }
    }
    // When no command follows the options, the command list goes to the error stream with a usage
    // status.
    if (i >= args.size()) {
        affiche_commandes(err);
        return kExitUsage;
    }

    const Command* command = trouve_commande(args[i]);
    if (!command) {
        err << "kestrane-cli: unknown command \"" << args[i] << "\"\n";
        affiche_commandes(err);
        return kExitUsage;
    }
    const std::vector<std::string> command_args(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    // Any --help among the command's arguments wins, even one given as an option's value, and the
    // command is not run.
    for (const auto& a : command_args) {
        if (a == "--help" || a == "-h") {
            out << usage_line(*command) << "\n\n" << command->summary << '\n';
            return kExitOk;
        }
    }
    // The folder is resolved only after the help checks, so help still works when no folder can be
    // chosen.
    const auto choix = setup::dossier_application(option_dossier, dossier_programme);
    if (choix.refus) {
        err << "kestrane-cli: " << texte_refus(*choix.refus, dossier_programme) << '\n';
        return kExitUsage;
    }
    CommandContext context{choix.dossier, out, err, in, dossier_programme};
    try {
        // Writes cut short by a crash or a kill left their temporary files;
        // an hour spares those of another run still writing.
        base::supprime_temporaires_abandonnes(choix.dossier,
                                              std::filesystem::file_time_type::clock::now() - std::chrono::hours{1});
        return command->run(command_args, context);
    } catch (const std::bad_alloc&) {
        err << "kestrane-cli: out of memory, " << command->name << " abandoned\n";
        return kExitFailure;
    } catch (const std::exception& erreur) {
        // A last resort: a failure never ends the tool without a word.
        err << "kestrane-cli " << command->name << ": " << erreur.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace kestrane::cli
