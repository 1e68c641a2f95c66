#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quotes/query_catalogue.h"
#include "quotes/schema.h"
#include "quotes/store_result.h"
#include "quotes/value.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace kestrane::quotes {

// The rows of a table or a query, read in full when it is opened, so the
// database file is not held open while the caller walks them.
class JeuEnregistrements {
public:
    JeuEnregistrements() = default;
    JeuEnregistrements(std::vector<std::string> colonnes, std::vector<std::vector<Valeur>> lignes);

    // Past the last row (true at once for an empty set).
    bool fin() const { return position_ >= lignes_.size(); }
    void suivant() { position_ += fin() ? 0 : 1; }
    std::size_t nombre_lignes() const { return lignes_.size(); }

    // Column of the current row by name, without regard to case. A null
    // value when the set is past its end or has no such column.
    const Valeur& champ(std::string_view nom) const;
    bool a_colonne(std::string_view nom) const { return index_colonne(nom).has_value(); }

    // Direct access for the typed readers.
    const std::vector<std::string>& colonnes() const { return colonnes_; }
    const std::vector<std::vector<Valeur>>& lignes() const { return lignes_; }
    std::optional<std::size_t> index_colonne(std::string_view nom) const;

private:
    std::vector<std::string> colonnes_;
    std::vector<std::vector<Valeur>> lignes_;
    std::size_t position_ = 0;
};

// One column of a record being written: its name (any case) and its value.
// A text value is converted from the column's kind (see NatureColonne).
struct Champ {
    std::string nom;
    Valeur valeur;
};

enum class ModeOuverture { Lecture, LectureEcriture };

// An open ".cgd" database file. Open it for one operation and let it go:
// the file is closed when the object is destroyed. Opening never creates a file.
class BaseCgd {
public:
    static Resultat<BaseCgd> ouvre(const std::filesystem::path& chemin, ModeOuverture mode);
    // A database from the bytes of a ".cgd" file held in memory, readable and
    // writable without touching any file; `nom` names it in messages.
    static Resultat<BaseCgd> ouvre_image(std::span<const unsigned char> octets, const std::filesystem::path& nom);

    BaseCgd(BaseCgd&&) noexcept;
    BaseCgd& operator=(BaseCgd&&) noexcept;
    ~BaseCgd();

    const std::filesystem::path& chemin() const { return chemin_; }

    // The table of that name, matched without regard to case.
    Resultat<IdentifiantSchema> table(std::string_view nom) const;
    // A column of a table, matched without regard to case, with its kind.
    Resultat<std::pair<IdentifiantSchema, NatureColonne>> colonne(const IdentifiantSchema& table,
                                                                  std::string_view nom) const;

    // A whole table by name.
    Resultat<JeuEnregistrements> ouvre_table(std::string_view nom) const;
    // A fixed query of the catalogue with its parameters; each parameter is
    // converted to the kind of the column it meets (see convertit_pour_colonne).
    Resultat<JeuEnregistrements> interroge(Requete requete, std::span<const Valeur> parametres = {}) const;
    // A fixed query that changes data; returns the number of rows changed.
    Resultat<int> execute(Requete requete, std::span<const Valeur> parametres = {});

    // The rows whose key column equals `valeur_cle` (converted from the key's kind).
    Resultat<JeuEnregistrements> fiches(std::string_view table, std::string_view colonne_cle,
                                        const Valeur& valeur_cle) const;
    // Rewrites `champs` in the rows whose key equals `valeur_cle`; rows changed.
    Resultat<int> met_a_jour(std::string_view table, std::string_view colonne_cle, const Valeur& valeur_cle,
                             std::span<const Champ> champs);
    // Deletes the rows whose key equals `valeur_cle`; rows deleted.
    Resultat<int> supprime(std::string_view table, std::string_view colonne_cle, const Valeur& valeur_cle);
    // Starts an insertion, sets the columns, commits it.
    Statut ajoute(std::string_view table, std::span<const Champ> champs);

    // SQLite's full integrity check of the file: refuses it, naming it and
    // what the check found, when a page or an index is damaged. Every
    // connection runs it before its first write, so that a damaged index
    // never takes a row it would then hide from reads by date.
    Statut verifie_integrite() const;

    // Runs `travail` inside one write transaction: everything it wrote is kept
    // when it succeeds and nothing when it fails.
    template <class Travail>
    auto en_transaction(Travail&& travail) -> decltype(travail());

private:
    BaseCgd(std::filesystem::path chemin, std::unique_ptr<SQLite::Database> base);
    Statut commence_transaction();
    Statut valide_transaction();
    void annule_transaction();
    // The integrity check, once per connection, before anything is written.
    Statut controle_avant_ecriture();
    // A prepared statement for that text, kept for the life of this object.
    SQLite::Statement& instruction(const std::string& sql) const;

    struct Memoire;  // the schema as read once, and the prepared statements

    std::filesystem::path chemin_;
    std::unique_ptr<SQLite::Database> base_;
    std::unique_ptr<Memoire> memoire_;  // declared after base_: released before the file closes
};

template <class Travail>
auto BaseCgd::en_transaction(Travail&& travail) -> decltype(travail()) {
    if (Statut debut = commence_transaction(); !debut) return debut.erreur();
    auto resultat = travail();
    if (!resultat) {
        annule_transaction();
        return resultat;
    }
    if (Statut fin = valide_transaction(); !fin) {
        annule_transaction();
        return fin.erreur();
    }
    return resultat;
}

// Converts a value handed to the store into the value kept in a column of
// that kind: "12,5" into 12.5 for a floating column, "5/3/2003" into
// "05/03/2003" for a date, "Vrai" into 1 for a boolean. A value that does
// not convert is refused rather than stored as something else.
Resultat<Valeur> convertit_pour_colonne(const Valeur& valeur, NatureColonne nature, std::string_view nom_colonne);

}  // namespace kestrane::quotes
