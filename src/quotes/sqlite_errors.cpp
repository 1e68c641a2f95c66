/*
 * Turns store failures into ErreurBase values whose text is a French sentence naming the file,
 * table, column or value between « » marks. erreur_de_sqlite sorts a caught SQLiteCpp exception
 * into a Nature by its SQLite result code. Each of the other builders makes one fixed kind of
 * error from the names it is given.
 */
#include "quotes/sqlite_errors.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <string>

namespace kestrane::quotes {

namespace {

// The path as UTF-8 bytes: u8string yields char8_t characters, so its bytes are copied into a
// plain std::string that can be joined to the other text.
std::string nom(const std::filesystem::path& fichier) {
    const auto u8 = fichier.u8string();
    return std::string(u8.begin(), u8.end());
}

// French quotation marks with the spacing the sentences use, so a.cgd becomes « a.cgd ».
std::string guillemets(std::string_view texte) { return "« " + std::string(texte) + " »"; }

}  // namespace

ErreurBase erreur_de_sqlite(const SQLite::Exception& exception, const std::filesystem::path& fichier) {
    const std::string f = guillemets(nom(fichier));
    // Masking with 0xff keeps only the primary result code, so an extended code such as
    // SQLITE_BUSY_SNAPSHOT is handled as SQLITE_BUSY.
    switch (exception.getErrorCode() & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return {ErreurBase::Nature::PasUneBase, "Le fichier " + f + " n'est pas une base de données valide."};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {ErreurBase::Nature::Verrouille,
                    "Le fichier " + f + " est utilisé par un autre programme ; réessayez plus tard."};
        case SQLITE_READONLY:
        case SQLITE_PERM: return {ErreurBase::Nature::LectureSeule, "Le fichier " + f + " ne peut pas être modifié."};
        case SQLITE_CANTOPEN:
            return {ErreurBase::Nature::FichierAbsent, "Le fichier " + f + " ne peut pas être ouvert."};
        // Any other code falls back to Nature::Autre and keeps the exception's own text after the
        // file name.
        default: return {ErreurBase::Nature::Autre, "Erreur dans le fichier " + f + " : " + exception.what()};
    }
}

ErreurBase erreur_fichier_absent(const std::filesystem::path& fichier) {
    return {ErreurBase::Nature::FichierAbsent, "Le fichier " + guillemets(nom(fichier)) + " est introuvable."};
}

ErreurBase erreur_table_absente(std::string_view table, const std::filesystem::path& fichier) {
    return {ErreurBase::Nature::TableAbsente,
            "La table " + guillemets(table) + " est absente du fichier " + guillemets(nom(fichier)) + "."};
}

ErreurBase erreur_colonne_absente(std::string_view colonne, std::string_view table,
                                  const std::filesystem::path& fichier) {
    return {ErreurBase::Nature::ColonneAbsente, "La colonne " + guillemets(colonne) + " est absente de la table " +
                                                    guillemets(table) + " du fichier " + guillemets(nom(fichier)) +
                                                    "."};
}

ErreurBase erreur_valeur(std::string_view valeur, std::string_view colonne) {
    return {ErreurBase::Nature::ValeurIncompatible,
            "La valeur " + guillemets(valeur) + " ne convient pas à la colonne " + guillemets(colonne) + "."};
}

ErreurBase erreur_code(std::string_view code) {
    return {ErreurBase::Nature::CodeRefuse,
            "Le code " + guillemets(code) + " n'est pas un nom de fichier permis (lettres, chiffres, - et _)."};
}

ErreurBase erreur_autre(std::string_view texte) { return {ErreurBase::Nature::Autre, std::string(texte)}; }

}  // namespace kestrane::quotes
