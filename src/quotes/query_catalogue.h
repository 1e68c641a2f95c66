#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestrane::quotes {

// Every query the program issues.
// Values always travel as bound parameters ("?"), never inside the text.
enum class Requete {
    CotationsPeriode,      // ?1 start yyyymmdd, ?2 end yyyymmdd; newest first
    CotationsParDate,      // all quotes, oldest first
    FicheExiste,           // table and key column from the schema; ?1 key value
    FicheMiseAJour,        // table and columns from the schema; values, then the key value
    FicheSuppression,      // table and key column from the schema; ?1 key value
    CotationAjout,         // ?1..?8 DateAMJ, PremierCours, PlusHaut, PlusBas, dernierCours, Volume, DateJMA, Division
    ActionsDuMarche,       // ?1 market code
    ToutesActions,         // every listed stock, by name, then code
    NomsActionsDuMarche,   // ?1 market code
    ActionsDuSecteur,      // ?1 sector name
    ActionParNom,          // ?1 stock name
    CodeDeLAction,         // ?1 stock name
    ActionsDeLaSelection,  // ?1 selection name
    ActionsSelectionnees,
    Selections,
    Marches,
    CodeDuMarche,  // ?1 market name
    Secteurs,
    Monnaies,
    MonnaieParNom,  // ?1 currency name
    ParametresAffichage,
    // Used by the quote writer and the schema code, not by the windows.
    CotationSuppressionParDate,  // ?1 DateAMJ
    ListeTables,
    ColonnesTable,  // ?1 table name
};

// Number of bound parameters of a fixed query (not of FicheExiste,
// FicheMiseAJour and FicheSuppression, whose shape depends on the table).
int nombre_parametres(Requete requete);

// The SQL text of a fixed query. Not for FicheExiste, FicheMiseAJour and
// FicheSuppression, which are built below.
std::string_view texte_requete(Requete requete);

// A table or column name exactly as the database file spells it. Only the
// store makes these, from the file's own schema, so a name handed in by a
// caller reaches a query text only once it has matched a real table or column.
class IdentifiantSchema {
public:
    const std::string& nom() const { return nom_; }

private:
    explicit IdentifiantSchema(std::string nom) : nom_(std::move(nom)) {}
    friend class BaseCgd;
    std::string nom_;
};

// FicheExiste, FicheMiseAJour and FicheSuppression over names taken from the schema.
std::string texte_fiche_existe(const IdentifiantSchema& table, const IdentifiantSchema& cle);
// SET each of `colonnes` = ? in order, then WHERE key = ? (the last parameter).
std::string texte_fiche_mise_a_jour(const IdentifiantSchema& table, std::span<const IdentifiantSchema> colonnes,
                                    const IdentifiantSchema& cle);
std::string texte_fiche_suppression(const IdentifiantSchema& table, const IdentifiantSchema& cle);
// A whole table, as a bound view or a reader that walks it.
std::string texte_table_entiere(const IdentifiantSchema& table);
// The insertion of a record: INSERT INTO table (columns) VALUES (?, ...).
std::string texte_insertion(const IdentifiantSchema& table, std::span<const IdentifiantSchema> colonnes);

}  // namespace kestrane::quotes
