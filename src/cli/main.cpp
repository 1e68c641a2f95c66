// kestrane-cli: runs the program's jobs from a terminal.
//   kestrane-cli [--app-dir DIR] COMMAND [ARGUMENTS...]
//   kestrane-cli COMMAND --help, kestrane-cli --version
// The application folder is --app-dir, else KESTRANE_APP_DIR, else the
// per-user data folder (see setup/app_folder.h).

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_registry.h"
#include "setup/app_folder.h"
#include "ui/atomic_write.h"

namespace {

using kestrane::cli::CommandRegistry;

// The folder of the executable, where the distribution build puts the
// delivered files.
std::filesystem::path executable_folder(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    return self.parent_path();
}

void print_usage(std::ostream& os) {
    os << "usage: kestrane-cli [--app-dir DIR] COMMAND [ARGUMENTS...]\n\ncommands:\n";
    for (const auto* command : CommandRegistry::instance().all()) {
        os << "  " << command->name;
        if (!command->summary.empty()) os << std::string(command->name.size() < 12 ? 12 - command->name.size() : 1, ' ') << command->summary;
        os << '\n';
    }
}

// Why no application folder can be used, for the error stream.
std::string texte_refus(kestrane::setup::RefusDossier refus, const std::filesystem::path& programme) {
    using kestrane::setup::RefusDossier;
    const std::string variable = kestrane::setup::kVariableDossierApplication;
    switch (refus) {
        case RefusDossier::OptionVide: return "--app-dir is empty: give the data folder";
        case RefusDossier::VariableVide: return variable + " is set but empty: give the data folder or unset it";
        case RefusDossier::DossierDuProgramme:
            return "the data folder cannot be the program's own folder " + programme.string() +
                   " (its delivered files would be moved out of it): give another one";
        case RefusDossier::Inconnu: break;
    }
    return "no application folder: give --app-dir DIR or set " + variable + " (HOME is not set)";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::filesystem::path program_dir = executable_folder(argc > 0 ? argv[0] : nullptr);
    std::optional<std::string> app_dir_option;

    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a == "--app-dir") {
            if (i + 1 >= args.size()) {
                std::cerr << "kestrane-cli: --app-dir needs a folder\n";
                print_usage(std::cerr);
                return kestrane::cli::kExitUsage;
            }
            app_dir_option = args[++i];
        } else if (a.rfind("--app-dir=", 0) == 0) {
            app_dir_option = a.substr(10);
        } else if (a == "--help" || a == "-h") {
            print_usage(std::cout);
            return kestrane::cli::kExitOk;
        } else if (a == "--version") {
            std::cout << "kestrane-cli " << KESTRANE_VERSION << '\n';
            return kestrane::cli::kExitOk;
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        print_usage(std::cerr);
        return kestrane::cli::kExitUsage;
    }

    const auto* command = CommandRegistry::instance().find(args[i]);
    if (!command) {
        std::cerr << "kestrane-cli: unknown command \"" << args[i] << "\"\n";
        print_usage(std::cerr);
        return kestrane::cli::kExitUsage;
    }
    std::vector<std::string> command_args(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    for (const auto& a : command_args) {
        if (a == "--help" || a == "-h") {
            std::cout << kestrane::cli::usage_line(*command) << "\n\n" << command->summary << '\n';
            return kestrane::cli::kExitOk;
        }
    }
    const auto choix = kestrane::setup::dossier_application(app_dir_option, program_dir);
    if (choix.refus) {
        std::cerr << "kestrane-cli: " << texte_refus(*choix.refus, program_dir) << '\n';
        return kestrane::cli::kExitUsage;
    }
    kestrane::cli::CommandContext context{choix.dossier, std::cout, std::cerr, std::cin, program_dir};
    try {
        // Writes cut short by a crash or a kill left their temporary files;
        // an hour spares those of another run still writing.
        kestrane::ui::supprime_temporaires_abandonnes(
            choix.dossier, std::filesystem::file_time_type::clock::now() - std::chrono::hours{1});
        return command->run(command_args, context);
    } catch (const std::bad_alloc&) {
        std::cerr << "kestrane-cli: out of memory, " << command->name << " abandoned\n";
        return kestrane::cli::kExitFailure;
    } catch (const std::exception& erreur) {
        // A last resort: a failure never ends the tool without a word.
        std::cerr << "kestrane-cli " << command->name << ": " << erreur.what() << '\n';
        return kestrane::cli::kExitFailure;
    }
}
