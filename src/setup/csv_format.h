#pragma once

// How a CSV quote file is written: delimiter, decimal mark, date order and
// which column holds what. Detected from the file (csv_detection.h), shown to
// the user, and then used to read it (csv_quotes.h).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::setup {

// Files bigger than this, or with a line longer than that, are refused unread.
inline constexpr std::size_t kTailleMaxFichierCsv = 32u * 1024u * 1024u;
inline constexpr std::size_t kLongueurMaxLigneCsv = 4096;

// The order of a date's parts. Day-first and month-first dates take '/', '.'
// or '-' between parts and one or two digits for day and month.
enum class OrdreDate {
    AnneeMoisJour,       // 2003-01-15 (also 2003/01/15)
    JourMoisAnnee,       // 15/01/2003, 15.01.2003, 15-01-2003
    MoisJourAnnee,       // 01/15/2003
    AnneeMoisJourColle,  // 20030115
};

// What a column of the file holds.
enum class RoleColonne { Date, Ouverture, PlusHaut, PlusBas, Cloture, ClotureAjustee, Volume, Division, Ignoree };

struct FormatCsv {
    char separateur = ',';  // ',', ';' or '\t'
    char decimale = '.';    // '.' or ','
    OrdreDate ordre_date = OrdreDate::AnneeMoisJour;
    bool entete = true;              // the first non-empty line names the columns
    std::vector<RoleColonne> roles;  // one per field of a line
};

// The column of a role, if the file has one.
std::optional<std::size_t> colonne_du_role(const FormatCsv& format, RoleColonne role);

// A problem of the file, on a line counted from 1 as an editor counts them.
struct ProblemeCsv {
    std::size_t ligne = 0;  // 0 for the file as a whole
    std::string texte;      // French, for the user
};

// "ligne 12 : prix non numérique « abc »" (or the text alone for line 0).
std::string texte_probleme(const ProblemeCsv& probleme);

// Names for the user ("Date", "Ouverture", ..., "jj/mm/aaaa").
std::string nom_role(RoleColonne role);
std::string nom_ordre_date(OrdreDate ordre);

}  // namespace kestrane::setup
