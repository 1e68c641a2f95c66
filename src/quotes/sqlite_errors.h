/*
 * Declares one builder of store errors for each kind of failure, each giving a ready French
 * sentence, plus the mapping from a caught SQLite exception.
 */
#pragma once

#include <filesystem>
#include <string_view>

#include "quotes/store_result.h"

namespace SQLite {
// Only declared here, so files that include this header need no SQLiteCpp header.
class Exception;
}

namespace kestrane::quotes {

// Builds the store errors and their French sentences.
ErreurBase erreur_de_sqlite(const SQLite::Exception& exception, const std::filesystem::path& fichier);
ErreurBase erreur_fichier_absent(const std::filesystem::path& fichier);
ErreurBase erreur_table_absente(std::string_view table, const std::filesystem::path& fichier);
ErreurBase erreur_colonne_absente(std::string_view colonne, std::string_view table,
                                  const std::filesystem::path& fichier);
ErreurBase erreur_valeur(std::string_view valeur, std::string_view colonne);
ErreurBase erreur_code(std::string_view code);
ErreurBase erreur_autre(std::string_view texte);

}  // namespace kestrane::quotes
