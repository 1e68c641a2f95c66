#pragma once

// Reads a command's arguments with CLI11, reporting a problem as the other
// commands do (the problem, then the command's usage line).

#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"

namespace CLI {
class App;
}

namespace kestrane::cli {

// nullopt when the arguments read; otherwise the exit status to return.
std::optional<int> lit_arguments(CLI::App& lecteur, const Command& commande, const std::vector<std::string>& args,
                                 CommandContext& context);

}  // namespace kestrane::cli
