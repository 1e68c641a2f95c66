/*
 * Small helpers over the CSV format types: finding the column that carries a role, putting a
 * problem's line in front of its text for the user, and giving French display names for roles and
 * date orders.
 */
#include "setup/csv_format.h"

namespace kestrane::setup {

std::optional<std::size_t> colonne_du_role(const FormatCsv& format, RoleColonne role) {
    for (std::size_t i = 0; i < format.roles.size(); ++i) {
        // The first column with the role wins, so a later column given the same role is never
        // returned.
        if (format.roles[i] == role) return i;
    }
    return std::nullopt;
}

std::string texte_probleme(const ProblemeCsv& probleme) {
    if (probleme.ligne == 0) return probleme.texte;
    return "ligne " + std::to_string(probleme.ligne) + " : " + probleme.texte;
}

std::string nom_role(RoleColonne role) {
    switch (role) {
        case RoleColonne::Date: return "Date";
        case RoleColonne::Ouverture: return "Ouverture";
        case RoleColonne::PlusHaut: return "Plus haut";
        case RoleColonne::PlusBas: return "Plus bas";
        case RoleColonne::Cloture: return "Clôture";
        case RoleColonne::ClotureAjustee: return "Clôture ajustée";
        case RoleColonne::Volume: return "Volume";
        case RoleColonne::Division: return "Division";
        case RoleColonne::Ignoree: break;
    }
    return "(ignorée)";
}

std::string nom_ordre_date(OrdreDate ordre) {
    switch (ordre) {
        case OrdreDate::AnneeMoisJour: return "aaaa-mm-jj";
        case OrdreDate::JourMoisAnnee: return "jj/mm/aaaa";
        case OrdreDate::MoisJourAnnee: return "mm/jj/aaaa";
        case OrdreDate::AnneeMoisJourColle: return "aaaammjj";
    }
    return "";
}

}  // namespace kestrane::setup
