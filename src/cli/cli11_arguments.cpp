/*
 * Runs a CLI11 reader over one command's arguments, with the help flag removed and Windows-style
 * options refused. The arguments are reversed first, because CLI11 reads its vector from the end.
 * Any parse error becomes the command's usage error.
 */
#include "cli/cli11_arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace kestrane::cli {

std::optional<int> lit_arguments(CLI::App& lecteur, const Command& commande, const std::vector<std::string>& args,
                                 CommandContext& context) {
    // "--help" is answered before a command runs (main.cpp).
    lecteur.set_help_flag();
    lecteur.allow_windows_style_options(false);
    std::vector<std::string> a_l_envers(args.rbegin(), args.rend());
    try {
        lecteur.parse(a_l_envers);
    } catch (const CLI::ParseError& erreur) {
        return usage_error(context, commande, erreur.what());
    }
    return std::nullopt;
}

}  // namespace kestrane::cli
