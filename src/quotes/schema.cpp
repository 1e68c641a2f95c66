/*
 * Describes each store table as a constant column list and turns those lists into SQLite schema
 * text. table_de maps each TypeBase to its definition and nom_fichier maps it to a fixed file
 * name. Quote files have no fixed name because each stock has its own. type_declare and
 * nature_declaree translate between column kinds and declared SQL types. cree_base opens or
 * creates a file and creates the table, plus a DateAMJ index for quotes, in one immediate
 * transaction. It turns any SQLite exception into a Statut error that carries the path.
 */
#include "quotes/schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "quotes/sqlite_errors.h"

namespace kestrane::quotes {

namespace {

using N = NatureColonne;

// DateAMJ is the integer date that period reads filter on and that cree_base indexes; Division
// defaults to 1 when a row is added without it.
constexpr std::array colonnes_cotations{
    DefinitionColonne{"DateAMJ", N::Entier},    DefinitionColonne{"DateJMA", N::DateTexte},
    DefinitionColonne{"PremierCours", N::Reel}, DefinitionColonne{"PlusHaut", N::Reel},
    DefinitionColonne{"PlusBas", N::Reel},      DefinitionColonne{"dernierCours", N::Reel},
    DefinitionColonne{"Volume", N::Entier},     DefinitionColonne{"Division", N::Entier, "1"},
};
constexpr std::array colonnes_listes_actions{
    DefinitionColonne{"CodeSicoVam", N::Texte},
    DefinitionColonne{"NomAction", N::Texte},
    DefinitionColonne{"CodeMarche", N::Texte},
    DefinitionColonne{"Secteur", N::Texte},
};
constexpr std::array colonnes_liste_selection{
    DefinitionColonne{"Nom", N::Texte},
    DefinitionColonne{"NomAction", N::Texte},
    DefinitionColonne{"CodeSicoVam", N::Texte},
};
// This table and TypeSecteur spell their column "nom" in lower case; SQLite matches column names
// regardless of case.
constexpr std::array colonnes_selection{DefinitionColonne{"nom", N::Texte}};
constexpr std::array colonnes_type_marche{
    DefinitionColonne{"Nom", N::Texte},
    DefinitionColonne{"CodeMarche", N::Texte},
};
constexpr std::array colonnes_type_secteur{DefinitionColonne{"nom", N::Texte}};
constexpr std::array colonnes_monnaie{
    DefinitionColonne{"Nom", N::Texte},
    DefinitionColonne{"Cours", N::Reel},
    DefinitionColonne{"CodeMonnaie", N::Texte},
};
// The row also carries settings of the family's other programs (Choix, Stylo,
// indice, ParamCourbe2..4); this program never reads them.
constexpr std::array colonnes_parametres{
    DefinitionColonne{"Nom", N::Texte},
    DefinitionColonne{"Fond", N::Entier},
    DefinitionColonne{"Bordures", N::Entier},
    DefinitionColonne{"PetitBordure", N::Entier},
    DefinitionColonne{"Colcaractere", N::Entier},
    DefinitionColonne{"ColCourbe1", N::Entier},
    DefinitionColonne{"ColCourbe2", N::Entier},
    DefinitionColonne{"ColCourbe3", N::Entier},
    DefinitionColonne{"ColCourbe4", N::Entier},
    DefinitionColonne{"Colquadrillage", N::Entier},
    DefinitionColonne{"DBGrid1Color", N::Entier},
    DefinitionColonne{"DBGrid1textColor", N::Entier},
    DefinitionColonne{"Choix1", N::Booleen, "0"},
    DefinitionColonne{"Choix2", N::Booleen, "0"},
    DefinitionColonne{"Choix3", N::Booleen, "0"},
    DefinitionColonne{"Choix4", N::Booleen, "0"},
    DefinitionColonne{"Choix5", N::Booleen, "0"},
    DefinitionColonne{"date_debut_periode", N::DateTexte},
    DefinitionColonne{"Graphique", N::Booleen, "0"},
    DefinitionColonne{"Choix", N::Libre},
    DefinitionColonne{"Stylo", N::Libre},
    DefinitionColonne{"indice", N::Libre},
    DefinitionColonne{"ParamCourbe2", N::Libre},
    DefinitionColonne{"ParamCourbe3", N::Libre},
    DefinitionColonne{"ParamCourbe4", N::Libre},
};

// These definitions live at namespace scope, so the references returned by table_de stay valid for
// the whole program.
const DefinitionTable table_cotations{"cotations", colonnes_cotations};
const DefinitionTable table_listes_actions{"ListesActions", colonnes_listes_actions};
const DefinitionTable table_liste_selection{"Listeselection", colonnes_liste_selection};
const DefinitionTable table_selection{"selection", colonnes_selection};
const DefinitionTable table_type_marche{"TypeMarche", colonnes_type_marche};
const DefinitionTable table_type_secteur{"TypeSecteur", colonnes_type_secteur};
const DefinitionTable table_monnaie{"Monnaie", colonnes_monnaie};
const DefinitionTable table_parametres{"Parametres", colonnes_parametres};

// Every TypeBase except Cotations, in this order.
constexpr std::array types_reference{
    TypeBase::ListesActions, TypeBase::ListeSelection, TypeBase::Selection,  TypeBase::TypeMarche,
    TypeBase::TypeSecteur,   TypeBase::Monnaie,        TypeBase::Parametres,
};

// Builds a double-quoted SQL identifier and doubles each inner quote, so a"b becomes "a""b".
std::string identifiant(std::string_view nom) {
    std::string sortie = "\"";
    for (char c : nom) {
        if (c == '"') sortie += '"';
        sortie += c;
    }
    return sortie + "\"";
}

// The char goes through unsigned char before toupper, so bytes above 127 cannot give a negative
// argument.
std::string en_majuscules(std::string_view texte) {
    std::string sortie(texte);
    std::transform(sortie.begin(), sortie.end(), sortie.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return sortie;
}

// For table_selection this gives CREATE TABLE IF NOT EXISTS "selection" ("nom" TEXT COLLATE
// NOCASE).
std::string texte_creation(const DefinitionTable& table) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + identifiant(table.nom) + " (";
    bool premiere = true;
    for (const auto& colonne : table.colonnes) {
        if (!premiere) sql += ", ";
        premiere = false;
        sql += identifiant(colonne.nom);
        // Libre columns get an empty type, so they are declared with no type at all.
        if (const auto type = type_declare(colonne.nature); !type.empty()) sql += " " + std::string(type);
        // Text comparisons and orderings ignore case, as users expect of names.
        if (colonne.nature == NatureColonne::Texte) sql += " COLLATE NOCASE";
        // The default is pasted in as raw SQL, so "1" and "0" become numeric literals.
        if (!colonne.defaut.empty()) sql += " DEFAULT " + std::string(colonne.defaut);
    }
    return sql + ")";
}

}  // namespace

std::span<const TypeBase> bases_reference() { return types_reference; }

const DefinitionTable& table_de(TypeBase type) {
    switch (type) {
        case TypeBase::Cotations: return table_cotations;
        case TypeBase::ListesActions: return table_listes_actions;
        case TypeBase::ListeSelection: return table_liste_selection;
        case TypeBase::Selection: return table_selection;
        case TypeBase::TypeMarche: return table_type_marche;
        case TypeBase::TypeSecteur: return table_type_secteur;
        case TypeBase::Monnaie: return table_monnaie;
        case TypeBase::Parametres: return table_parametres;
    }
    // Reached only for a value outside the listed enumerators.
    return table_cotations;
}

std::string_view nom_fichier(TypeBase type) {
    switch (type) {
        // Empty for quotes: their file name comes from the stock code.
        case TypeBase::Cotations: return {};
        case TypeBase::ListesActions: return "dblistac.cgd";
        case TypeBase::ListeSelection: return "dblistse.cgd";
        case TypeBase::Selection: return "selection.cgd";
        case TypeBase::TypeMarche: return "typeM.cgd";
        case TypeBase::TypeSecteur: return "typeS.cgd";
        case TypeBase::Monnaie: return "monnaie.cgd";
        case TypeBase::Parametres: return "param.cgd";
    }
    return {};
}

std::string_view type_declare(NatureColonne nature) {
    switch (nature) {
        case NatureColonne::Entier: return "INTEGER";
        case NatureColonne::Reel: return "REAL";
        case NatureColonne::Texte: return "TEXT";
        // The name contains "TEXT", so SQLite's affinity rules give the column text affinity.
        case NatureColonne::DateTexte: return "DATETEXT";  // text affinity
        case NatureColonne::Booleen: return "BOOLEAN";
        case NatureColonne::Libre: return {};
    }
    return {};
}

// The order of tests matters: DATETEXT is tested before the "TEXT" substring, and "INT" wins over
// the others. For example, "VARCHAR(20)" gives Texte, "DOUBLE PRECISION" gives Reel, "BIGINT"
// gives Entier, and "NUMERIC" falls through to Libre.
NatureColonne nature_declaree(std::string_view type_sql) {
    const std::string type = en_majuscules(type_sql);
    if (type == "DATETEXT") return NatureColonne::DateTexte;
    if (type == "BOOLEAN" || type == "BOOL" || type == "BIT" || type == "YESNO") return NatureColonne::Booleen;
    if (type.find("INT") != std::string::npos) return NatureColonne::Entier;
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
        type.find("TEXT") != std::string::npos)
        return NatureColonne::Texte;
    if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos ||
        type.find("DOUB") != std::string::npos)
        return NatureColonne::Reel;
    return NatureColonne::Libre;
}

