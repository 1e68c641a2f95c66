/*
 * Shared data for the quotes tests. cotation() builds one day from a DateAMJ, ajoute_lignes()
 * inserts rows through BaseCgd inside one transaction, and ecrit_texte() writes raw bytes.
 * DossierApplication gives each test its own copy of an application folder holding the reference
 * bases, both cotations templates, stock 12007 with four days and the listing rows. The folder is
 * filled once, through cree_base, cree_modele_cotations, ecrit_cotations and ajoute_lignes, and
 * only copied per test, so a test may change its copy freely.
 */
#pragma once

// A temporary application folder with the shared databases and one stock,
// filled through the store's own writers.

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/quote_writer.h"
#include "quotes/schema.h"
#include "quotes/stock_code.h"
#include "support/temp_folder.h"

namespace kestrane::quotes::testing {

namespace fs = std::filesystem;

using kestrane::testing::TempFolder;

// Splits the digits of amj into day, month and year for DateJMA, so YYYYMMDD gives DD/MM/YYYY; amj
// must have exactly eight digits for the parts to land right. Division defaults to 1.
inline Cotation cotation(std::int32_t amj, double ouverture, double haut, double bas, double cloture,
                         std::int64_t volume, std::int32_t division = 1) {
    const std::string s = std::to_string(amj);
    return {
        amj,     s.substr(6, 2) + "/" + s.substr(4, 2) + "/" + s.substr(0, 4), ouverture, haut, bas, cloture, volume,
        division};
}

inline void ajoute_lignes(const fs::path& fichier, std::string_view table,
                          const std::vector<std::vector<Champ>>& lignes) {
    // ASSERT_TRUE in this void helper only returns from the helper; a caller that must stop checks
    // HasFatalFailure, as remplit does.
    auto base = BaseCgd::ouvre(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base.ok()) << base.erreur().texte;
    auto fait = base->en_transaction([&]() -> Statut {
        // The lambda stops at the first row ajoute refuses and hands back its status to
        // en_transaction, so later rows are not tried.
        for (const auto& ligne : lignes) {
            if (auto r = base->ajoute(table, ligne); !r) return r;
        }
        return reussi();
    });
    ASSERT_TRUE(fait.ok()) << fait.erreur().texte;
}

inline void ecrit_texte(const fs::path& fichier, const std::string& contenu) {
    // Binary mode writes the bytes as given, with no newline translation.
    std::ofstream sortie(fichier, std::ios::binary);
    sortie << contenu;
}

// Stock "12007" with four days; markets, sectors, selections, currencies and
// the display row. Names are given out of order so the orderings show.
class DossierApplication : public ::testing::Test {
protected:
    // The fixture is built once per run and copied for each test: every
    // write to a database waits for the disk, copies do not.
    void SetUp() override {
        // Function statics: the template folder and its filling are made on the first SetUp of the
        // run and kept for every later test until the program ends.
        static const TempFolder modele;
        static const bool rempli = remplit(modele.path());
        // If filling failed, rempli stays false, so every test of this fixture fails here, not
        // only the first.
        ASSERT_TRUE(rempli);
        // Copies the whole template tree into this test's own TempFolder, replacing any file
        // already there.
        fs::copy(modele.path(), app(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The dereference assumes chemin_cotations accepts code 12007.
        fichier_stock = *chemin_cotations(app(), "12007");
    }

    const fs::path& app() const { return dossier_.path(); }

    fs::path fichier_stock;

private:
    static bool remplit(const fs::path& app) {
        remplit_dans(app);
        // Turns the fatal failures of remplit_dans, whose ASSERTs can only return from a void
        // function, into a bool that can initialise the static flag.
        return !::testing::Test::HasFatalFailure();
    }

    static void remplit_dans(const fs::path& app) {
        fs::create_directories(app / "ctns");
        fs::create_directories(app / "gestn");
        for (TypeBase type : bases_reference()) {
            auto cree = cree_base(chemin_base_reference(app, type), type);
            ASSERT_TRUE(cree.ok()) << cree.erreur().texte;
        }
        ASSERT_TRUE(cree_modele_cotations(chemin_modele_a(app)).ok());
        ASSERT_TRUE(cree_modele_cotations(chemin_modele_b(app)).ok());

        // The stock file is built as an empty template, then takes four days written out of date
        // order; the third day has volume 0 and the fourth a division of 2.
        const fs::path stock = *chemin_cotations(app, "12007");
        ASSERT_TRUE(cree_modele_cotations(stock).ok());
        const std::vector<Cotation> jours{
            cotation(20030305, 10.0, 11.0, 9.5, 10.5, 1000),
            cotation(20030303, 9.0, 10.0, 8.5, 9.5, 800),
            cotation(20030304, 9.5, 10.5, 9.0, 10.0, 0),
            cotation(20030306, 21.0, 22.0, 20.0, 21.5, 500, 2),
        };
        auto ecrit = ecrit_cotations(stock, jours);
        ASSERT_TRUE(ecrit.ok()) << ecrit.erreur().texte;

        // Path of a reference base inside this folder.
        const auto gestn = [&](TypeBase t) { return chemin_base_reference(app, t); };
        // Code 12040 is listed twice, under markets SM and SM2, so callers meet one code with more
        // than one market.
        ajoute_lignes(
            gestn(TypeBase::ListesActions), "ListesActions",
            {{{"CodeSicoVam", "12007"}, {"NomAction", "Vallée"}, {"CodeMarche", "RM"}, {"Secteur", "Banques"}},
             {{"CodeSicoVam", "13000"}, {"NomAction", "Acier"}, {"CodeMarche", "RM"}, {"Secteur", "Industrie"}},
             {{"CodeSicoVam", "12040"}, {"NomAction", "Banque du Nord"}, {"CodeMarche", "SM"}, {"Secteur", "Banques"}},
             {{"CodeSicoVam", "12040"},
              {"NomAction", "Banque du Nord"},
              {"CodeMarche", "SM2"},
              {"Secteur", "Banques"}}});
        ajoute_lignes(gestn(TypeBase::ListeSelection), "Listeselection",
                      {{{"Nom", "Favoris"}, {"NomAction", "Vallée"}, {"CodeSicoVam", "12007"}},
                       {{"Nom", "Favoris"}, {"NomAction", "Acier"}, {"CodeSicoVam", "13000"}},
                       {{"Nom", "Autres"}, {"NomAction", "Banque du Nord"}, {"CodeSicoVam", "12040"}}});
        ajoute_lignes(gestn(TypeBase::Selection), "selection", {{{"nom", "Favoris"}}, {{"nom", "Autres"}}});
        ajoute_lignes(
            gestn(TypeBase::TypeMarche), "TypeMarche",
            {{{"Nom", "Second marché"}, {"CodeMarche", "SM"}}, {{"Nom", "Règlement mensuel"}, {"CodeMarche", "RM"}}});
        ajoute_lignes(gestn(TypeBase::TypeSecteur), "TypeSecteur", {{{"nom", "Industrie"}}, {{"nom", "Banques"}}});
        // One rate is a double and one is text with a decimal comma, a form convertit_pour_colonne
        // reads as a Reel.
        ajoute_lignes(gestn(TypeBase::Monnaie), "Monnaie",
                      {{{"Nom", "Euro"}, {"Cours", 1.0}, {"CodeMonnaie", "EUR"}},
                       {{"Nom", "Dollar"}, {"Cours", "1,1"}, {"CodeMonnaie", "USD"}}});
        // Only the row named PARAMETRES carries the display values. The row named AUTRE sits
        // beside it, so a reader must pick the PARAMETRES row by name. Its booleans come as text
        // and as integers, and its date is unpadded.
        ajoute_lignes(gestn(TypeBase::Parametres), "Parametres",
                      {{{"Nom", "AUTRE"}, {"Fond", 1}},
                       {{"Nom", "PARAMETRES"},
                        {"Fond", 0x112233},
                        {"Bordures", 2},
                        {"PetitBordure", 3},
                        {"Colcaractere", 4},
                        {"ColCourbe1", 5},
                        {"ColCourbe2", 6},
                        {"ColCourbe3", 7},
                        {"ColCourbe4", 8},
                        {"Colquadrillage", 9},
                        {"DBGrid1Color", 10},
                        {"DBGrid1textColor", 11},
                        {"Choix1", "Vrai"},
                        {"Choix4", 1},
                        {"date_debut_periode", "2/1/2003"},
                        {"Graphique", -1}}});
    }

    TempFolder dossier_;
};

}  // namespace kestrane::quotes::testing
