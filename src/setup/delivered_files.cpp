/*
 * Builds the delivered data files in a distribution folder from the project's data folder. A
 * tab-separated file builds each reference database, and a quote text file builds each stock's
 * quote database. The two quote templates are created next, then an empty database for each other
 * .cgd name on the delivered list. Last, the configuration and the demonstration .dat files are
 * copied. Every step reports its failure through one Rapport and the run goes on, so a single bad
 * source does not stop the others. A set of lower-cased names ties the steps together, so that the
 * empty-database step never overwrites a file an earlier step made.
 */
#include "setup/delivered_files.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/file_read.h"
#include "quotes/database.h"
#include "base/ascii_case.h"
#include "quotes/quote_writer.h"
#include "quotes/schema.h"
#include "setup/provisioning.h"
#include "setup/quote_text_file.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

// Splits on every separator with no quoting, so "a\t\tb" gives {"a", "", "b"}, a trailing tab
// gives a trailing empty field and an empty line gives {""}. When find returns npos, fin - debut
// is huge and substr takes the rest of the line.
std::vector<std::string> decoupe(const std::string& ligne, char separateur) {
    std::vector<std::string> champs;
    std::size_t debut = 0;
    while (true) {
        const auto fin = ligne.find(separateur, debut);
        champs.push_back(ligne.substr(debut, fin - debut));
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return champs;
}

// Sends each failure text to the error stream as one line.
class Rapport {
public:
    explicit Rapport(std::ostream& sortie) : sortie_(sortie) {}
    // Returns false, so callers can write `return r.echec(...)` or `!ec || r.echec(...)` and yield
    // the step's result in one expression.
    bool echec(const std::string& texte) {
        sortie_ << texte << "\n";
        return false;
    }

private:
    std::ostream& sortie_;
};

// A fresh file: an earlier one would keep its rows.
bool efface(Rapport& r, const fs::path& chemin) {
    std::error_code ec;
    fs::remove(chemin, ec);
    return !ec || r.echec("cannot replace " + chemin.string());
}

// Recreates the target empty, then reads the whole source before writing anything. A row whose
// field count differs from the header's stops the build, and the new database is left with no
// rows.
bool fais_base_reference(Rapport& r, const fs::path& source, const fs::path& cible, quotes::TypeBase type) {
    if (!efface(r, cible)) return false;
    if (auto s = quotes::cree_base(cible, type); !s) return r.echec(cible.string() + ": " + s.erreur().texte);
    std::ifstream entree(source, std::ios::binary);
    if (!entree) return r.echec("cannot read " + source.string());
    auto base = quotes::BaseCgd::ouvre(cible, quotes::ModeOuverture::LectureEcriture);
    if (!base) return r.echec(cible.string() + ": " + base.erreur().texte);
    const std::string table(quotes::table_de(type).nom);
    std::string ligne;
    std::vector<std::string> colonnes;
    std::vector<std::vector<quotes::Champ>> lignes;
    // Counts every physical line, comments and blanks included, so the numbers in messages match
    // the file.
    int numero = 0;
    while (std::getline(entree, ligne)) {
        ++numero;
        // Drops the carriage return of a CRLF file; otherwise the last column's name and values
        // would carry it.
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne.empty() || ligne.front() == '#') continue;
        auto champs = decoupe(ligne, '\t');
        // The first line that is neither empty nor a comment is taken as the column names; later
        // rows are matched to them by position.
        if (colonnes.empty()) {
            colonnes = std::move(champs);
            continue;
        }
        if (champs.size() != colonnes.size()) {
            return r.echec(source.string() + ":" + std::to_string(numero) + ": expected " +
                           std::to_string(colonnes.size()) + " fields");
        }
        std::vector<quotes::Champ> valeurs;
        for (std::size_t i = 0; i < colonnes.size(); ++i) valeurs.push_back({colonnes[i], quotes::Valeur(champs[i])});
        lignes.push_back(std::move(valeurs));
    }
    // One transaction: a single write to the disk for the whole table.
    const quotes::Statut statut = base->en_transaction([&]() -> quotes::Statut {
        for (const auto& valeurs : lignes) {
            if (auto s = base->ajoute(table, valeurs); !s) return s;
        }
        return quotes::reussi();
    });
    if (!statut) return r.echec(source.string() + ": " + statut.erreur().texte);
    return true;
}

