/*
 * Builds a command's usage line and reports usage problems. A non-empty problem is printed after
 * the command's name, then the usage line, both on the error stream. The usage exit status is
 * returned.
 */
#include "cli/command.h"

#include <ostream>

namespace kestrane::cli {

std::string usage_line(const Command& command) {
    return "usage: kestrane-cli [--app-dir DIR] " + command.name +
           (command.usage.empty() ? std::string() : " " + command.usage);
}

int usage_error(CommandContext& context, const Command& command, const std::string& problem) {
    if (!problem.empty()) context.err << "kestrane-cli " << command.name << ": " << problem << '\n';
    context.err << usage_line(command) << '\n';
    return kExitUsage;
}

}  // namespace kestrane::cli
