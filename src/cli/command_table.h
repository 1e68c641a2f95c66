#pragma once

// The table of the tool's commands.

#include <string_view>
#include <vector>

#include "cli/command.h"

namespace kestrane::cli {

// Every command, sorted by name.
const std::vector<Command>& commandes();

// The command of that name; nullptr when there is none.
const Command* trouve_commande(std::string_view nom);

}  // namespace kestrane::cli
