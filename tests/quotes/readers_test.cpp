/*
 * Exercises the quote and list readers against the application folder built by the
 * DossierApplication fixture. The stock 12007 there holds quotes for 20030303 to 20030306, beside
 * lists of stocks, selections, markets, sectors, currencies and display parameters. The tests
 * cover period and full reads, writes that replace a day, the text insert query and every list
 * reader. They also cover the French rules for names: sorting folds accents and case, matching
 * folds case but keeps accents, and file, table and column names match in any case. Every reader
 * returns a result whose ok() is checked before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/readers.h"
#include "store_fixture.h"

namespace kestrane::quotes::testing {
namespace {

using Lecteurs = DossierApplication;

// Reduces quotes to their DateAMJ so that both content and order can be compared in one check.
std::vector<std::int32_t> dates(const std::vector<Cotation>& cotations) {
    std::vector<std::int32_t> sortie;
    for (const auto& c : cotations) sortie.push_back(c.DateAMJ);
    return sortie;
}

TEST_F(Lecteurs, PeriodeBornesComprisesDansLesDeuxOrdres) {
    struct Cas {
        std::int32_t debut, fin;
        Ordre ordre;
        std::vector<std::int32_t> attendu;
    };
    // Both bounds are included, and Decroissant only reverses the order. A start after the end
    // gives an empty list, not a swapped range.
    const Cas cas[] = {
        {20030304, 20030305, Ordre::Croissant, {20030304, 20030305}},
        {20030304, 20030305, Ordre::Decroissant, {20030305, 20030304}},
        {20030305, 20030305, Ordre::Croissant, {20030305}},  // start and end equal: that day only
        {20030101, 20031231, Ordre::Croissant, {20030303, 20030304, 20030305, 20030306}},
        {20030307, 20030310, Ordre::Croissant, {}},
        {20030306, 20030303, Ordre::Croissant, {}},
    };
    for (const auto& c : cas) {
        auto lu = lit_cotations_periode(app(), "12007", c.debut, c.fin, c.ordre);
        // On failure, erreur().texte carries the reason, which is streamed into the message.
        ASSERT_TRUE(lu.ok()) << lu.erreur().texte;
        EXPECT_EQ(dates(*lu), c.attendu) << c.debut << ".." << c.fin;
    }
}

TEST_F(Lecteurs, CotationRelueChampParChamp) {
    auto toutes = lit_toutes_cotations(app(), "12007");
    ASSERT_TRUE(toutes.ok());
    ASSERT_EQ(dates(*toutes), (std::vector<std::int32_t>{20030303, 20030304, 20030305, 20030306}));
    EXPECT_EQ(toutes->back(), cotation(20030306, 21.0, 22.0, 20.0, 21.5, 500, 2));
    // The fixture stores 20030304 with volume 0, and DateJMA is dd/mm/yyyy text with leading
    // zeros.
    EXPECT_EQ((*toutes)[1].Volume, 0);
    EXPECT_EQ((*toutes)[1].DateJMA, "04/03/2003");
}

TEST_F(Lecteurs, EcritureRemplaceLeJourExistant) {
    const std::vector<Cotation> nouveaux{cotation(20030305, 1, 2, 0.5, 1.5, 7), cotation(20030307, 3, 4, 2, 3, 9)};
    // 20030305 already existed, so its row is replaced in place and only 20030307 is added, giving
    // five days rather than six.
    ASSERT_TRUE(ecrit_cotations(fichier_stock, nouveaux).ok());
    auto toutes = lit_toutes_cotations(app(), "12007");
    ASSERT_TRUE(toutes.ok());
    EXPECT_EQ(dates(*toutes), (std::vector<std::int32_t>{20030303, 20030304, 20030305, 20030306, 20030307}));
    EXPECT_EQ((*toutes)[2], nouveaux[0]);
}

// The import hands the quote insertion the eight values as texts, prices with a decimal comma.
TEST_F(Lecteurs, AjoutEnTexteConvertiSelonLesColonnes) {
    auto base = BaseCgd::ouvre(fichier_stock, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base.ok());
    // The eight texts are converted by column type: "12,5" becomes the real 12.5 and "1500" an
    // integer. Field names are matched without regard to case, as "dateamj" shows.
    const Valeur textes[] = {"20030311", "12,5", "13", "12,25", "12,75", "1500", "11/03/2003", "1"};
    auto ajout = base->execute(Requete::CotationAjout, textes);
    ASSERT_TRUE(ajout.ok()) << ajout.erreur().texte;
    const Valeur bornes[] = {"20030311", "20030311"};
    auto lu = base->interroge(Requete::CotationsPeriode, bornes);
    ASSERT_TRUE(lu.ok());
    ASSERT_EQ(lu->nombre_lignes(), 1u);
    EXPECT_EQ(lu->champ("PremierCours"), Valeur(12.5));
    EXPECT_EQ(lu->champ("dateamj"), Valeur(20030311));
    EXPECT_EQ(lu->champ("Volume"), Valeur(1500));

    // A word in a real column makes the whole insert fail with ValeurIncompatible.
    const Valeur mauvais[] = {"20030312", "douze", "13", "12", "12", "1", "12/03/2003", "1"};
    auto refus = base->execute(Requete::CotationAjout, mauvais);
    ASSERT_FALSE(refus.ok());
    EXPECT_EQ(refus.erreur().nature, ErreurBase::Nature::ValeurIncompatible);
}

TEST_F(Lecteurs, DivisionAbsenteVautUn) {
    // The added row gives no Division; the reader returns 1, so later divisions by it stay
    // neutral.
    ajoute_lignes(fichier_stock, "cotations",
                  {{{"DateAMJ", 20030310}, {"DateJMA", "10/03/2003"}, {"dernierCours", 5.0}}});
    auto lu = lit_cotations_periode(app(), "12007", 20030310, 20030310);
    ASSERT_TRUE(lu.ok());
    ASSERT_EQ(lu->size(), 1u);
    EXPECT_EQ(lu->front().Division, 1);
}

TEST_F(Lecteurs, ListesDesActions) {
    // Stocks of a market come sorted by name, with code, name, market and sector filled.
    auto marche = lit_actions_du_marche(app(), "RM");
    ASSERT_TRUE(marche.ok());
    ASSERT_EQ(marche->size(), 2u);
    EXPECT_EQ(marche->front(), (ActionListee{"13000", "Acier", "RM", "Industrie"}));
    EXPECT_EQ(marche->back().NomAction, "Vallée");

    // Each stock of a sector once, though it is listed on two markets.
    auto secteur = lit_actions_du_secteur(app(), "Banques");
    ASSERT_TRUE(secteur.ok());
    ASSERT_EQ(secteur->size(), 2u);
    EXPECT_EQ(secteur->front(), (ActionListee{"12040", "Banque du Nord", "", ""}));
    EXPECT_EQ(secteur->back().CodeSicoVam, "12007");

    auto nom = lit_actions_par_nom(app(), "Acier");
    ASSERT_TRUE(nom.ok());
    EXPECT_EQ(nom->size(), 1u);

    // An unknown name is not an error: the read succeeds with an empty optional.
    auto code = lit_code_action(app(), "Banque du Nord");
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(code->value_or(""), "12040");
    auto inconnu = lit_code_action(app(), "Inconnue");
    ASSERT_TRUE(inconnu.ok());
    EXPECT_FALSE(inconnu->has_value());
}

TEST_F(Lecteurs, SelectionsMarchesSecteurs) {
    auto favoris = lit_actions_de_la_selection(app(), "Favoris");
    ASSERT_TRUE(favoris.ok());
    ASSERT_EQ(favoris->size(), 2u);
    // Selection rows hold the selection name, the stock name and the code, in that order.
    EXPECT_EQ(favoris->front(), (ActionSelectionnee{"Favoris", "Acier", "13000"}));

    // Names of selected stocks from every selection come sorted by name.
    auto toutes = lit_actions_selectionnees(app());
    ASSERT_TRUE(toutes.ok());
    std::vector<std::string> noms;
    for (const auto& a : *toutes) noms.push_back(a.NomAction);
    EXPECT_EQ(noms, (std::vector<std::string>{"Acier", "Banque du Nord", "Vallée"}));

    auto selections = lit_selections(app());
    ASSERT_TRUE(selections.ok());
    EXPECT_EQ(*selections, (std::vector<std::string>{"Autres", "Favoris"}));

    auto marches = lit_marches(app());
    ASSERT_TRUE(marches.ok());
    // Markets are name then code, sorted by name; the code is looked up by the market's full name.
    EXPECT_EQ(*marches, (std::vector<Marche>{{"Règlement mensuel", "RM"}, {"Second marché", "SM"}}));
    auto code = lit_code_marche(app(), "Second marché");
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(code->value_or(""), "SM");

    auto secteurs = lit_secteurs(app());
    ASSERT_TRUE(secteurs.ok());
    EXPECT_EQ(*secteurs, (std::vector<std::string>{"Banques", "Industrie"}));
}

TEST_F(Lecteurs, MonnaiesEtParametres) {
    auto monnaies = lit_monnaies(app());
    ASSERT_TRUE(monnaies.ok());
    // Currencies are name, rate and code, sorted by name.
    EXPECT_EQ(*monnaies, (std::vector<Monnaie>{{"Dollar", 1.1, "USD"}, {"Euro", 1.0, "EUR"}}));
    auto dollar = lit_monnaie(app(), "Dollar");
    ASSERT_TRUE(dollar.ok());
    ASSERT_TRUE(dollar->has_value());
    EXPECT_DOUBLE_EQ((*dollar)->Cours, 1.1);

    auto parametres = lit_parametres_affichage(app());
    ASSERT_TRUE(parametres.ok());
    ASSERT_TRUE(parametres->has_value());
    const EnregistrementParametres& p = **parametres;
    // Colour, grid colour, option flags, start date and chart flag all come from the parameters
    // row.
    EXPECT_EQ(p.Fond, 0x112233);
    EXPECT_EQ(p.DBGrid1textColor, 11);
    EXPECT_TRUE(p.Choix1);
    EXPECT_FALSE(p.Choix2);
    EXPECT_TRUE(p.Choix4);
    EXPECT_EQ(p.date_debut_periode, "02/01/2003");
    EXPECT_TRUE(p.Graphique);
}

TEST_F(Lecteurs, ParametresSansLaLigne) {
    auto base = BaseCgd::ouvre(chemin_base_reference(app(), TypeBase::Parametres), ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base.ok());
    // With the PARAMETRES row deleted, the read still succeeds but holds no value.
    ASSERT_TRUE(base->supprime("parametres", "nom", Valeur("PARAMETRES")).ok());
    auto parametres = lit_parametres_affichage(app());
    ASSERT_TRUE(parametres.ok());
    EXPECT_FALSE(parametres->has_value());
}

// Names sort as a French reader expects, accents and case folded; they match
// with case folded and accents kept.
TEST_F(Lecteurs, NomsALaFrancaise) {
    // Under the folded sort, "eiffage" comes before "Éramet" because "ei" precedes "er", and
    // "Éramet" comes before "Vallée".
    ajoute_lignes(
        chemin_base_reference(app(), TypeBase::ListesActions), "ListesActions",
        {{{"CodeSicoVam", "20001"}, {"NomAction", "Zodiac"}, {"CodeMarche", "RM"}, {"Secteur", "Équipement"}},
         {{"CodeSicoVam", "20002"}, {"NomAction", "Éramet"}, {"CodeMarche", "RM"}, {"Secteur", "Industrie"}},
         {{"CodeSicoVam", "20003"}, {"NomAction", "eiffage"}, {"CodeMarche", "RM"}, {"Secteur", "Industrie"}}});
    ajoute_lignes(chemin_base_reference(app(), TypeBase::ListeSelection), "Listeselection",
                  {{{"Nom", "société"}, {"NomAction", "Zodiac"}, {"CodeSicoVam", "20001"}}});
    ajoute_lignes(chemin_base_reference(app(), TypeBase::Selection), "selection", {{{"nom", "SOCIÉTÉ"}}});

    auto marche = lit_actions_du_marche(app(), "RM");
    ASSERT_TRUE(marche.ok()) << marche.erreur().texte;
    std::vector<std::string> noms;
    for (const auto& a : *marche) noms.push_back(a.NomAction);
    EXPECT_EQ(noms, (std::vector<std::string>{"Acier", "eiffage", "Éramet", "Vallée", "Zodiac"}));

    // Upper-case accented letters fold too: "SOCIÉTÉ" finds the row stored as "société", and
    // "ÉQUIPEMENT" finds "Équipement".
    auto selection = lit_actions_de_la_selection(app(), "SOCIÉTÉ");
    ASSERT_TRUE(selection.ok());
    ASSERT_EQ(selection->size(), 1u);
    EXPECT_EQ(selection->front().CodeSicoVam, "20001");
    auto selections = lit_selections(app());
    ASSERT_TRUE(selections.ok());
    EXPECT_EQ(*selections, (std::vector<std::string>{"Autres", "Favoris", "SOCIÉTÉ"}));

    auto secteur = lit_actions_du_secteur(app(), "ÉQUIPEMENT");
    ASSERT_TRUE(secteur.ok());
    ASSERT_EQ(secteur->size(), 1u);
    EXPECT_EQ(secteur->front().NomAction, "Zodiac");
    auto code = lit_code_action(app(), "ÉRAMET");
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(code->value_or(""), "20002");
    auto marche_accentue = lit_code_marche(app(), "SECOND MARCHÉ");
    ASSERT_TRUE(marche_accentue.ok());
    EXPECT_EQ(marche_accentue->value_or(""), "SM");
}

// Two names that differ only by their accents are two names: every look-up
// by name finds its own row, in any case, and never the other.
TEST_F(Lecteurs, NomsQuiNeDifferentQueParLesAccents) {
    // Each table gets a pair of rows whose names differ only by accents, with distinct codes to
    // tell which row was found.
    const auto gestn = [&](TypeBase t) { return chemin_base_reference(app(), t); };
    ajoute_lignes(
        gestn(TypeBase::ListesActions), "ListesActions",
        {{{"CodeSicoVam", "13001"}, {"NomAction", "Société Générale"}, {"CodeMarche", "ML1"}, {"Secteur", "Crédit"}},
         {{"CodeSicoVam", "13002"}, {"NomAction", "Societe Generale"}, {"CodeMarche", "ML2"}, {"Secteur", "Credit"}}});
    ajoute_lignes(gestn(TypeBase::ListeSelection), "Listeselection",
                  {{{"Nom", "Sélection"}, {"NomAction", "Société Générale"}, {"CodeSicoVam", "13001"}},
                   {{"Nom", "Selection"}, {"NomAction", "Societe Generale"}, {"CodeSicoVam", "13002"}}});
    ajoute_lignes(gestn(TypeBase::TypeMarche), "TypeMarche",
                  {{{"Nom", "Marché libre"}, {"CodeMarche", "ML1"}}, {{"Nom", "Marche libre"}, {"CodeMarche", "ML2"}}});
    ajoute_lignes(gestn(TypeBase::Monnaie), "Monnaie",
                  {{{"Nom", "Écu"}, {"Cours", 6.5}, {"CodeMonnaie", "XEU"}},
                   {{"Nom", "Ecu"}, {"Cours", 1.5}, {"CodeMonnaie", "ECU"}}});

    // Each look-up gives the codes of the rows it found.
    using Codes = std::vector<std::string>;
    using Lecture = std::function<Codes(std::string_view)>;
    // A failed read gives an empty list here, so an error and a missing row look the same to these
    // checks.
    const auto codes_actions = [](const auto& lu) {
        Codes codes;
        if (!lu) return codes;
        for (const auto& a : *lu) codes.push_back(a.CodeSicoVam);
        return codes;
    };
    const auto un_code = [](const auto& lu) { return lu && lu->has_value() ? Codes{**lu} : Codes{}; };
    const Lecture par_nom = [&](std::string_view n) { return codes_actions(lit_actions_par_nom(app(), n)); };
    const Lecture code_action = [&](std::string_view n) { return un_code(lit_code_action(app(), n)); };
    const Lecture secteur = [&](std::string_view n) { return codes_actions(lit_actions_du_secteur(app(), n)); };
    const Lecture selection = [&](std::string_view n) { return codes_actions(lit_actions_de_la_selection(app(), n)); };
    const Lecture marche = [&](std::string_view n) { return un_code(lit_code_marche(app(), n)); };
    const Lecture monnaie = [&](std::string_view n) {
        const auto lu = lit_monnaie(app(), n);
        return lu && lu->has_value() ? Codes{(*lu)->CodeMonnaie} : Codes{};
    };
    struct Cas {
        const char* requete;
        Lecture lit;
        std::string nom;
        Codes attendu;
    };
    // A mix of accented and plain letters ("Société Generale") matches neither row, since accents
    // must agree letter by letter.
    const Cas cas[] = {
        {"stock by name (10)", par_nom, "Société Générale", {"13001"}},
        {"stock by name (10)", par_nom, "Societe Generale", {"13002"}},
        {"stock by name (10)", par_nom, "SOCIÉTÉ GÉNÉRALE", {"13001"}},
        {"stock by name (10)", par_nom, "Société Generale", {}},
        {"stock code (11)", code_action, "Société Générale", {"13001"}},
        {"stock code (11)", code_action, "Societe Generale", {"13002"}},
        {"stock code (11)", code_action, "societe generale", {"13002"}},
        {"sector (9)", secteur, "Crédit", {"13001"}},
        {"sector (9)", secteur, "CREDIT", {"13002"}},
        {"selection (12)", selection, "Sélection", {"13001"}},
        {"selection (12)", selection, "selection", {"13002"}},
        {"market code (16)", marche, "MARCHÉ LIBRE", {"ML1"}},
        {"market code (16)", marche, "Marche libre", {"ML2"}},
        {"currency (19)", monnaie, "Écu", {"XEU"}},
        {"currency (19)", monnaie, "ecu", {"ECU"}},
    };
    for (const auto& c : cas) EXPECT_EQ(c.lit(c.nom), c.attendu) << c.requete << ": " << c.nom;
}

// Names of tables, columns and files in another case are the same names.
TEST_F(Lecteurs, NomsSansEgardALaCasse) {
    // The folder and the file are renamed to another case, and the readers still find them.
    fs::rename(app() / "gestn", app() / "GESTN");
    fs::rename(app() / "GESTN" / "monnaie.cgd", app() / "GESTN" / "Monnaie.CGD");
    auto monnaies = lit_monnaies(app());
    ASSERT_TRUE(monnaies.ok()) << monnaies.erreur().texte;
    EXPECT_EQ(monnaies->size(), 2u);

    // A stock file whose table and columns are spelt differently.
    const fs::path autre = app() / "ctns" / "AUTRE.cgd";
    {
        SQLite::Database base(autre, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        base.exec(
            "CREATE TABLE Cotations (dateAMJ INTEGER, DateJMA DATETEXT, PremierCours REAL, Plushaut REAL, "
            "PlusBas REAL, DernierCours REAL, volume INTEGER, division INTEGER)");
        base.exec("INSERT INTO Cotations VALUES (20040102, '02/01/2004', 1, 2, 0.5, 1.5, 10, 3)");
    }
    auto lu = lit_toutes_cotations(app(), "autre");
    ASSERT_TRUE(lu.ok()) << lu.erreur().texte;
    ASSERT_EQ(lu->size(), 1u);
    EXPECT_EQ(lu->front(), cotation(20040102, 1, 2, 0.5, 1.5, 10, 3));
}

}  // namespace
}  // namespace kestrane::quotes::testing
