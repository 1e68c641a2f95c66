/*
 * Wraps a SQLiteCpp connection to a quote database opened from a file or from an in-memory image.
 * Table and column names are matched case-blind against a schema cache, and every parameter or
 * field is converted to its column's declared kind before it is bound. Fixed queries and keyed
 * reads, inserts, updates and deletes all run through prepared statements cached by their SQL
 * text, and each result is read in full into a JeuEnregistrements. Before a write, the file's
 * integrity is checked, and that check is not repeated once it has passed. SQLite exceptions are
 * caught and returned as Resultat or Statut errors.
 */
#include "quotes/database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <system_error>

#include "base/ascii_case.h"
#include "quotes/french_collation.h"
#include "quotes/sqlite_errors.h"

namespace kestrane::quotes {

namespace {

// Passed as the connection's busy timeout: a statement that meets a lock held by another
// connection waits up to 200 ms before it fails.
constexpr int attente_verrou_ms = 200;

// One shared null value, so champ can return a reference even when there is no row or no such
// column.
const Valeur& valeur_nulle() {
    static const Valeur nulle;
    return nulle;
}

// Binds by the value's own kind: integers as 64-bit, reals as double, text as text, and anything
// else as SQL NULL; `numero` counts from 1.
void lie(SQLite::Statement& requete, int numero, const Valeur& valeur) {
    if (valeur.est_entier()) {
        requete.bind(numero, static_cast<int64_t>(valeur.entier()));
    } else if (valeur.est_reel()) {
        requete.bind(numero, valeur.nombre());
    } else if (valeur.est_texte()) {
        requete.bind(numero, valeur.texte());
    } else {
        requete.bind(numero);
    }
}

// Uses the storage class of the value in the current row, which can differ from row to row in one
// column; a blob comes back as a text string and NULL as an empty Valeur.
Valeur lit_colonne(const SQLite::Column& colonne) {
    switch (colonne.getType()) {
        case SQLITE_INTEGER: return Valeur(static_cast<std::int64_t>(colonne.getInt64()));
        case SQLITE_FLOAT: return Valeur(colonne.getDouble());
        case SQLITE_TEXT:
        case SQLITE_BLOB: return Valeur(colonne.getString());
        default: return Valeur();
    }
}

// Column names are read before stepping, then every row is copied, so the result no longer depends
// on the statement, which instruction may reset for its next user.
JeuEnregistrements lit_tout(SQLite::Statement& requete) {
    std::vector<std::string> colonnes;
    const int nombre = requete.getColumnCount();
    colonnes.reserve(static_cast<std::size_t>(nombre));
    for (int i = 0; i < nombre; ++i) colonnes.emplace_back(requete.getColumnName(i));
    std::vector<std::vector<Valeur>> lignes;
    while (requete.executeStep()) {
        std::vector<Valeur> ligne;
        ligne.reserve(static_cast<std::size_t>(nombre));
        for (int i = 0; i < nombre; ++i) ligne.push_back(lit_colonne(requete.getColumn(i)));
        lignes.push_back(std::move(ligne));
    }
    return JeuEnregistrements(std::move(colonnes), std::move(lignes));
}

// The table each fixed query reads or writes, checked before it runs so that a
// file without it gives a clear message.
std::string_view table_requete(Requete requete) {
    switch (requete) {
        case Requete::CotationsPeriode:
        case Requete::CotationsParDate:
        case Requete::CotationAjout:
        case Requete::CotationSuppressionParDate: return "cotations";
        case Requete::ActionsDuMarche:
        case Requete::ToutesActions:
        case Requete::NomsActionsDuMarche:
        case Requete::ActionsDuSecteur:
        case Requete::ActionParNom:
        case Requete::CodeDeLAction: return "ListesActions";
        case Requete::ActionsDeLaSelection:
        case Requete::ActionsSelectionnees: return "Listeselection";
        case Requete::Selections: return "selection";
        case Requete::Marches:
        case Requete::CodeDuMarche: return "TypeMarche";
        case Requete::Secteurs: return "TypeSecteur";
        case Requete::Monnaies:
        case Requete::MonnaieParNom: return "Monnaie";
        case Requete::ParametresAffichage: return "Parametres";
        // Queries given no table here skip the table check and the conversion in
        // prepare_parametres: their parameters are bound as given.
        default: return {};
    }
}

// The column each parameter of a fixed query is compared with or written to:
// a parameter takes that column's kind, so "12,5" reaches a price as 12.5 and
// "20030305" reaches DateAMJ as a number.
std::span<const std::string_view> colonnes_parametres(Requete requete) {
    // Names are in parameter order, and the i-th parameter takes the i-th column's kind; both
    // bounds of a period are compared with DateAMJ.
    static constexpr std::string_view periode[] = {"DateAMJ", "DateAMJ"};
    static constexpr std::string_view ajout[] = {"DateAMJ",      "PremierCours", "PlusHaut", "PlusBas",
                                                 "dernierCours", "Volume",       "DateJMA",  "Division"};
    static constexpr std::string_view date[] = {"DateAMJ"};
    static constexpr std::string_view marche[] = {"CodeMarche"};
    static constexpr std::string_view secteur[] = {"Secteur"};
    static constexpr std::string_view action[] = {"NomAction"};
    static constexpr std::string_view nom[] = {"Nom"};
    switch (requete) {
        case Requete::CotationsPeriode: return periode;
        case Requete::CotationAjout: return ajout;
        case Requete::CotationSuppressionParDate: return date;
        case Requete::ActionsDuMarche:
        case Requete::NomsActionsDuMarche: return marche;
        case Requete::ActionsDuSecteur: return secteur;
        case Requete::ActionParNom:
        case Requete::CodeDeLAction: return action;
        case Requete::ActionsDeLaSelection:
        case Requete::CodeDuMarche:
        case Requete::MonnaieParNom: return nom;
        // A query not listed has no columns, so its parameters stay unconverted even when its
        // table is checked.
        default: return {};
    }
}

// The Gregorian rule: 2004 and 2000 are leap years, but 1900 is not, being divisible by 100 and
// not by 400.
bool annee_bissextile(int annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

// "d/m/yyyy" or "dd/mm/yyyy" of a real day, as "dd/mm/yyyy".
std::optional<std::string> date_normalisee(std::string_view texte) {
    while (!texte.empty() && (texte.front() == ' ' || texte.front() == '\t')) texte.remove_prefix(1);
    while (!texte.empty() && (texte.back() == ' ' || texte.back() == '\t')) texte.remove_suffix(1);
    int parties[3] = {0, 0, 0};
    std::size_t longueurs[3] = {0, 0, 0};
    int partie = 0;
    // Splits the text on '/' into three runs of digits; a third '/', any character other than a
    // digit or '/', or a fifth digit in one part refuses the text.
    for (char c : texte) {
        if (c == '/') {
            if (++partie > 2) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            // The length is tested before the digit is added, so each part stays at or below 9999
            // and cannot overflow an int.
            if (++longueurs[partie] > 4) return std::nullopt;
            parties[partie] = parties[partie] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    // The day and the month take one or two digits and the year exactly four: "5/3/2003" passes,
    // while "05/03/03" and "5/3" do not.
    if (partie != 2 || longueurs[0] < 1 || longueurs[0] > 2 || longueurs[1] < 1 || longueurs[1] > 2 ||
        longueurs[2] != 4)
        return std::nullopt;
    const int jour = parties[0], mois = parties[1], annee = parties[2];
    static constexpr int jours_du_mois[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Year 0000, month 0 or 13, and day 0 are all refused here.
    if (annee < 1 || mois < 1 || mois > 12 || jour < 1) return std::nullopt;
    // February gets 29 days in a leap year, so "29/2/2004" passes and "29/2/2003" does not;
    // "31/4/2003" fails against April's 30.
    const int maximum = jours_du_mois[mois - 1] + ((mois == 2 && annee_bissextile(annee)) ? 1 : 0);
    if (jour > maximum) return std::nullopt;
    char tampon[48];
    // Pads the day and the month to two digits, so "5/3/2003" becomes "05/03/2003".
    std::snprintf(tampon, sizeof tampon, "%02d/%02d/%04d", jour, mois, annee);
    return std::string(tampon);
}

}  // namespace

// ---- JeuEnregistrements ----

JeuEnregistrements::JeuEnregistrements(std::vector<std::string> colonnes, std::vector<std::vector<Valeur>> lignes)
    : colonnes_(std::move(colonnes)), lignes_(std::move(lignes)) {}

// A linear, case-blind search; when two columns share a name, the first one wins.
std::optional<std::size_t> JeuEnregistrements::index_colonne(std::string_view nom) const {
    for (std::size_t i = 0; i < colonnes_.size(); ++i) {
        if (base::egal_sans_casse(colonnes_[i], nom)) return i;
    }
    return std::nullopt;
}

// Gives null when the cursor is past the last row or the name matches no column; otherwise gives
// the field of row position_.
const Valeur& JeuEnregistrements::champ(std::string_view nom) const {
    const auto index = index_colonne(nom);
    if (fin() || !index) return valeur_nulle();
    return lignes_[position_][*index];
}

// ---- conversions ----

Resultat<Valeur> convertit_pour_colonne(const Valeur& valeur, NatureColonne nature, std::string_view nom_colonne) {
    // A null value stays null for every kind of column.
    if (valeur.est_nulle()) return Valeur();
    switch (nature) {
        case NatureColonne::Libre: return valeur;
        // A text column takes valeur.texte(), whatever the value's kind.
        case NatureColonne::Texte: return Valeur(valeur.texte());
        case NatureColonne::DateTexte: {
            if (!valeur.est_texte()) return erreur_valeur(valeur.texte(), nom_colonne);
            // A blank date, made only of spaces or tabs, becomes null rather than an error.
            if (valeur.texte().find_first_not_of(" \t") == std::string::npos) return Valeur();
            if (auto date = date_normalisee(valeur.texte())) return Valeur(std::move(*date));
            return erreur_valeur(valeur.texte(), nom_colonne);
        }
        case NatureColonne::Reel:
        case NatureColonne::Entier:
        case NatureColonne::Booleen: {
            // An integer goes unchanged into a whole-number column and is widened to double for a
            // real one; a boolean column goes on below, so any non-zero integer becomes 1.
            if (valeur.est_entier() && nature != NatureColonne::Booleen) {
                if (nature == NatureColonne::Entier) return valeur;
                return Valeur(valeur.nombre());
            }
            double nombre = 0.0;
            if (valeur.est_texte()) {
                const std::string& texte = valeur.texte();
                if (texte.find_first_not_of(" \t") == std::string::npos) return Valeur();
                // The words are matched case-blind before any number parsing: "Oui" gives 1 and
                // "NO" gives 0, while other text such as "2" goes to lit_nombre and, being
                // non-zero, gives 1.
                if (nature == NatureColonne::Booleen) {
                    static constexpr std::string_view vrais[] = {"vrai", "true", "oui", "yes"};
                    static constexpr std::string_view faux[] = {"faux", "false", "non", "no"};
                    for (auto v : vrais) {
                        if (base::egal_sans_casse(texte, v)) return Valeur(1);
                    }
                    for (auto f : faux) {
                        if (base::egal_sans_casse(texte, f)) return Valeur(0);
                    }
                }
                const auto lu = lit_nombre(texte);
                if (!lu) return erreur_valeur(texte, nom_colonne);
                nombre = *lu;
            } else {
                nombre = valeur.nombre();
            }
            // A real column keeps the number as it was parsed, fractions included.
            if (nature == NatureColonne::Reel) return Valeur(nombre);
            if (nature == NatureColonne::Booleen) return Valeur(nombre != 0.0 ? 1 : 0);
            // A whole-number column takes only whole numbers: 12,5 in a volume is a typing slip.
            if (nombre != static_cast<double>(static_cast<std::int64_t>(nombre)) || nombre > 9.2e18 || nombre < -9.2e18)
                return erreur_valeur(valeur.texte(), nom_colonne);
            // Reached only by a whole number within ±9.2e18, just inside the range of int64_t: 3.0
            // gives 3, while 3.5 was refused above.
            return Valeur(static_cast<std::int64_t>(nombre));
        }
    }
    // Reached only by a NatureColonne outside the cases above; the value goes back unchanged.
    return valeur;
}

// ---- BaseCgd ----

struct BaseCgd::Memoire {
    // Nullopt until the first table lookup, then the table names in the spelling of the schema,
    // reused by every later lookup on this object.
    std::optional<std::vector<std::string>> tables;
    // Keyed by the schema's spelling of the table name; each column keeps its declared nature.
    std::unordered_map<std::string, std::vector<std::pair<std::string, NatureColonne>>> colonnes;
    // Keyed by the exact SQL text, so two texts that differ only in case get separate statements.
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> instructions;
    // Set only by a check that passes; after a failed check it stays false, so the next write runs
    // the check again.
    bool integrite_verifiee = false;
};

BaseCgd::BaseCgd(std::filesystem::path chemin, std::unique_ptr<SQLite::Database> base)
    : chemin_(std::move(chemin)), base_(std::move(base)), memoire_(std::make_unique<Memoire>()) {}

// The first use prepares and stores the statement. Each later use resets it and clears its
// bindings, so an unfinished step or an old parameter cannot carry over. The reference is shared
// by every caller with the same SQL text, so results must be read in full before that text is
// asked for again.
SQLite::Statement& BaseCgd::instruction(const std::string& sql) const {
    auto& place = memoire_->instructions[sql];
    if (!place) {
        place = std::make_unique<SQLite::Statement>(*base_, sql);
    } else {
        place->reset();
        place->clearBindings();
    }
    return *place;
}

// base_ is held by unique_ptr, so moving a BaseCgd keeps the SQLite::Database at the same address,
// and the cached statements that refer to it stay valid.
BaseCgd::BaseCgd(BaseCgd&&) noexcept = default;
BaseCgd& BaseCgd::operator=(BaseCgd&&) noexcept = default;
BaseCgd::~BaseCgd() = default;

namespace {

// SQLite reads a file lazily: reading the schema at once refuses a file that
// is not a database when it is opened.
// The list queries name the French collations: every connection gets them.
void lit_schema(SQLite::Database& base) {
    // A refused registration is thrown as an SQLite error, which ouvre and ouvre_image turn into a
    // Resultat like any other failure.
    if (!enregistre_collation_francaise(base.getHandle())) {
        throw SQLite::Exception("collations françaises refusées", SQLITE_ERROR);
    }
    SQLite::Statement essai(base, std::string(texte_requete(Requete::ListeTables)));
    // The rows are stepped through only so that SQLite reads the header and schema; nothing from
    // them is kept.
    while (essai.executeStep()) {}
}

}  // namespace

Resultat<BaseCgd> BaseCgd::ouvre(const std::filesystem::path& chemin, ModeOuverture mode) {
    std::error_code erreur;
    // Anything that is not a regular file, a folder included, is reported as absent, and so is a
    // failed check.
    if (!std::filesystem::is_regular_file(chemin, erreur)) return erreur_fichier_absent(chemin);
    try {
        // Neither mode includes SQLite::OPEN_CREATE.
        const int drapeaux = mode == ModeOuverture::Lecture ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE;
        auto base = std::make_unique<SQLite::Database>(chemin, drapeaux, attente_verrou_ms);
        lit_schema(*base);
        return BaseCgd(chemin, std::move(base));
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin);
    }
}

// `nom` only names the image in error messages and becomes chemin_; no file is read.
Resultat<BaseCgd> BaseCgd::ouvre_image(std::span<const unsigned char> octets, const std::filesystem::path& nom) {
    try {
        auto base = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE);
        // SQLite owns the copy and frees it with the connection.
        const auto taille = static_cast<sqlite3_int64>(octets.size());
        // At least 1 byte is requested, because a zero-byte request can return null, which the
        // next line would take for a lack of memory.
        auto* copie = static_cast<unsigned char*>(sqlite3_malloc64(octets.empty() ? 1 : octets.size()));
        if (copie == nullptr) return erreur_autre("Mémoire insuffisante pour lire " + nom.string());
        if (!octets.empty()) std::memcpy(copie, octets.data(), octets.size());
        // Both sizes are the image's length, so the buffer starts exactly full, and RESIZEABLE
        // lets SQLite grow it when the copy is written.
        const int code = sqlite3_deserialize(base->getHandle(), "main", copie, taille, taille,
                                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        // A failure code is thrown so that it goes through the same catch as the schema read.
        if (code != SQLITE_OK) throw SQLite::Exception(base->getHandle(), code);
        lit_schema(*base);
        return BaseCgd(nom, std::move(base));
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, nom);
    }
}

// Returns the table as the schema spells it, so that spelling is what reaches the SQL text: asking
// for "COTATIONS" gives "cotations" when the schema has that.
Resultat<IdentifiantSchema> BaseCgd::table(std::string_view nom) const {
    try {
        if (!memoire_->tables) {
            std::vector<std::string> tables;
            SQLite::Statement requete(*base_, std::string(texte_requete(Requete::ListeTables)));
            while (requete.executeStep()) tables.push_back(requete.getColumn(0).getString());
            memoire_->tables = std::move(tables);
        }
        for (const std::string& nom_table : *memoire_->tables) {
            if (base::egal_sans_casse(nom_table, nom)) return IdentifiantSchema(nom_table);
        }
        return erreur_table_absente(nom, chemin_);
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

// Columns are listed once per table and kept with the nature that nature_declaree derives from
// each declared type; the match is case-blind and returns the schema's spelling.
Resultat<std::pair<IdentifiantSchema, NatureColonne>> BaseCgd::colonne(const IdentifiantSchema& table,
                                                                       std::string_view nom) const {
    try {
        auto trouve = memoire_->colonnes.find(table.nom());
        if (trouve == memoire_->colonnes.end()) {
            std::vector<std::pair<std::string, NatureColonne>> colonnes;
            SQLite::Statement requete(*base_, std::string(texte_requete(Requete::ColonnesTable)));
            // The table name is bound as a parameter, not spliced into the SQL text.
            requete.bind(1, table.nom());
            while (requete.executeStep()) {
                colonnes.emplace_back(requete.getColumn(0).getString(),
                                      nature_declaree(requete.getColumn(1).getString()));
            }
            trouve = memoire_->colonnes.emplace(table.nom(), std::move(colonnes)).first;
        }
        for (const auto& [nom_colonne, nature] : trouve->second) {
            if (base::egal_sans_casse(nom_colonne, nom)) return std::pair{IdentifiantSchema(nom_colonne), nature};
        }
        return erreur_colonne_absente(nom, table.nom(), chemin_);
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

// The table is resolved first, so an unknown name gives the table-absent error before any SQL is
// prepared.
Resultat<JeuEnregistrements> BaseCgd::ouvre_table(std::string_view nom) const {
    auto table_trouvee = table(nom);
    if (!table_trouvee) return table_trouvee.erreur();
    try {
        SQLite::Statement& requete = instruction(texte_table_entiere(*table_trouvee));
        return lit_tout(requete);
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

namespace {

// Checks the query's table and converts each parameter to its column's kind.
Resultat<std::vector<Valeur>> prepare_parametres(const BaseCgd& base, Requete requete,
                                                 std::span<const Valeur> parametres) {
    // An unknown query, or a wrong number of parameters, is refused before the database is
    // touched.
    if (texte_requete(requete).empty() || static_cast<int>(parametres.size()) != nombre_parametres(requete))
        return erreur_autre("Requête mal formée.");
    std::vector<Valeur> convertis(parametres.begin(), parametres.end());
    const std::string_view nom_table = table_requete(requete);
    // A query with no table is not checked, and its parameters go through unconverted.
    if (nom_table.empty()) return convertis;
    auto table = base.table(nom_table);
    if (!table) return table.erreur();
    const auto colonnes = colonnes_parametres(requete);
    // Stops at the shorter of the two lists, so parameters beyond the listed columns are bound as
    // given.
    for (std::size_t i = 0; i < colonnes.size() && i < convertis.size(); ++i) {
        auto colonne = base.colonne(*table, colonnes[i]);
        if (!colonne) return colonne.erreur();
        auto valeur = convertit_pour_colonne(convertis[i], colonne->second, colonne->first.nom());
        if (!valeur) return valeur.erreur();
        convertis[i] = std::move(*valeur);
    }
    return convertis;
}

}  // namespace

// A read: no integrity check is made; the converted parameters are bound as 1, 2, … in order.
Resultat<JeuEnregistrements> BaseCgd::interroge(Requete requete, std::span<const Valeur> parametres) const {
    auto valeurs = prepare_parametres(*this, requete, parametres);
    if (!valeurs) return valeurs.erreur();
    try {
        SQLite::Statement& preparee = instruction(std::string(texte_requete(requete)));
        for (std::size_t i = 0; i < valeurs->size(); ++i) lie(preparee, static_cast<int>(i + 1), (*valeurs)[i]);
        return lit_tout(preparee);
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

Statut BaseCgd::verifie_integrite() const {
    try {
        // Every line of the report is joined with "; ", and a sound file reports a single "ok";
        // the message keeps only the first 200 characters of the report.
        SQLite::Statement controle(*base_, "PRAGMA integrity_check");
        std::string verdict;
        while (controle.executeStep()) {
            if (!verdict.empty()) verdict += "; ";
            verdict += controle.getColumn(0).getString();
        }
        if (verdict != "ok")
            return erreur_autre("Base " + chemin_.string() + " endommagée : " + verdict.substr(0, 200));
        return reussi();
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

Statut BaseCgd::controle_avant_ecriture() {
    // After one passing check, later writes on this object skip the check.
    if (memoire_->integrite_verifiee) return reussi();
    Statut verdict = verifie_integrite();
    if (verdict) memoire_->integrite_verifiee = true;
    return verdict;
}

// Runs the integrity check, then the parameter conversion, then the statement; returns the number
// of rows changed, as given by Statement::exec.
Resultat<int> BaseCgd::execute(Requete requete, std::span<const Valeur> parametres) {
    if (Statut sain = controle_avant_ecriture(); !sain) return sain.erreur();
    auto valeurs = prepare_parametres(*this, requete, parametres);
    if (!valeurs) return valeurs.erreur();
    try {
        SQLite::Statement& preparee = instruction(std::string(texte_requete(requete)));
        for (std::size_t i = 0; i < valeurs->size(); ++i) lie(preparee, static_cast<int>(i + 1), (*valeurs)[i]);
        return preparee.exec();
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

namespace {

// The table, its key column and the key value converted to the column's kind:
// what every keyed read, update and delete checks first.
struct CleFiche {
    // The table as the schema spells it.
    IdentifiantSchema table;
    // The key column as the schema spells it, so the generated SQL uses that spelling.
    IdentifiantSchema colonne;
    // The key value already converted to the key column's kind.
    Valeur valeur;
};

// Stops at the first failure: an unknown table, then an unknown column, then a value that does not
// fit the column.
Resultat<CleFiche> resout_cle(const BaseCgd& base, std::string_view table_nom, std::string_view colonne_cle,
                              const Valeur& valeur_cle) {
    auto t = base.table(table_nom);
    if (!t) return t.erreur();
    auto cle = base.colonne(*t, colonne_cle);
    if (!cle) return cle.erreur();
    auto valeur = convertit_pour_colonne(valeur_cle, cle->second, cle->first.nom());
    if (!valeur) return valeur.erreur();
    return CleFiche{std::move(*t), std::move(cle->first), std::move(*valeur)};
}

}  // namespace

Resultat<JeuEnregistrements> BaseCgd::fiches(std::string_view table_nom, std::string_view colonne_cle,
                                             const Valeur& valeur_cle) const {
    // Reads every row whose key column equals the converted value, with the value bound as the
    // only parameter.
    auto k = resout_cle(*this, table_nom, colonne_cle, valeur_cle);
    if (!k) return k.erreur();
    try {
        SQLite::Statement& requete = instruction(texte_fiche_existe(k->table, k->colonne));
        lie(requete, 1, k->valeur);
        return lit_tout(requete);
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

Resultat<int> BaseCgd::met_a_jour(std::string_view table_nom, std::string_view colonne_cle, const Valeur& valeur_cle,
                                  std::span<const Champ> champs) {
    if (Statut sain = controle_avant_ecriture(); !sain) return sain.erreur();
    auto k = resout_cle(*this, table_nom, colonne_cle, valeur_cle);
    if (!k) return k.erreur();
    // With no fields, no SQL runs and 0 rows are reported, but only after the integrity check and
    // after the key has resolved.
    if (champs.empty()) return 0;
    std::vector<IdentifiantSchema> colonnes;
    std::vector<Valeur> valeurs;
    // Each field is resolved and converted in the order given; a column named twice is not refused
    // here, as it is in ajoute.
    for (const Champ& champ : champs) {
        auto c = colonne(k->table, champ.nom);
        if (!c) return c.erreur();
        auto v = convertit_pour_colonne(champ.valeur, c->second, c->first.nom());
        if (!v) return v.erreur();
        colonnes.push_back(std::move(c->first));
        valeurs.push_back(std::move(*v));
    }
    try {
        SQLite::Statement& requete = instruction(texte_fiche_mise_a_jour(k->table, colonnes, k->colonne));
        // The SET values take parameters 1..k and the key takes k + 1: two fields put the key at
        // parameter 3.
        int numero = 1;
        for (const Valeur& v : valeurs) lie(requete, numero++, v);
        lie(requete, numero, k->valeur);
        return requete.exec();
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

// Returns the number of rows deleted, 0 when no row has that key.
Resultat<int> BaseCgd::supprime(std::string_view table_nom, std::string_view colonne_cle, const Valeur& valeur_cle) {
    if (Statut sain = controle_avant_ecriture(); !sain) return sain.erreur();
    auto k = resout_cle(*this, table_nom, colonne_cle, valeur_cle);
    if (!k) return k.erreur();
    try {
        SQLite::Statement& requete = instruction(texte_fiche_suppression(k->table, k->colonne));
        lie(requete, 1, k->valeur);
        return requete.exec();
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

Statut BaseCgd::ajoute(std::string_view table_nom, std::span<const Champ> champs) {
    if (Statut sain = controle_avant_ecriture(); !sain) return sain.erreur();
    auto t = table(table_nom);
    if (!t) return t.erreur();
    // Checked after the table, so an unknown table is reported first.
    if (champs.empty()) return erreur_autre("Aucune colonne à enregistrer.");
    std::vector<IdentifiantSchema> colonnes;
    std::vector<Valeur> valeurs;
    for (const Champ& champ : champs) {
        auto c = colonne(*t, champ.nom);
        if (!c) return c.erreur();
        auto v = convertit_pour_colonne(champ.valeur, c->second, c->first.nom());
        if (!v) return v.erreur();
        // Compared by the schema's spelling, so "Volume" and "volume" resolve to one column and
        // count as given twice.
        for (const auto& deja : colonnes) {
            if (deja.nom() == c->first.nom())
                return erreur_autre("La colonne « " + deja.nom() + " » est donnée deux fois.");
        }
        colonnes.push_back(std::move(c->first));
        valeurs.push_back(std::move(*v));
    }
    try {
        SQLite::Statement& requete = instruction(texte_insertion(*t, colonnes));
        int numero = 1;
        for (const Valeur& v : valeurs) lie(requete, numero++, v);
        // The count of changed rows is ignored; success means only that the statement ran.
        requete.exec();
        return reussi();
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin_);
    }
}

namespace {

// Runs plain SQL with no parameters and turns any SQLite exception into a Statut.
Statut execute_commande(SQLite::Database& base, const char* commande, const std::filesystem::path& chemin) {
    try {
        base.exec(commande);
        return reussi();
    } catch (const SQLite::Exception& e) {
        return erreur_de_sqlite(e, chemin);
    }
}

}  // namespace

// BEGIN IMMEDIATE takes the write lock at once, so a busy file fails here, after the busy wait,
// rather than at the first write inside.
Statut BaseCgd::commence_transaction() { return execute_commande(*base_, "BEGIN IMMEDIATE", chemin_); }

Statut BaseCgd::valide_transaction() { return execute_commande(*base_, "COMMIT", chemin_); }

void BaseCgd::annule_transaction() {
    try {
        // sqlite3_get_autocommit is non-zero when no transaction is open, so ROLLBACK is only sent
        // inside one; with none open this does nothing.
        if (!sqlite3_get_autocommit(base_->getHandle())) base_->exec("ROLLBACK");
    } catch (const SQLite::Exception&) {
        // Nothing more can be done; closing the file rolls back what is left.
    }
}

}  // namespace kestrane::quotes
