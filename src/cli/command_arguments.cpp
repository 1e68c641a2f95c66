#include "cli/command_arguments.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace kestrane::cli {

namespace {

// CLI11's problems in the tool's words where they name a missing argument;
// the others as CLI11 words them.
std::string texte_probleme(const CLI::ParseError& erreur) {
    const std::string texte = erreur.what();
    const auto finit_par = [&](std::string_view fin) {
        return texte.size() > fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
    };
    if (dynamic_cast<const CLI::RequiredError*>(&erreur) && finit_par(" is required")) {
        return "missing " + texte.substr(0, texte.size() - std::string_view(" is required").size());
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&erreur) && finit_par(" missing")) {
        if (const auto deux_points = texte.find(": "); deux_points != std::string::npos) {
            return texte.substr(0, deux_points) + " needs a value";
        }
    }
    return texte;
}

// What CLI11 left over: an option no command knows, or a word it does not take.
std::string texte_reste(const std::string& reste) {
    if (reste.size() > 1 && reste[0] == '-') return "unknown option \"" + reste.substr(0, reste.find('=')) + "\"";
    return "unexpected argument \"" + reste + "\"";
}

}  // namespace

LecteurArguments::LecteurArguments() {
    // "--help" is answered before a command runs (tool.cpp).
    set_help_flag();
    allow_windows_style_options(false);
    // Left over arguments are reported in the tool's own words (see lit).
    allow_extras();
    option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::optional<int> LecteurArguments::lit(const Command& commande, const std::vector<std::string>& args,
                                         CommandContext& context) {
    // CLI11 reads a vector of arguments from its end.
    std::vector<std::string> a_l_envers(args.rbegin(), args.rend());
    std::string probleme;
    try {
        parse(a_l_envers);
    } catch (const CLI::ParseError& erreur) {
        probleme = texte_probleme(erreur);
    }
    // An argument the command does not know comes first: the other problems
    // may only follow from it (a required word taken for an option).
    if (const auto restes = remaining(); !restes.empty()) probleme = texte_reste(restes.front());
    if (!probleme.empty()) return usage_error(context, commande, probleme);
    return std::nullopt;
}

CLI::Option* LecteurArguments::ajoute_graine(std::optional<std::uint64_t>& graine) {
    return add_option_function<std::string>("--seed", [&graine](const std::string& texte) {
        std::int64_t valeur = 0;
        if (!lit_entier(texte, 0, std::numeric_limits<std::int64_t>::max(), valeur)) {
            refuse_argument("--seed needs a whole number from 0 to " +
                            std::to_string(std::numeric_limits<std::int64_t>::max()) + ", got \"" + texte + "\"");
        }
        graine = static_cast<std::uint64_t>(valeur);
    });
}

void refuse_argument(const std::string& probleme) { throw CLI::ValidationError(probleme); }

bool lit_entier(std::string_view texte, std::int64_t min, std::int64_t max, std::int64_t& valeur) {
    if (!texte.empty() && texte.front() == '+') texte.remove_prefix(1);
    const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return ec == std::errc{} && fin == texte.data() + texte.size() && !texte.empty() && valeur >= min && valeur <= max;
}

}  // namespace kestrane::cli
