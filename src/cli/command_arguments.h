#pragma once

// Every command reads its arguments with CLI11 through this reader, so that
// they all follow one set of rules: "--name value" or "--name=value", a
// repeated option keeps its last value, and a problem is reported the same
// way by all (the problem, then the command's usage line, exit status 2).

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace kestrane::cli {

class LecteurArguments : public CLI::App {
public:
    LecteurArguments();

    // nullopt when the arguments read; otherwise the problem and the usage
    // are on the error stream and the exit status is returned.
    std::optional<int> lit(const Command& commande, const std::vector<std::string>& args, CommandContext& context);

    // "--seed N": the seed of the random numbers, from 0 to 2^63 - 1.
    CLI::Option* ajoute_graine(std::optional<std::uint64_t>& graine);
};

// Refuses a value while the arguments are read (from an option's callback):
// `probleme` is reported as it is.
[[noreturn]] void refuse_argument(const std::string& probleme);

// A whole number from min to max, a "+" allowed in front.
bool lit_entier(std::string_view texte, std::int64_t min, std::int64_t max, std::int64_t& valeur);

}  // namespace kestrane::cli
