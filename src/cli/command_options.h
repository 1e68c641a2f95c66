#pragma once

// The "--name value" options shared by the commands that work on one stock.

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quotes/stock_code.h"
#include "ui/date_text.h"

namespace kestrane::cli {

// The options read, by name without the leading "--".
struct OptionsCommande {
    std::map<std::string, std::string> valeurs;
    std::vector<std::string> periodes;  // every value of "--period", in order
    bool oui = false;                   // the flag "--yes"
};

// Reads "--name value" and "--name=value" for the options in `noms`, the flag
// "--yes" when `accepte_oui`; "--period" takes every following argument up to
// the next option and may be repeated. A valid --stock is required, and
// --from and --to must be dates. False with the problem for an unknown option,
// a missing or refused value or a stray argument.
inline bool lit_options_commande(const std::vector<std::string>& args, const std::vector<std::string>& noms,
                                 bool accepte_oui, OptionsCommande& sortie, std::string& probleme) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (accepte_oui && a == "--yes") {
            sortie.oui = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            probleme = "unexpected argument \"" + a + "\"";
            return false;
        }
        std::string nom = a.substr(2);
        std::optional<std::string> valeur;
        if (const auto egal = nom.find('='); egal != std::string::npos) {
            valeur = nom.substr(egal + 1);
            nom.resize(egal);
        }
        if (std::find(noms.begin(), noms.end(), nom) == noms.end()) {
            probleme = "unknown option \"--" + nom + "\"";
            return false;
        }
        if (nom == "period") {
            const std::size_t avant = sortie.periodes.size();
            if (valeur) sortie.periodes.push_back(*valeur);
            while (!valeur && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) sortie.periodes.push_back(args[++i]);
            if (sortie.periodes.size() == avant) {
                probleme = "--period needs a value";
                return false;
            }
            continue;
        }
        if (!valeur) {
            if (i + 1 >= args.size()) {
                probleme = "--" + nom + " needs a value";
                return false;
            }
            valeur = args[++i];
        }
        sortie.valeurs[nom] = *valeur;
    }
    if (!sortie.valeurs.count("stock")) {
        probleme = "missing --stock CODE";
        return false;
    }
    if (!quotes::code_action_valide(sortie.valeurs["stock"])) {
        probleme = "\"" + sortie.valeurs["stock"] + "\" is not a stock code (letters, digits, - and _ only)";
        return false;
    }
    for (const char* date : {"from", "to"}) {
        if (sortie.valeurs.count(date) && !ui::Date_valide(sortie.valeurs[date])) {
            probleme = "--" + std::string(date) + " needs a date dd/mm/yyyy";
            return false;
        }
    }
    return true;
}

}  // namespace kestrane::cli