// Reads and parses the quote text before deleting the target. A source that cannot be read or
// parsed therefore leaves any earlier target file as it was.
bool fais_base_cotations(Rapport& r, const fs::path& source, const fs::path& cible) {
    std::string contenu;
    if (base::lit_fichier_entier(source, contenu) != base::LectureEntiere::Lu)
        return r.echec("cannot read " + source.string());
    const setup::LectureTexte lecture = setup::lit_cotations_texte(contenu);
    if (!lecture.ok()) {
        return r.echec(source.string() + ": line " + std::to_string(lecture.ligne) + ": " + lecture.raison);
    }
    if (!efface(r, cible)) return false;
    if (auto s = quotes::cree_modele_cotations(cible); !s) return r.echec(cible.string() + ": " + s.erreur().texte);
    if (auto s = quotes::ecrit_cotations(cible, lecture.cotations); !s)
        return r.echec(cible.string() + ": " + s.erreur().texte);
    return true;
}

// A database file without tables, for the family's databases this program never opens.
bool fais_base_vide(Rapport& r, const fs::path& cible) {
    if (!efface(r, cible)) return false;
    try {
        SQLite::Database base(cible.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // A build product: no need to wait for the disk at each step.
        base.exec("PRAGMA synchronous = OFF");
        // Setting user_version writes it into the file's header, so the file holds a database with
        // no tables.
        base.exec("PRAGMA user_version = 1");
    } catch (const SQLite::Exception& e) {
        return r.echec(cible.string() + ": " + e.what());
    }
    return true;
}

// overwrite_existing replaces a copy from an earlier run instead of failing on it.
bool copie(Rapport& r, const fs::path& source, const fs::path& cible) {
    std::error_code ec;
    fs::copy_file(source, cible, fs::copy_options::overwrite_existing, ec);
    return !ec || r.echec("cannot copy " + source.string() + ": " + ec.message());
}

}  // namespace

bool fabrique_fichiers_livres(const fs::path& donnees, const fs::path& distribution, std::ostream& erreurs) {
    Rapport r(erreurs);
    std::error_code ec;
    fs::create_directories(distribution, ec);
    if (ec) return r.echec("cannot create " + distribution.string());

    // Each step is written `step(...) && ok` with the call first, so a failure never skips the
    // later steps; ok stays false once any step fails.
    bool ok = true;
    std::set<std::string> faits;  // lower-case names of the files made

    for (const auto type : quotes::bases_reference()) {
        const fs::path nom(quotes::nom_fichier(type));
        fs::path source = donnees / "reference" / nom.stem();
        source += ".tsv";
        ok = fais_base_reference(r, source, distribution / nom, type) && ok;
        faits.insert(base::minuscules_ascii(nom.string()));
    }

    // The error_code form does not throw. If data/quotes is missing, ec is set, the loop runs zero
    // times, and the check after the loop reports it.
    for (const auto& entree : fs::directory_iterator(donnees / "quotes", ec)) {
        if (entree.path().extension() != ".txt") continue;
        const std::string nom = entree.path().stem().string() + ".cgd";
        ok = fais_base_cotations(r, entree.path(), distribution / nom) && ok;
        faits.insert(base::minuscules_ascii(nom));
    }
    if (ec) ok = r.echec("cannot list " + (donnees / "quotes").string());

    // Both templates are remade on every run even when a quote file of the same name was built
    // above; the names are recorded so the empty-database pass skips them.
    for (const char* modele : {"coursa.cgd", "coursB.cgd"}) {
        if (!efface(r, distribution / modele)) ok = false;
        if (auto s = quotes::cree_modele_cotations(distribution / modele); !s) ok = r.echec(s.erreur().texte);
        faits.insert(base::minuscules_ascii(modele));
    }

    for (const auto& fichier : fichiers_livres()) {
        const std::string nom(fichier.nom);
        const std::string minuscule = base::minuscules_ascii(nom);
        // The comparison is on lower-cased names, so a list entry "CoursA.CGD" counts as the
        // template "coursa.cgd" already made. Recording each name as well keeps a name listed
        // twice from being built twice.
        if (minuscule.ends_with(".cgd") && !faits.contains(minuscule)) {
            ok = fais_base_vide(r, distribution / nom) && ok;
            faits.insert(minuscule);
        }
    }

    ok = copie(r, donnees / "Config.ini", distribution / "Config.ini") && ok;
    // Of the extra delivered files, only those ending in .dat are copied, each from data/demos.
    for (const auto& fichier : fichiers_livres_supplementaires()) {
        if (fs::path(fichier.nom).extension() != ".dat") continue;
        ok = copie(r, donnees / "demos" / fichier.nom, distribution / fichier.nom) && ok;
    }
    return ok;
}

}  // namespace kestrane::setup
