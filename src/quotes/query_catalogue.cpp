/*
 * Holds the SQL text of every fixed query and builds the record queries whose table and column
 * names come from the database schema. Names are wrapped as quoted identifiers. Each builder
 * numbers its parameters ?1, ?2 and so on, in the order the caller must bind its values. For the
 * fixed queries, the placeholder count must stay in step with nombre_parametres.
 */
#include "quotes/query_catalogue.h"

namespace kestrane::quotes {

namespace {

// Wraps a schema name in double quotes and doubles any double quote inside it, so a name such as
// a"b becomes "a""b" and cannot close the identifier early.
std::string identifiant(const IdentifiantSchema& nom) {
    std::string sortie = "\"";
    for (char c : nom.nom()) {
        if (c == '"') sortie += '"';
        sortie += c;
    }
    return sortie + "\"";
}

}  // namespace

// The FRANCAIS and FRANCAIS_EGAL collations named here exist only on a connection where
// enregistre_collation_francaise has run; SQLite rejects the statement otherwise.
std::string_view texte_requete(Requete requete) {
    switch (requete) {
        case Requete::CotationsPeriode:
            // Newest first; the readers reverse the rows when the caller asks for ascending order.
            return "SELECT * FROM cotations WHERE DateAMJ BETWEEN ?1 AND ?2 ORDER BY [DateAMJ] DESC";
        case Requete::CotationsParDate: return "SELECT * FROM cotations ORDER BY [DateAMJ]";
        case Requete::CotationAjout:
            return "INSERT INTO Cotations (DateAMJ,PremierCours,PlusHaut,PlusBas,dernierCours,Volume,DateJMA,Division) "
                   "VALUES (?1,?2,?3,?4,?5,?6,?7,?8)";
        case Requete::ActionsDuMarche:
            return "SELECT * FROM ListesActions WHERE [CodeMarche]= ?1 ORDER BY [NomAction] COLLATE FRANCAIS";
        case Requete::ToutesActions:
            return "SELECT * FROM ListesActions ORDER BY [NomAction] COLLATE FRANCAIS, [CodeSicoVam]";
        case Requete::NomsActionsDuMarche:
            return "SELECT * FROM ListesActions WHERE [CodeMarche] = ?1 ORDER BY [NomAction] COLLATE FRANCAIS";
        case Requete::ActionsDuSecteur:
            // GROUP BY keeps one row per code and name pair, so a pair present in several rows of
            // the sector appears once.
            return "SELECT CodeSicoVam,NomAction FROM ListesActions WHERE [Secteur]= ?1 COLLATE FRANCAIS_EGAL "
                   "GROUP BY [CodeSicoVam],[NomAction] ORDER BY [NomAction] COLLATE FRANCAIS";
        case Requete::ActionParNom:
            return "SELECT * FROM ListesActions WHERE [NomAction]= ?1 COLLATE FRANCAIS_EGAL ORDER BY [NomAction] "
                   "COLLATE FRANCAIS";
        case Requete::CodeDeLAction: return "SELECT * FROM ListesActions WHERE [NomAction] = ?1 COLLATE FRANCAIS_EGAL";
        case Requete::ActionsDeLaSelection:
            return "SELECT * FROM Listeselection WHERE [Nom]= ?1 COLLATE FRANCAIS_EGAL ORDER BY [NomAction] COLLATE "
                   "FRANCAIS";
        case Requete::ActionsSelectionnees: return "SELECT * FROM Listeselection ORDER BY [NomAction] COLLATE FRANCAIS";
        case Requete::Selections: return "SELECT * FROM selection ORDER BY [nom] COLLATE FRANCAIS";
        case Requete::Marches: return "SELECT * FROM TypeMarche ORDER BY [nom] COLLATE FRANCAIS";
        case Requete::CodeDuMarche: return "SELECT * FROM TypeMarche WHERE [Nom] = ?1 COLLATE FRANCAIS_EGAL";
        case Requete::Secteurs: return "SELECT * FROM TypeSecteur ORDER BY [nom] COLLATE FRANCAIS";
        case Requete::Monnaies: return "SELECT * FROM Monnaie ORDER BY [Nom] COLLATE FRANCAIS";
        case Requete::MonnaieParNom: return "SELECT * FROM Monnaie WHERE [Nom] = ?1 COLLATE FRANCAIS_EGAL";
        case Requete::ParametresAffichage: return "SELECT * FROM Parametres WHERE [Nom]= 'PARAMETRES'";
        case Requete::CotationSuppressionParDate: return "DELETE FROM cotations WHERE [DateAMJ] = ?1";
        case Requete::ListeTables: return "SELECT name FROM sqlite_master WHERE type = 'table'";
        case Requete::ColonnesTable: return "SELECT name, type FROM pragma_table_info(?1)";
        // The three schema-dependent queries have no fixed text; they fall through to the empty
        // view returned after the switch.
        case Requete::FicheExiste:
        case Requete::FicheMiseAJour:
        case Requete::FicheSuppression: break;
    }
    return {};
}

// Must match the highest ?N of texte_requete for each fixed query; every query not listed,
// including the schema-built ones, reports 0.
int nombre_parametres(Requete requete) {
    switch (requete) {
        case Requete::CotationsPeriode: return 2;
        case Requete::CotationAjout: return 8;
        case Requete::ActionsDuMarche:
        case Requete::NomsActionsDuMarche:
        case Requete::ActionsDuSecteur:
        case Requete::ActionParNom:
        case Requete::CodeDeLAction:
        case Requete::ActionsDeLaSelection:
        case Requete::CodeDuMarche:
        case Requete::MonnaieParNom:
        case Requete::CotationSuppressionParDate:
        case Requete::ColonnesTable: return 1;
        default: return 0;
    }
}

std::string texte_fiche_existe(const IdentifiantSchema& table, const IdentifiantSchema& cle) {
    return "SELECT * FROM " + identifiant(table) + " WHERE " + identifiant(cle) + " = ?1";
}

std::string texte_fiche_mise_a_jour(const IdentifiantSchema& table, std::span<const IdentifiantSchema> colonnes,
                                    const IdentifiantSchema& cle) {
    // Example: columns A and B with key K give UPDATE "T" SET "A" = ?1, "B" = ?2 WHERE "K" = ?3,
    // so the key value is bound last.
    std::string sql = "UPDATE " + identifiant(table) + " SET ";
    int numero = 1;
    for (const auto& colonne : colonnes) {
        if (numero > 1) sql += ", ";
        sql += identifiant(colonne) + " = ?" + std::to_string(numero++);
    }
    return sql + " WHERE " + identifiant(cle) + " = ?" + std::to_string(numero);
}

std::string texte_fiche_suppression(const IdentifiantSchema& table, const IdentifiantSchema& cle) {
    return "DELETE FROM " + identifiant(table) + " WHERE " + identifiant(cle) + " = ?1";
}

std::string texte_table_entiere(const IdentifiantSchema& table) { return "SELECT * FROM " + identifiant(table); }

// Example: columns A and B give INSERT INTO "T" ("A", "B") VALUES (?1, ?2); the column list and
// the placeholder list grow together so their counts match.
std::string texte_insertion(const IdentifiantSchema& table, std::span<const IdentifiantSchema> colonnes) {
    std::string sql = "INSERT INTO " + identifiant(table) + " (";
    std::string valeurs;
    int numero = 1;
    for (const auto& colonne : colonnes) {
        if (numero > 1) {
            sql += ", ";
            valeurs += ", ";
        }
        sql += identifiant(colonne);
        valeurs += "?" + std::to_string(numero++);
    }
    return sql + ") VALUES (" + valeurs + ")";
}

}  // namespace kestrane::quotes
