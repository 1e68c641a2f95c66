/*
 * Hostile input is fed to the quotes store routines: names that carry SQL, table and column names
 * chosen by the caller, files that are not databases, damaged in-memory images, a rewritten index,
 * missing tables, a lock held by another connection, a batch that fails midway, and stock codes
 * that point outside the folder. Each test runs in the DossierApplication folder and records every
 * box, line and question the user would see. Most checks pair a refusal with proof that nothing
 * changed, such as row counts read back, file bytes compared, or the ErreurBase nature returned.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "quotes/database.h"
#include "quotes/database_copy.h"
#include "quotes/readers.h"
#include "quotes/record_routines.h"
#include "quotes/stock_check.h"
#include "store_fixture.h"
#include "support/recording.h"

namespace kestrane::quotes::testing {
namespace {

using kestrane::testing::RecordingMessageService;

// Adds a message recorder to the folder fixture: boxes holds error boxes with title and text,
// shown holds two-line messages with a question flag, and answers queues the replies given to
// questions.
class EntreesHostiles : public DossierApplication {
protected:
    RecordingMessageService messages;
};

// colonnes_fiche and valeurs_fiche are parallel: the i-th value goes into the i-th column, here
// one row for 07/03/2003 written both as DateJMA and as DateAMJ.
const std::vector<std::string> colonnes_fiche{"DateJMA",      "PremierCours", "PlusHaut", "PlusBas",
                                              "dernierCours", "Volume",       "DateAMJ",  "Division"};
const std::vector<std::string> valeurs_fiche{"07/03/2003", "1", "2", "0.5", "1.5", "10", "20030307", "1"};

// Each trap is passed as a plain name to every lookup and must match nothing rather than widen or
// end the query. The two counts after the loop show that the DELETE inside the second trap never
// ran.
TEST_F(EntreesHostiles, NomsPiegesNeChangentPasLesRequetes) {
    const std::string pieges[] = {
        "x' OR '1'='1",
        "x'; DELETE FROM ListesActions; --",
        "Acier' --",
        "\" OR 1=1 --",
        "Favoris' UNION SELECT name, name, name FROM sqlite_master --",
    };
    for (const auto& piege : pieges) {
        auto actions = lit_actions_par_nom(app(), piege);
        // A trap must give an empty result, not an error, so ok() is asserted before the value is
        // read.
        ASSERT_TRUE(actions.ok()) << piege;
        EXPECT_TRUE(actions->empty()) << piege;
        auto code = lit_code_action(app(), piege);
        ASSERT_TRUE(code.ok());
        EXPECT_FALSE(code->has_value()) << piege;
        auto selection = lit_actions_de_la_selection(app(), piege);
        ASSERT_TRUE(selection.ok());
        EXPECT_TRUE(selection->empty()) << piege;
        EXPECT_TRUE(lit_actions_du_marche(app(), piege)->empty());
        EXPECT_TRUE(lit_actions_du_secteur(app(), piege)->empty());
        EXPECT_FALSE(lit_monnaie(app(), piege)->has_value());
        EXPECT_FALSE(lit_code_marche(app(), piege)->has_value());
        EXPECT_FALSE(Action_existe(app(), piege, messages));
    }
    EXPECT_EQ(lit_actions_selectionnees(app())->size(), 3u);
    EXPECT_EQ(lit_actions_du_marche(app(), "RM")->size(), 2u);
}

// A stock and a selection whose names hold quotes and SQL are stored and found as they are.
TEST_F(EntreesHostiles, NomsPiegesStockesTelsQuels) {
    // Both kinds of quote, a semicolon and a comment marker sit inside the stored names, so every
    // lookup must pass them on as data.
    const std::string nom = "Robert\"; DROP TABLE ListesActions; --";
    const std::string selection = "Ma \"sélection\" ; DELETE FROM Listeselection";
    ajoute_lignes(chemin_base_reference(app(), TypeBase::ListesActions), "ListesActions",
                  {{{"CodeSicoVam", "66666"}, {"NomAction", nom}, {"CodeMarche", "RM"}, {"Secteur", "Banques"}}});
    ajoute_lignes(chemin_base_reference(app(), TypeBase::ListeSelection), "Listeselection",
                  {{{"Nom", selection}, {"NomAction", nom}, {"CodeSicoVam", "66666"}}});
    EXPECT_TRUE(Action_existe(app(), nom, messages));
    EXPECT_EQ(lit_code_action(app(), nom)->value_or(""), "66666");
    auto choisies = lit_actions_de_la_selection(app(), selection);
    ASSERT_TRUE(choisies.ok());
    ASSERT_EQ(choisies->size(), 1u);
    EXPECT_EQ(choisies->front().NomAction, nom);
    // Each count rises by one (3 to 4 selected, 2 to 4 on RM is not expected: 2 to 3), showing the
    // rows went in as plain values.
    EXPECT_EQ(lit_actions_selectionnees(app())->size(), 4u);
    EXPECT_EQ(lit_actions_du_marche(app(), "RM")->size(), 3u);
}

// Table and column names cannot be bound as parameters, so each hostile name must make
// Enregistre_fiche fail with exactly one box titled after it, and must make Supprime_fiche return
// 0.
TEST_F(EntreesHostiles, TableOuColonneNommeeParLAppelant) {
    struct Cas {
        std::string table;
        std::vector<std::string> noms;
        std::string cle_suppression;
    };
    // Copies the usual column list and swaps one entry; noms_avec(3, X) gives DateJMA,
    // PremierCours, PlusHaut, X, dernierCours, and so on.
    auto noms_avec = [](std::size_t i, std::string nom) {
        auto noms = colonnes_fiche;
        noms[i] = std::move(nom);
        return noms;
    };
    // In order: a table name with a second statement appended, the SQLite catalogue, a column name
    // that closes a bracketed identifier, and a column name that closes a double-quoted one to
    // slip in an extra assignment.
    const Cas cas[] = {
        {"cotations; DROP TABLE cotations", colonnes_fiche, "DateJMA"},
        {"sqlite_master", colonnes_fiche, "name"},
        {"cotations", noms_avec(0, "DateJMA] = '' OR 1=1 --"), "DateJMA] = '' OR 1=1 --"},
        {"cotations", noms_avec(3, "PlusBas\" = 0, \"Volume"), "DateJMA\" = \"DateJMA"},
    };
    for (const auto& c : cas) {
        // Cleared on each pass so that the size check counts only this case's box.
        messages.boxes.clear();
        EXPECT_FALSE(Enregistre_fiche(app(), "ctns", "12007", c.table, valeurs_fiche, c.noms, messages));
        ASSERT_EQ(messages.boxes.size(), 1u) << c.table;
        EXPECT_EQ(messages.boxes[0].title, "Fonction : Enregistre_fiche");
        EXPECT_EQ(Supprime_fiche(app(), "ctns", "12007", c.table, "05/03/2003", c.cle_suppression, messages), 0);
    }
    // No confirmation may be asked before a refusal, whatever the case.
    for (const auto& montre : messages.shown) EXPECT_FALSE(montre.question) << "no question before a refusal";
    // Opened read-only to show that the injected column name never became a real column, and that
    // stock 12007 still holds its 4 quotes.
    auto base = BaseCgd::ouvre(fichier_stock, ModeOuverture::Lecture);
    ASSERT_TRUE(base.ok());
    auto colonne = base->table("cotations");
    ASSERT_TRUE(colonne.ok());
    EXPECT_EQ(base->colonne(*colonne, "PlusBas\" = 0, \"Volume").erreur().nature, ErreurBase::Nature::ColonneAbsente);
    EXPECT_EQ(lit_toutes_cotations(app(), "12007")->size(), 4u);
}

TEST_F(EntreesHostiles, FichierQuiNEstPasUneBase) {
    // The path that code 99999 maps to is filled with 4096 bytes of text, so the file exists but
    // has no database header.
    const fs::path faux = *chemin_cotations(app(), "99999");
    ecrit_texte(faux, std::string(4096, 'x'));
    auto lu = lit_toutes_cotations(app(), "99999");
    ASSERT_FALSE(lu.ok());
    EXPECT_EQ(lu.erreur().nature, ErreurBase::Nature::PasUneBase);
    EXPECT_NE(lu.erreur().texte.find("n'est pas une base"), std::string::npos);

    EXPECT_FALSE(Enregistre_fiche(app(), "ctns", "99999", "cotations", valeurs_fiche, colonnes_fiche, messages));
    // A yes is queued so that a delete would go ahead if it asked. The empty shown list proves it
    // never asks, and the file size proves nothing was written.
    messages.answers = {true};
    EXPECT_EQ(Supprime_fiche(app(), "ctns", "99999", "cotations", "05/03/2003", "DateJMA", messages), 0);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].title, "Fonction : Supprime_fiche");
    EXPECT_TRUE(messages.shown.empty());  // no question for a file that cannot be used
    EXPECT_EQ(fs::file_size(faux), 4096u);

    // cree_base must refuse to build over a file that is not a database, rather than replace it.
    EXPECT_EQ(cree_base(faux, TypeBase::Cotations).erreur().nature, ErreurBase::Nature::PasUneBase);
}

TEST_F(EntreesHostiles, ImageEnMemoireEndommagee) {
    std::ifstream entree(*chemin_cotations(app(), "12007"), std::ios::binary);
    const std::vector<unsigned char> bonne((std::istreambuf_iterator<char>(entree)), {});
    // ouvre_image reads a byte copy of a real quote file, which should give the same 4 rows by
    // date as the file on disk.
    auto base = BaseCgd::ouvre_image(bonne, "12007.cgd");
    ASSERT_TRUE(base.ok());
    EXPECT_EQ(base->interroge(Requete::CotationsParDate)->nombre_lignes(), 4u);

    const std::vector<unsigned char> texte(4096, 'x');
    const auto pas_une_base = BaseCgd::ouvre_image(texte, "x.cgd");
    ASSERT_FALSE(pas_une_base.ok());
    EXPECT_EQ(pas_une_base.erreur().nature, ErreurBase::Nature::PasUneBase);

    // Every page after the first scrambled: a message, whatever is asked.
    std::vector<unsigned char> abimee = bonne;
    // From offset 100 to the end, each byte becomes the low byte of i*7. Either the open or the
    // query may fail, and each failure must carry a non-empty text. If both succeed, only the
    // absence of a crash is checked.
    for (std::size_t i = 100; i < abimee.size(); ++i) abimee[i] = static_cast<unsigned char>(i * 7);
    auto lue = BaseCgd::ouvre_image(abimee, "12007.cgd");
    if (lue.ok()) {
        const auto cotations = lue->interroge(Requete::CotationsParDate);
        if (!cotations.ok()) {
            EXPECT_FALSE(cotations.erreur().texte.empty());
        }
    } else {
        EXPECT_FALSE(lue.erreur().texte.empty());
    }
}

// An index that no longer matches its table: SQLite opens the file, and a row
// written through it would be hidden from reads by date. Nothing is written
// and no figure read; the message names the file.
TEST_F(EntreesHostiles, IndexEndommageRefuse) {
    {
        // writable_schema allows the catalogue row to be edited, so index cotations_DateAMJ is now
        // declared on Volume. The block closes the connection before the store opens the file.
        SQLite::Database base(fichier_stock, SQLite::OPEN_READWRITE);
        base.exec("PRAGMA writable_schema = ON");
        base.exec(
            "UPDATE sqlite_master SET sql = 'CREATE INDEX \"cotations_DateAMJ\" ON \"cotations\"(\"Volume\")' "
            "WHERE name = 'cotations_DateAMJ'");
    }
    std::ifstream entree(fichier_stock, std::ios::binary);
    const std::string avant((std::istreambuf_iterator<char>(entree)), {});
    // Each refusal must name the file followed by " endommagée", so the user learns which file is
    // damaged.
    const auto refus = [&](const ErreurBase& e) {
        EXPECT_NE(e.texte.find(fichier_stock.string() + " endommagée"), std::string::npos) << e.texte;
    };

    const std::vector<Cotation> jour{cotation(20030310, 1, 1, 1, 1, 1)};
    const auto ecrit = ecrit_cotations(fichier_stock, jour);
    ASSERT_FALSE(ecrit.ok());
    refus(ecrit.erreur());
    EXPECT_FALSE(Enregistre_fiche(app(), "ctns", "12007", "cotations", valeurs_fiche, colonnes_fiche, messages));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("endommagée"), std::string::npos) << messages.boxes[0].text;
    auto base = BaseCgd::ouvre(fichier_stock, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base.ok());
    // Adds and deletes made straight through BaseCgd are refused too, not only those made through
    // the higher routines.
    const std::vector<Champ> champs = {{"DateAMJ", Valeur(std::int64_t{20030311})}};
    const auto ajout = base->ajoute("cotations", champs);
    ASSERT_FALSE(ajout.ok());
    refus(ajout.erreur());
    const auto suppression = base->supprime("cotations", "DateAMJ", Valeur(std::int64_t{20030303}));
    ASSERT_FALSE(suppression.ok());
    refus(suppression.erreur());

    const auto lu = lit_toutes_cotations(app(), "12007");
    ASSERT_FALSE(lu.ok());
    refus(lu.erreur());
    const auto periode = lit_cotations_periode(app(), "12007", 0, 99999999);
    ASSERT_FALSE(periode.ok());
    refus(periode.erreur());
    // The integrity check reports the same damage as the reads, in the same wording.
    const auto controle = verifie_base_cotations(fichier_stock);
    ASSERT_FALSE(controle.ok());
    refus(controle.erreur());

    std::ifstream apres_entree(fichier_stock, std::ios::binary);
    // The file must match the bytes read before any attempt, so none of the refused calls wrote
    // anything.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(apres_entree)), {}), avant);
}

TEST_F(EntreesHostiles, TableAbsente) {
    // Code 88888 gets a valid SQLite file that has only an unrelated table. A read must report
    // TableAbsente and name cotations, and an empty Monnaie reference base must do the same for
    // lit_monnaies.
    const fs::path vide = *chemin_cotations(app(), "88888");
    {
        SQLite::Database base(vide, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        base.exec("CREATE TABLE autre (x)");
    }
    auto lu = lit_cotations_periode(app(), "88888", 0, 99999999);
    ASSERT_FALSE(lu.ok());
    EXPECT_EQ(lu.erreur().nature, ErreurBase::Nature::TableAbsente);
    EXPECT_NE(lu.erreur().texte.find("cotations"), std::string::npos);

    fs::remove(chemin_base_reference(app(), TypeBase::Monnaie));
    {
        SQLite::Database base(chemin_base_reference(app(), TypeBase::Monnaie),
                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    }
    EXPECT_EQ(lit_monnaies(app()).erreur().nature, ErreurBase::Nature::TableAbsente);
}

TEST_F(EntreesHostiles, FichierVerrouilleParUnAutreProgramme) {
    // This second connection holds an exclusive transaction with an uncommitted delete. Reads and
    // writes report Verrouille, the box mentions another program, and after ROLLBACK the 4 rows
    // are back, so the delete never reached the file.
    SQLite::Database autre(fichier_stock, SQLite::OPEN_READWRITE);
    autre.exec("BEGIN EXCLUSIVE");
    autre.exec("DELETE FROM cotations WHERE DateAMJ = 20030303");

    auto lu = lit_toutes_cotations(app(), "12007");
    ASSERT_FALSE(lu.ok());
    EXPECT_EQ(lu.erreur().nature, ErreurBase::Nature::Verrouille);
    EXPECT_FALSE(Enregistre_fiche(app(), "ctns", "12007", "cotations", valeurs_fiche, colonnes_fiche, messages));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("autre programme"), std::string::npos);
    const std::vector<Cotation> jour{cotation(20030310, 1, 1, 1, 1, 1)};
    EXPECT_EQ(ecrit_cotations(fichier_stock, jour).erreur().nature, ErreurBase::Nature::Verrouille);

    autre.exec("ROLLBACK");
    EXPECT_EQ(lit_toutes_cotations(app(), "12007")->size(), 4u);
}

// A failure in the middle of a batch leaves the file as it was.
TEST_F(EntreesHostiles, EcritureInterrompueNeLaisseRien) {
    {
        SQLite::Database base(fichier_stock, SQLite::OPEN_READWRITE);
        // The trigger aborts only the insert for 20030320. The batch rewrites 05/03, adds 19/03
        // and then hits the trigger. Afterwards there are still 4 rows and 05/03/2003 (index 2,
        // oldest first) keeps its original values, so the first two writes were rolled back.
        base.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON cotations WHEN NEW.DateAMJ = 20030320 "
            "BEGIN SELECT RAISE(ABORT, 'refus'); END");
    }
    const std::vector<Cotation> jours{cotation(20030305, 7, 7, 7, 7, 7), cotation(20030319, 1, 1, 1, 1, 1),
                                      cotation(20030320, 2, 2, 2, 2, 2)};
    EXPECT_FALSE(ecrit_cotations(fichier_stock, jours).ok());
    auto toutes = lit_toutes_cotations(app(), "12007");
    ASSERT_TRUE(toutes.ok());
    ASSERT_EQ(toutes->size(), 4u);
    EXPECT_EQ((*toutes)[2], cotation(20030305, 10.0, 11.0, 9.5, 10.5, 1000));
}

TEST_F(EntreesHostiles, CodesQuiSortiraientDuDossier) {
    // Parent references, both kinds of separator, an absolute path, a name that already carries
    // the extension, and an empty code. Each one gets the invalid-code message on save, a return
    // of 0 on delete, and CodeRefuse on read.
    const std::string codes[] = {"../gestn/dblistac", "..", "a/b", "a\\b", "/etc/passwd", "12007.cgd", ""};
    for (const auto& code : codes) {
        messages.shown.clear();
        messages.boxes.clear();
        EXPECT_FALSE(Enregistre_fiche(app(), "ctns", code, "cotations", valeurs_fiche, colonnes_fiche, messages));
        ASSERT_EQ(messages.shown.size(), 1u) << code;
        EXPECT_EQ(messages.shown[0].first, "Code d'action non valide");
        EXPECT_EQ(Supprime_fiche(app(), "ctns", code, "cotations", "05/03/2003", "DateJMA", messages), 0);
        auto lu = lit_toutes_cotations(app(), code);
        ASSERT_FALSE(lu.ok());
        EXPECT_EQ(lu.erreur().nature, ErreurBase::Nature::CodeRefuse);
    }
    // A folder name that climbs out of the tree is refused as well, and the selection still holds
    // its 3 stocks.
    EXPECT_FALSE(Enregistre_fiche(app(), "../ctns", "12007", "cotations", valeurs_fiche, colonnes_fiche, messages));
    EXPECT_EQ(lit_actions_selectionnees(app())->size(), 3u);
}

}  // namespace
}  // namespace kestrane::quotes::testing
