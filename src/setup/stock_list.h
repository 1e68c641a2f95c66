#pragma once

// The stocks of an application folder as the command line lists them: each
// listed stock (the stock list "\gestn\dblistac.cgd", in French name order),
// then each quote file of "\ctns\" that the list does not name, with what its
// quotes cover and whether a network was trained for it. Reads only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quotes/store_result.h"

namespace kestrane::setup {

enum class EtatModele {
    Aucun,      // no weights file
    Entraine,   // a weights file whose files agree with each other and the quotes
    Endommage,  // a weights file whose files disagree: the next forecast makes them again
};

struct ActionRecensee {
    std::string code;
    std::string nom;                // empty for a quote file the stock list does not name
    std::string marche;             // market code; empty likewise
    std::int32_t premiere_amj = 0;  // first and last quote dates, yyyymmdd; 0 without quotes
    std::int32_t derniere_amj = 0;
    std::size_t jours = 0;
    EtatModele modele = EtatModele::Aucun;
    // Why the quote file could not be read (it names the file); empty when read.
    std::string erreur_cotations;
};

// Every stock, or those of one market when `code_marche` is given (quote files
// the stock list does not name belong to no market). Fails only when the stock
// list itself cannot be read; a quote file that cannot be read is reported in
// its row.
quotes::Resultat<std::vector<ActionRecensee>> recense_actions(const std::filesystem::path& dossier_application,
                                                              const std::optional<std::string>& code_marche);

}  // namespace kestrane::setup
