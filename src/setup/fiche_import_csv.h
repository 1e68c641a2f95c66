#pragma once

// The window "Importer un fichier CSV" without a toolkit: the file chosen is
// read and its format detected, a preview of its first rows is shown before
// anything is written, the user chooses the date order when the file leaves it
// open and the currency of its prices before 1999, then the stock it goes
// into: a listed stock the user picks (days merged after a question that
// counts them, or the whole history replaced) or a new stock added to the
// stock list of its market. The import runs with a gauge and can be
// cancelled; a failed, declined or cancelled import changes nothing.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/readers.h"
#include "setup/csv_detection.h"
#include "setup/csv_import.h"
#include "ui/drop_down_list.h"
#include "ui/message_service.h"
#include "ui/progress_gauge.h"
#include "ui/report_list.h"

namespace kestrane::setup {

class Fiche_ImportCsv {
public:
    Fiche_ImportCsv(std::filesystem::path dossier_application, ui::MessageService& messages);

    // The gauge of the import and the pump that lets the cancel button work
    // while it runs (none: no gauge, no cancel).
    void set_jauge(ui::ProgressGauge* jauge) { jauge_ = jauge; }
    void set_pompe(ui::EventPump* pompe) { pompe_ = pompe; }

    // Load: the markets by name with the first chosen, and its stocks, none
    // of them chosen: an import goes only where the user said.
    void Form_Load();

    // The file chosen: read, detected and previewed. False when it cannot be
    // imported; `txtDetection` then says why.
    bool choisit_fichier(const std::filesystem::path& fichier);
    // Day first or month first, for a file whose dates fit both.
    void choisit_ordre_date(OrdreDate ordre);

    // The market chosen: its code, and its stocks in `txtAction`; the stock
    // chosen before stays chosen when this market lists it, else none is.
    void txtMarche_Click();
    // The listed stock chosen in `txtAction` (by its name).
    void txtAction_Click();

    // "Importer": imports into the destination chosen; true when done.
    bool Importer_Click();
    // "Annuler", while an import runs.
    void Annuler_Click() { annulation_ = true; }

    // The controls.
    std::string txtFichier;
    std::string txtDetection;  // what was detected, or why the file cannot be read
    // The preview: column titles (the file's header, or the roles) and the
    // fields of the first data lines as they stand in the file.
    std::vector<std::string> apercu_colonnes;
    std::vector<std::vector<std::string>> apercu;
    // The date order choice, offered only when the file leaves it open.
    bool ordre_date_a_choisir = false;
    OrdreDate ordre_date = OrdreDate::JourMoisAnnee;
    // Prices dated before 1999 are francs (else euros, today's sources).
    bool prix_en_francs = false;
    // The destination.
    ModeImport mode = ModeImport::Fusion;
    ui::ListeDeroulante txtMarche;
    std::string txtCodeMarche;
    ui::ListeDeroulante txtAction;  // names of the market's stocks
    std::string txtCodeAction;      // code of the listed stock chosen
    std::string txtNouveauCode;
    std::string txtNouveauNom;
    // The problems of the last import, one per line of the file.
    std::vector<std::string> problemes;
    // While an import runs: the cancel button is live, the others are not.
    bool en_cours = false;

    // A file was read and recognised.
    bool fichier_reconnu() const { return detection_.reconnu; }
    const BilanImport& dernier_bilan() const { return bilan_; }

    // Question before a replacement, which drops the days the file lacks.
    static constexpr std::string_view question_remplacer_1 = "Confirmez vous le remplacement";
    static constexpr std::string_view question_remplacer_2 = "de toutes les cotations de ";
    // Question before a merge: "Fusionner dans Vallée (12007) :" then
    // "2 séances nouvelles, 1 modifiée ?" (", 3 inchangées" when some are);
    // the words take an "s" from 2 on.
    static constexpr std::string_view question_fusionner_1 = "Fusionner dans ";
    static constexpr std::string_view question_fusionner_seances = "séance";
    static constexpr std::string_view question_fusionner_nouvelles = "nouvelle";
    static constexpr std::string_view question_fusionner_modifiees = "modifiée";
    static constexpr std::string_view question_fusionner_inchangees = "inchangée";

private:
    DestinationImport destination() const;
    bool confirme_fusion(const DestinationImport& d, const LectureCsv& lecture);
    bool suivi(std::size_t fait, std::size_t total);
    void montre_detection();

    std::filesystem::path dossier_;
    ui::MessageService& messages_;
    ui::ProgressGauge* jauge_ = nullptr;
    ui::EventPump* pompe_ = nullptr;
    std::string contenu_;
    DetectionCsv detection_;
    std::vector<quotes::ActionListee> actions_;
    BilanImport bilan_;
    bool annulation_ = false;
};

}  // namespace kestrane::setup
