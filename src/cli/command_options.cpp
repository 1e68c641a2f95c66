/*
 * Declares a command's shared options on the argument reader and checks their values once reading
 * is done. Each requested name becomes "--name", whose callback stores its value in
 * options.valeurs under that name. "period" alone collects every occurrence into options.periodes,
 * and "stock" is made required. verifie_options_commande checks only the values present, in the
 * order stock, from, to, method. It returns the first problem's text, or an empty string when all
 * pass.
 */
#include "cli/command_options.h"

#include "cli/command_arguments.h"
#include "forecast/forecast_method.h"
#include "quotes/stock_code.h"
#include "base/date_text.h"

namespace kestrane::cli {

void ajoute_options_commande(LecteurArguments& lecteur, OptionsCommande& options,
                             const std::vector<std::string>& noms) {
    for (const std::string& nom : noms) {
        if (nom == "period") {
            lecteur.add_option("--period", options.periodes)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            continue;
        }
        auto* option = lecteur.add_option_function<std::string>(
            "--" + nom, [&options, nom](const std::string& valeur) { options.valeurs[nom] = valeur; });
        if (nom == "stock") option->required();
    }
}

std::string verifie_options_commande(const OptionsCommande& options) {
    if (const auto action = options.valeurs.find("stock");
        action != options.valeurs.end() && !quotes::code_action_valide(action->second)) {
        return "\"" + action->second + "\" is not a stock code (letters, digits, - and _ only)";
    }
    for (const char* date : {"from", "to"}) {
        if (const auto valeur = options.valeurs.find(date);
            valeur != options.valeurs.end() && !base::Date_valide(valeur->second)) {
            return "--" + std::string(date) + " needs a date dd/mm/yyyy";
        }
    }
    if (const auto methode = options.valeurs.find("method");
        methode != options.valeurs.end() && !forecast::methode_de_nom(methode->second)) {
        return "--method is niveaux or variations";
    }
    return {};
}

}  // namespace kestrane::cli
