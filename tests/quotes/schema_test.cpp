/*
 * Checks the schema side of the quote store. cree_base must build each reference table with
 * exactly the expected columns and natures, and leave it empty. A cotations template must start
 * empty and stay untouched when a copy of it is written. convertit_pour_colonne must turn loose
 * user input into the value a column kind holds, or refuse it with ValeurIncompatible. Every fixed
 * query text must prepare against the tables and carry exactly nombre_parametres markers. The
 * tests share no state: each builds its files in its own TempFolder.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>

#include "quotes/database.h"
#include "quotes/french_collation.h"
#include "quotes/readers.h"
#include "store_fixture.h"

namespace kestrane::quotes::testing {
namespace {

// Every table the program reads, with the columns and kinds its callers rely on.
TEST(Schema, ChaqueBaseAvecSesColonnes) {
    // One expected table: the base kind handed to cree_base, the table name looked up in the
    // created file, and its columns in order, each with the nature colonne() must report.
    struct Attendu {
        TypeBase type;
        std::string table;
        std::vector<std::pair<std::string, NatureColonne>> colonnes;
    };
    using N = NatureColonne;
    const Attendu attendus[] = {
        {TypeBase::Cotations,
         "cotations",
         {{"DateAMJ", N::Entier},
          {"DateJMA", N::DateTexte},
          {"PremierCours", N::Reel},
          {"PlusHaut", N::Reel},
          {"PlusBas", N::Reel},
          {"dernierCours", N::Reel},
          {"Volume", N::Entier},
          {"Division", N::Entier}}},
        {TypeBase::ListesActions,
         "ListesActions",
         {{"CodeSicoVam", N::Texte}, {"NomAction", N::Texte}, {"CodeMarche", N::Texte}, {"Secteur", N::Texte}}},
        {TypeBase::ListeSelection,
         "ListeSelection",
         {{"Nom", N::Texte}, {"NomAction", N::Texte}, {"CodeSicoVam", N::Texte}}},
        {TypeBase::Selection, "selection", {{"nom", N::Texte}}},
        {TypeBase::TypeMarche, "TypeMarche", {{"nom", N::Texte}, {"CodeMarche", N::Texte}}},
        {TypeBase::TypeSecteur, "TypeSecteur", {{"nom", N::Texte}}},
        {TypeBase::Monnaie, "Monnaie", {{"nom", N::Texte}, {"Cours", N::Reel}, {"CodeMonnaie", N::Texte}}},
        {TypeBase::Parametres, "Parametres", {{"Nom", N::Texte},           {"Fond", N::Entier},
                                              {"Bordures", N::Entier},     {"PetitBordure", N::Entier},
                                              {"Colcaractere", N::Entier}, {"ColCourbe1", N::Entier},
                                              {"ColCourbe2", N::Entier},   {"ColCourbe3", N::Entier},
                                              {"ColCourbe4", N::Entier},   {"Colquadrillage", N::Entier},
                                              {"DBGrid1Color", N::Entier}, {"DBGrid1textColor", N::Entier},
                                              {"Choix1", N::Booleen},      {"Choix2", N::Booleen},
                                              {"Choix3", N::Booleen},      {"Choix4", N::Booleen},
                                              {"Choix5", N::Booleen},      {"date_debut_periode", N::DateTexte},
                                              {"Graphique", N::Booleen},   {"Choix", N::Libre},
                                              {"Stylo", N::Libre},         {"indice", N::Libre},
                                              {"ParamCourbe2", N::Libre},  {"ParamCourbe3", N::Libre},
                                              {"ParamCourbe4", N::Libre}}},
    };
    TempFolder dossier;
    for (const auto& attendu : attendus) {
        // Each kind gets its own file named after its table, so no kind's creation meets another
        // kind's table.
        const fs::path fichier = dossier.path() / (attendu.table + ".cgd");
        ASSERT_TRUE(cree_base(fichier, attendu.type).ok());
        // cree_base on a file it already built must succeed again, so creation can be run on every
        // start without error.
        ASSERT_TRUE(cree_base(fichier, attendu.type).ok()) << "a second creation changes nothing";
        auto base = BaseCgd::ouvre(fichier, ModeOuverture::Lecture);
        ASSERT_TRUE(base.ok());
        auto table = base->table(attendu.table);
        ASSERT_TRUE(table.ok()) << attendu.table;
        for (const auto& [nom, nature] : attendu.colonnes) {
            auto colonne = base->colonne(*table, nom);
            ASSERT_TRUE(colonne.ok()) << attendu.table << "." << nom;
            EXPECT_EQ(colonne->second, nature) << attendu.table << "." << nom;
        }
        // Opening the table as a row set checks two more things. The column count must equal the
        // list's, so the base has no column beyond those named. The set must also be at its end at
        // once, so creation adds no rows.
        auto jeu = base->ouvre_table(attendu.table);
        ASSERT_TRUE(jeu.ok());
        EXPECT_EQ(jeu->colonnes().size(), attendu.colonnes.size()) << attendu.table;
        EXPECT_TRUE(jeu->fin());
    }
    // The reference list holds seven kinds, one fewer than the eight checked above.
    EXPECT_EQ(bases_reference().size(), 7u);
}

// A template made by cree_modele_cotations reads back with no days, and a stock file copied from
// it accepts a written day without that day reaching the template.
TEST(Schema, ModelesVidesEtIntacts) {
    TempFolder dossier;
    fs::create_directories(dossier.path() / "ctns");
    // Both template paths go through the same steps; ctns is made first because each copy is
    // placed there.
    for (const fs::path& modele : {chemin_modele_a(dossier.path()), chemin_modele_b(dossier.path())}) {
        ASSERT_TRUE(cree_modele_cotations(modele).ok());
        // The range 0 to 99999999 covers any eight-digit DateAMJ, so an empty result means no row
        // at all.
        auto lu = lit_cotations_fichier(modele, 0, 99999999);
        ASSERT_TRUE(lu.ok());
        EXPECT_TRUE(lu->empty());
        // Copying the template gives a stock file the writer and readers accept.
        const fs::path copie = dossier.path() / "ctns" / "12592.cgd";
        // overwrite_existing matters on the second pass, when the copy from the first template is
        // still there.
        fs::copy_file(modele, copie, fs::copy_options::overwrite_existing);
        const std::vector<Cotation> jour{cotation(19981231, 100, 101, 99, 100, 10)};
        ASSERT_TRUE(ecrit_cotations(copie, jour).ok());
        // The copy is found by its code through lit_toutes_cotations under the folder's ctns, not
        // only by its path.
        EXPECT_EQ(*lit_toutes_cotations(dossier.path(), "12592"), jour);
        // The written day lives in the copy only; the template still reads back empty.
        EXPECT_TRUE(lit_cotations_fichier(modele, 0, 99999999)->empty());
    }
    // A template inside a folder that does not exist is refused as FichierAbsent instead of having
    // its folder made.
    EXPECT_EQ(cree_modele_cotations(dossier.path() / "absent" / "coursA.cgd").erreur().nature,
              ErreurBase::Nature::FichierAbsent);
}

// Each case gives an input, the column kind and the expected value, or nullopt when the conversion
// must fail with ValeurIncompatible.
TEST(Conversion, SelonLaNatureDeLaColonne) {
    using N = NatureColonne;
    struct Cas {
        Valeur entree;
        N nature;
        std::optional<Valeur> attendu;  // nullopt: refused
    };
    // Reel takes a decimal comma or dot, trims spaces and reads an exponent (1,5E3 gives 1500.0).
    // It refuses a second separator, an inner space, a bare comma or 1e999, and empty text gives
    // the empty Valeur. Entier accepts 1500,0 but not 1500,5. 9007199254740993, which is 2^53 + 1
    // and has no exact double, comes back unchanged. DateTexte pads day and month, accepts 29
    // February only in a leap year, and refuses ISO order and two-digit years. Booleen reads Vrai
    // and -1 as 1 and faux as 0.
    const Cas cas[] = {
        {"12,5", N::Reel, Valeur(12.5)},
        {"12.5", N::Reel, Valeur(12.5)},
        {" -0,75 ", N::Reel, Valeur(-0.75)},
        {"1,5E3", N::Reel, Valeur(1500.0)},
        {"12,5,1", N::Reel, std::nullopt},
        {"12 500", N::Reel, std::nullopt},
        {",", N::Reel, std::nullopt},
        {"1e999", N::Reel, std::nullopt},
        {"", N::Reel, Valeur()},
        {"1500", N::Entier, Valeur(1500)},
        {"1500,0", N::Entier, Valeur(1500)},
        {"1500,5", N::Entier, std::nullopt},
        {Valeur(std::int64_t{9007199254740993}), N::Entier, Valeur(std::int64_t{9007199254740993})},
        {"5/3/2003", N::DateTexte, Valeur("05/03/2003")},
        {"29/02/2004", N::DateTexte, Valeur("29/02/2004")},
        {"29/02/2003", N::DateTexte, std::nullopt},
        {"2003-03-05", N::DateTexte, std::nullopt},
        {"05/03/03", N::DateTexte, std::nullopt},
        {"Vrai", N::Booleen, Valeur(1)},
        {"-1", N::Booleen, Valeur(1)},
        {"faux", N::Booleen, Valeur(0)},
        {"peut-être", N::Booleen, std::nullopt},
        {Valeur(3.5), N::Texte, Valeur("3.5")},
        {"x'y", N::Texte, Valeur("x'y")},
    };
    for (const auto& c : cas) {
        auto r = convertit_pour_colonne(c.entree, c.nature, "colonne");
        if (c.attendu) {
            ASSERT_TRUE(r.ok()) << c.entree.texte();
            EXPECT_EQ(*r, *c.attendu) << c.entree.texte();
        } else {
            ASSERT_FALSE(r.ok()) << c.entree.texte();
            // Every refusal, whatever the column kind, carries the same error nature.
            EXPECT_EQ(r.erreur().nature, ErreurBase::Nature::ValeurIncompatible);
        }
    }
}

// The fixed texts carry no value: each has exactly the markers its callers bind.
TEST(Catalogue, ParametresLiesSeulement) {
    TempFolder dossier;
    // Tables are declared without column types; preparing a statement only needs the table and
    // column names to exist.
    SQLite::Database base(dossier.path() / "toutes.cgd", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    base.exec(
        "CREATE TABLE cotations (DateAMJ, DateJMA, PremierCours, PlusHaut, PlusBas, dernierCours, Volume, Division);"
        "CREATE TABLE ListesActions (CodeSicoVam, NomAction, CodeMarche, Secteur);"
        "CREATE TABLE Listeselection (Nom, NomAction, CodeSicoVam); CREATE TABLE selection (nom);"
        "CREATE TABLE TypeMarche (Nom, CodeMarche); CREATE TABLE TypeSecteur (nom);"
        "CREATE TABLE Monnaie (Nom, Cours, CodeMonnaie); CREATE TABLE Parametres (Nom)");
    // The collation is registered on this handle before any statement is prepared, so a text that
    // names it can be prepared.
    ASSERT_TRUE(enregistre_collation_francaise(base.getHandle()));
    // Walks Requete by its integer values from 0 up to ColonnesTable.
    for (int n = 0; n <= static_cast<int>(Requete::ColonnesTable); ++n) {
        const auto requete = static_cast<Requete>(n);
        const auto texte = texte_requete(requete);
        // A request with no text has nothing to prepare and is passed over.
        if (texte.empty()) continue;
        // SQLite::Statement throws when a text names a table or column the base above lacks, which
        // fails the test.
        SQLite::Statement instruction(base, std::string(texte));
        // The markers found by SQLite must match the count callers bind, so a text cannot expect a
        // value its callers never give.
        EXPECT_EQ(instruction.getBindParameterCount(), nombre_parametres(requete)) << n;
        // A quote mark means a literal written into the text. Only ParametresAffichage and
        // ListeTables may hold one; every other text takes all its values through markers.
        const auto apostrophes = std::count(texte.begin(), texte.end(), '\'');
        EXPECT_TRUE(apostrophes == 0 || requete == Requete::ParametresAffichage || requete == Requete::ListeTables)
            << n;
    }
}

}  // namespace
}  // namespace kestrane::quotes::testing
