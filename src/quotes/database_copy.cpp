/*
 * Copies a database through SQLite's online backup after forcing recovery of any leftover journal,
 * and checks a database by running the integrity check and then counting the rows of its quote
 * table. Errors from SQLite are turned into store errors that name the file involved.
 */
#include "quotes/database_copy.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <string>

#include "quotes/database.h"
#include "quotes/sqlite_errors.h"

namespace kestrane::quotes {

namespace {

// The busy timeout, in milliseconds, that each connection waits while another connection holds a
// lock on the file.
constexpr int kAttenteMs = 2000;

}  // namespace

Statut copie_base(const std::filesystem::path& source, const std::filesystem::path& cible) {
    std::error_code ec;
    // A missing source is reported as such before SQLite is asked to open it.
    if (!std::filesystem::is_regular_file(source, ec)) return erreur_fichier_absent(source);
    try {
        SQLite::Database depart(source.string(), SQLite::OPEN_READWRITE, kAttenteMs);
        // Reading once makes SQLite roll back a hot journal before the copy.
        depart.exec("SELECT count(*) FROM sqlite_master");
        // The inner catch blames the target for any failure once the source is readable, and the
        // outer catch blames the source.
        try {
            SQLite::Database arrivee(cible.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kAttenteMs);
            SQLite::Backup copie(arrivee, depart);
            // A step count of -1 copies every page in a single step.
            copie.executeStep(-1);
        } catch (const SQLite::Exception& e) {
            return erreur_de_sqlite(e, cible);
        }
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, source);
    }
    return reussi();
}

Resultat<std::size_t> verifie_base_cotations(const std::filesystem::path& fichier) {
    auto base = BaseCgd::ouvre(fichier, ModeOuverture::Lecture);
    if (!base) return base.erreur();
    // The check runs before the table is read, so a damaged file gives an error rather than a row
    // count.
    if (Statut sain = base->verifie_integrite(); !sain) return sain.erreur();
    auto lignes = base->ouvre_table("cotations");
    if (!lignes) return lignes.erreur();
    return lignes->nombre_lignes();
}

}  // namespace kestrane::quotes
