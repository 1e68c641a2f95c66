/*
 * Test fixture that gives each test a temporary application folder with ia, ctns and mod
 * subfolders, one stock's quote file under ctns, and a window model built on demand over that
 * folder. Free helpers build quotes that close at a given price on consecutive weekdays. Member
 * helpers write those quotes to the stock's .cgd file and read or replace the stock's files under
 * ia by extension. Process settings are reset both when the fixture is built and when it is
 * destroyed. The window keeps pointers to the recording message service and event pump owned by
 * the fixture.
 */
#pragma once

// A temporary application folder with one stock's quote file, and a window
// model wired to recording services.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forecast/text_lines.h"
#include "base/atomic_write.h"
#include "forecast/fiche_ia.h"
#include "forecast/reliability_run.h"
#include "quotes/quote_row.h"
#include "quotes/quote_writer.h"
#include "quotes/schema.h"
#include "support/recording.h"
#include "support/temp_folder.h"
#include "base/date_text.h"
#include "base/process_settings.h"

namespace kestrane::testing {

inline quotes::Cotation cotation(std::int32_t amj, double cloture, std::int64_t volume = 1000,
                                 std::int32_t division = 1) {
    // Open, high, low and last are all set to the close, so a quote carries one price.
    quotes::Cotation c;
    c.DateAMJ = amj;
    // Day, month and year are each printed with two digits, except the year; for example, 20010102
    // gives "02" + "/" + "01" + "/" + "2001", that is "02/01/2001".
    c.DateJMA = std::to_string(amj % 100 / 10) + std::to_string(amj % 10) + "/" + std::to_string(amj / 100 % 100 / 10) +
                std::to_string(amj / 100 % 10) + "/" + std::to_string(amj / 10000);
    c.PremierCours = cloture;
    c.PlusHaut = cloture;
    c.PlusBas = cloture;
    c.dernierCours = cloture;
    c.Volume = volume;
    c.Division = division;
    return c;
}

// Weekdays from a yyyymmdd start (which must be a weekday), as dates.
inline std::vector<std::int32_t> jours_ouvres(std::int32_t debut, std::size_t nombre) {
    std::vector<std::int32_t> jours;
    std::int32_t jour = debut;
    while (jours.size() < nombre) {
        jours.push_back(jour);
        // Each following date comes from base::Jour_ouvre_suivant, so weekends are skipped; a
        // count of 0 returns an empty vector.
        jour = base::Jour_ouvre_suivant(jour).value_or(0);
    }
    return jours;
}

class ForecastFixture : public ::testing::Test {
protected:
    ForecastFixture() {
        // The reset here and in the destructor keeps settings changed by one test from reaching
        // the next.
        base::reinitialise_reglages_processus();
        std::filesystem::create_directories(app() / "ia");
        std::filesystem::create_directories(app() / "ctns");
        std::filesystem::create_directories(app() / "mod");
    }
    ~ForecastFixture() override { base::reinitialise_reglages_processus(); }

    const std::filesystem::path& app() const { return dossier_.path(); }
    std::filesystem::path ia(const std::string& extension) const { return app() / "ia" / (code_ + extension); }

    void ecrit_cotations(const std::vector<quotes::Cotation>& cotations) {
        const auto fichier = app() / "ctns" / (code_ + ".cgd");
        // The empty quote file is created only once, so later calls write into the existing file.
        if (!std::filesystem::exists(fichier)) {
            ASSERT_TRUE(quotes::cree_modele_cotations(fichier).ok());
        }
        const auto statut = quotes::ecrit_cotations(fichier, cotations);
        // ASSERT_TRUE only leaves this helper, so callers go on after a failed write; the error
        // text is printed with the failure.
        ASSERT_TRUE(statut.ok()) << statut.erreur().texte;
    }

    // `n` trading days from Tuesday 2 January 2001, day i closing at cloture(i).
    void ecrit_clotures(std::size_t n, const std::function<double(std::size_t)>& cloture) {
        std::vector<quotes::Cotation> c;
        const auto jours = jours_ouvres(20010102, n);
        for (std::size_t i = 0; i < n; ++i) c.push_back(testing::cotation(jours[i], cloture(i)));
        ecrit_cotations(c);
    }

    // A window on this folder, its stock chosen and its period set.
    forecast::Fiche_IA& fiche(const std::string& debut = "01/01/2001", const std::string& fin = "31/12/2001") {
        // The window is built on the first call only; later calls return it unchanged and ignore
        // debut and fin.
        if (!fiche_) {
            forecast::ContexteFiche contexte;
            contexte.dossier_application = app();
            contexte.messages = &messages_;
            contexte.pompe = &pompe_;
            contexte.lNbIterations = 200;
            // A fixed seed and iteration count let two runs on the same data produce the same
            // files for comparison.
            contexte.graine_aleatoire = 12345;
            fiche_ = std::make_unique<forecast::Fiche_IA>(contexte);
            fiche_->txtCodeSicovam.set_texte(code_);
            fiche_->txtCodeSicovamGraph.set_texte(code_);
            fiche_->txtdate1.set_texte(debut);
            fiche_->txtDate2.set_texte(fin);
        }
        return *fiche_;
    }

    // A reliability test of this folder's stock learnt over 2001, with short
    // trainings that any result rate passes.
    forecast::ReglagesFiabilite reglages_fiabilite(int horizon = 1, unsigned travailleurs = 1) const {
        forecast::ReglagesFiabilite r;
        r.dossier_application = app();
        r.code = code_;
        r.debut_amj = 20010101;
        r.fin_amj = 20011231;
        // A minimum result rate of "0" means no training is rejected for its rate.
        r.taux_resultat_min = "0";
        r.horizon = horizon;
        r.essais = 4;
        r.iterations = 100;
        r.travailleurs = travailleurs;
        return r;
    }

    std::vector<std::string> lignes(const std::string& extension) const { return forecast::lit_lignes(ia(extension)); }

    void ecrit(const std::string& extension, const std::vector<std::string>& contenu) {
        ASSERT_TRUE(base::remplace_fichier(ia(extension), forecast::joint_lignes_crlf(contenu)));
    }

    // The weights file of a 1-1-1 network, all weights 0: a model that loads.
    void ecrit_poids() {
        // The explicit length of 12 is needed because the bytes contain NULs, which would end a
        // plain C string early; 16 zero bytes then follow, for 28 bytes in all.
        std::string octets("\xAE\x47\x81\x3F\x03\x00\x01\x00\x01\x00\x01\x00", 12);
        octets.append(16, '\0');
        ASSERT_TRUE(base::remplace_fichier(ia(".app"), octets));
    }

    // The window holds pointers to these services, and fiche_ is declared after them, so it is
    // destroyed first, before the services and the temporary folder it uses.
    RecordingMessageService messages_;
    CountingEventPump pompe_;
    std::string code_ = "13000";

private:
    TempFolder dossier_;
    std::unique_ptr<forecast::Fiche_IA> fiche_;
};

}  // namespace kestrane::testing
