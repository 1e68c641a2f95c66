#pragma once

// A command of kestrane-cli: its name, its lines of help and its run. The
// commands are listed in command_table.cpp, one file each.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace kestrane::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What every command receives besides its own arguments.
struct CommandContext {
    std::filesystem::path dossier_application;
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    // The tool's own folder, where the build leaves the delivered files.
    std::filesystem::path dossier_programme;
};

struct Command {
    std::string name;
    // One line for the command list.
    std::string summary;
    // The argument synopsis printed after "kestrane-cli <name> ".
    std::string usage;
    // Receives the arguments after the command name; returns the exit status.
    std::function<int(const std::vector<std::string>& args, CommandContext& context)> run;
};

// "usage: kestrane-cli [--app-dir DIR] <name> <usage>".
std::string usage_line(const Command& command);

// Prints the problem and the command's usage to the error stream; returns the
// usage exit status so that a command can write `return usage_error(...)`.
int usage_error(CommandContext& context, const Command& command, const std::string& problem);

}  // namespace kestrane::cli
