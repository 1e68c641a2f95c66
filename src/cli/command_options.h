#pragma once

// The "--name value" options shared by the commands that work on one stock.

#include <map>
#include <string>
#include <vector>

namespace kestrane::cli {

class LecteurArguments;

// The options read, by name without the leading "--".
struct OptionsCommande {
    std::map<std::string, std::string> valeurs;
    std::vector<std::string> periodes;  // every value of "--period", in order
};

// Adds "--NAME VALUE" for each name, its value kept in `options` when given;
// "--period" takes every following value up to the next option and may be
// repeated. "--stock", when named, is required.
void ajoute_options_commande(LecteurArguments& lecteur, OptionsCommande& options, const std::vector<std::string>& noms);

// The problem with the values read: --stock must be a stock code, --from and
// --to dates, --method a method's name. Empty when they are usable.
std::string verifie_options_commande(const OptionsCommande& options);

}  // namespace kestrane::cli
