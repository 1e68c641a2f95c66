/*
 * Builds, on top of TempFolder, an application folder that the import tests can run against:
 * gestn, ctns and arch subfolders, the stock list and market bases, the quote template, two
 * markets (PM and NAS) and stock 12007 on PM with three days of quotes. The bases are created
 * before any row is added, because the private ajoute helper opens an existing base. The jour
 * helper makes a quote row from a date and a close. cotations and actions read the data back
 * through the quotes readers and turn a failed read into an empty vector.
 */
#pragma once

// An application folder with what the imports need: the stock list, the
// markets, the quote template and one listed stock with quotes.

#include <string>
#include <vector>

#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/quote_writer.h"
#include "quotes/readers.h"
#include "quotes/schema.h"
#include "support/temp_folder.h"
#include "base/date_text.h"

namespace kestrane::testing {

// Derives the other prices from the close so each day has distinct values, e.g. jour(20030113, 10)
// gives open 9, high 11, low 8, close 10 and volume 1000; the dd/mm/yyyy text is derived from the
// same yyyymmdd date.
inline quotes::Cotation jour(std::int32_t amj, double cloture, std::int64_t volume = 1000) {
    quotes::Cotation c;
    c.DateAMJ = amj;
    c.DateJMA = base::DateAMJ_vers_JMA(amj);
    c.PremierCours = cloture - 1;
    c.PlusHaut = cloture + 1;
    c.PlusBas = cloture - 2;
    c.dernierCours = cloture;
    c.Volume = volume;
    return c;
}

class QuoteStoreFolder : public TempFolder {
public:
    QuoteStoreFolder() {
        std::filesystem::create_directories(path() / "gestn");
        std::filesystem::create_directories(path() / "ctns");
        std::filesystem::create_directories(path() / "arch");
        const auto liste = quotes::chemin_base_reference(path(), quotes::TypeBase::ListesActions);
        quotes::cree_base(liste, quotes::TypeBase::ListesActions);
        const auto marches = quotes::chemin_base_reference(path(), quotes::TypeBase::TypeMarche);
        quotes::cree_base(marches, quotes::TypeBase::TypeMarche);
        quotes::cree_modele_cotations(quotes::chemin_modele_a(path()));
        ajoute(marches, "TypeMarche",
               {{"Nom", quotes::Valeur("Premier marché")}, {"CodeMarche", quotes::Valeur("PM")}});
        ajoute(marches, "TypeMarche", {{"Nom", quotes::Valeur("Nasdaq")}, {"CodeMarche", quotes::Valeur("NAS")}});
        ajoute(liste, "ListesActions",
               {{"CodeSicoVam", quotes::Valeur("12007")},
                {"NomAction", quotes::Valeur("Ardennes")},
                {"CodeMarche", quotes::Valeur("PM")},
                {"Secteur", quotes::Valeur("Industrie")}});
        // The stock's base is built from the quote template and then filled with closes 10, 11 and
        // 12 on 13 to 15 January 2003, which the archive tests later expect to read back.
        const auto base = path() / "ctns" / "12007.cgd";
        quotes::cree_modele_cotations(base);
        const std::vector<quotes::Cotation> jours{jour(20030113, 10), jour(20030114, 11), jour(20030115, 12)};
        quotes::ecrit_cotations(base, jours);
    }

    // A stock that has no base and a stock that cannot be read both give an empty vector, so tests
    // compare by value and never need to unwrap an optional.
    std::vector<quotes::Cotation> cotations(const std::string& code) const {
        auto lues = quotes::lit_toutes_cotations(path(), code);
        return lues ? *lues : std::vector<quotes::Cotation>{};
    }

    std::vector<quotes::ActionListee> actions(const std::string& marche) const {
        auto lues = quotes::lit_actions_du_marche(path(), marche);
        return lues ? *lues : std::vector<quotes::ActionListee>{};
    }

private:
    // Opens the base read-write and appends one row of named fields; if the open fails, nothing is
    // added and no error is raised, so a broken setup only shows in later assertions.
    static void ajoute(const std::filesystem::path& fichier, const char* table, std::vector<quotes::Champ> champs) {
        auto base = quotes::BaseCgd::ouvre(fichier, quotes::ModeOuverture::LectureEcriture);
        if (base) base->ajoute(table, champs);
    }
};

}  // namespace kestrane::testing