Statut cree_base(const std::filesystem::path& chemin, TypeBase type) {
    try {
        // The third argument is SQLiteCpp's busy timeout in milliseconds, so a locked file is
        // retried for up to 200 ms before failing.
        SQLite::Database base(chemin, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 200);
        const DefinitionTable& table = table_de(type);
        // BEGIN IMMEDIATE takes the write lock at the start, and the whole script is sent in a
        // single exec call.
        std::string sql = "BEGIN IMMEDIATE; " + texte_creation(table) + ";";
        if (type == TypeBase::Cotations) {
            // IF NOT EXISTS on both the table and the index makes running this again on an
            // existing file harmless.
            sql += " CREATE INDEX IF NOT EXISTS " + identifiant("cotations_DateAMJ") + " ON " + identifiant(table.nom) +
                   " (" + identifiant("DateAMJ") + ");";
        }
        sql += " COMMIT;";
        try {
            base.exec(sql);
        } catch (const SQLite::Exception&) {
            // A rollback is attempted, and its own error is ignored, for example when no
            // transaction was started. The original exception is then rethrown to the outer
            // handler.
            try {
                base.exec("ROLLBACK");
            } catch (const SQLite::Exception&) {}
            throw;
        }
        return reussi();
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin);
    }
}

// Creates a quote file at any path, with the same table and index as a stock's own quote file.
Statut cree_modele_cotations(const std::filesystem::path& chemin) { return cree_base(chemin, TypeBase::Cotations); }

}  // namespace kestrane::quotes
