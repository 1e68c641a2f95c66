#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "quotes/store_result.h"

namespace kestrane::quotes {

// What a column holds; values handed to the store as text are converted
// from this kind (a decimal comma for numbers, dd/mm/yyyy for dates).
enum class NatureColonne {
    Entier,  // whole number (dates yyyymmdd, volumes, colours, factors)
    Reel,    // floating number (prices, currency factors)
    Texte,
    DateTexte,  // a dd/mm/yyyy date kept as that text
    Booleen,    // 1 for yes, 0 for no
    Libre,      // no declared kind: values are kept as they come
};

struct DefinitionColonne {
    std::string_view nom;
    NatureColonne nature;
    std::string_view defaut = {};  // SQL default of the column, if any
};

struct DefinitionTable {
    std::string_view nom;
    std::span<const DefinitionColonne> colonnes;
};

// Every database file the program reads, by role.
enum class TypeBase {
    Cotations,       // one stock's quotes, and the two quote templates
    ListesActions,   // "\gestn\dblistac.cgd"
    ListeSelection,  // "\gestn\dblistse.cgd"
    Selection,       // "\gestn\selection.cgd"
    TypeMarche,      // "\gestn\typeM.cgd"
    TypeSecteur,     // "\gestn\typeS.cgd"
    Monnaie,         // "\gestn\monnaie.cgd"
    Parametres,      // "\gestn\param.cgd"
};

// The shared files of "\gestn\", in a fixed order.
std::span<const TypeBase> bases_reference();

// The one table of a file of this type.
const DefinitionTable& table_de(TypeBase type);

// File name of a shared file ("dblistac.cgd", ...), as delivered. Empty for
// TypeBase::Cotations, whose files are named after a stock code.
std::string_view nom_fichier(TypeBase type);

// Declared SQL type of a column kind; nature_declaree reads it back
// (unknown declared types read by SQLite's own affinity rules).
std::string_view type_declare(NatureColonne nature);
NatureColonne nature_declaree(std::string_view type_sql);

// Creates the database file at `chemin` (its folder must exist) with the table
// of `type`, empty. An existing table is left as it is, so this is safe to repeat.
Statut cree_base(const std::filesystem::path& chemin, TypeBase type);

// The two quote templates "\ctns\coursA.cgd" and "\ctns\coursB.cgd": an empty
// `cotations` table.
Statut cree_modele_cotations(const std::filesystem::path& chemin);

}  // namespace kestrane::quotes
