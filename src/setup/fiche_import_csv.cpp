/*
 * Drives the CSV import window as plain state. choisit_fichier reads and detects the file and
 * fills the preview. The market and stock pickers fill the destination fields: choosing a market
 * lists its stocks and chains to the stock choice, which sets txtCodeAction. Importer_Click checks
 * the destination, asks for confirmation when needed, then reads the rows and writes them. Both
 * passes report to one shared gauge through suivi, which also pumps events so Annuler_Click can
 * set the cancel flag mid-run. The outcome is kept in bilan_ and shown as a message.
 */
#include "setup/fiche_import_csv.h"

#include <algorithm>

#include "base/text_trim.h"
#include "quotes/stock_code.h"
#include "setup/csv_fields.h"
#include "setup/csv_quotes.h"

namespace kestrane::setup {

namespace fs = std::filesystem;

Fiche_ImportCsv::Fiche_ImportCsv(fs::path dossier_application, ui::MessageService& messages)
    : dossier_(std::move(dossier_application)), messages_(messages) {}

void Fiche_ImportCsv::Form_Load() {
    // The market list is rebuilt from scratch, so loading twice does not duplicate entries.
    // Choosing the first market chains to its stocks and clears txtCodeAction when no stock is
    // chosen.
    txtMarche = {};
    txtCodeAction.clear();
    if (auto marches = quotes::lit_marches(dossier_)) {
        for (const auto& m : *marches) txtMarche.elements.push_back(m.Nom);
    }
    if (!txtMarche.elements.empty()) {
        txtMarche.texte = txtMarche.elements.front();
        txtMarche_Click();
    }
}

void Fiche_ImportCsv::txtMarche_Click() {
    txtCodeMarche.clear();
    // The lookup can fail or find no code; either way txtCodeMarche stays empty and the stock list
    // below comes out empty.
    if (auto code = quotes::lit_code_marche(dossier_, txtMarche.texte); code && *code) txtCodeMarche = **code;
    actions_.clear();
    if (auto actions = quotes::lit_actions_du_marche(dossier_, txtCodeMarche)) actions_ = std::move(*actions);
    txtAction = {};
    for (const auto& a : actions_) txtAction.elements.push_back(a.NomAction);
    // The stock chosen before stays chosen when the market lists it.
    const auto meme = std::find_if(actions_.begin(), actions_.end(),
                                   [&](const quotes::ActionListee& a) { return a.CodeSicoVam == txtCodeAction; });
    // Otherwise none is: a merge must never go into a stock nobody picked.
    if (meme != actions_.end()) txtAction.texte = meme->NomAction;
    // Runs even when no stock matched. With the text empty, txtCodeAction is cleared, so a stale
    // code from the previous market cannot remain.
    txtAction_Click();
}

void Fiche_ImportCsv::txtAction_Click() {
    const auto choisie = std::find_if(actions_.begin(), actions_.end(),
                                      [&](const quotes::ActionListee& a) { return a.NomAction == txtAction.texte; });
    txtCodeAction = choisie == actions_.end() ? std::string() : choisie->CodeSicoVam;
}

bool Fiche_ImportCsv::choisit_fichier(const fs::path& fichier) {
    txtFichier = fichier.string();
    // Clears everything from the previous file first, so a file that fails leaves no old preview,
    // detection or contents to import.
    problemes.clear();
    apercu_colonnes.clear();
    apercu.clear();
    ordre_date_a_choisir = false;
    detection_ = {};
    std::string raison;
    if (!lit_fichier_csv(fichier, contenu_, raison)) {
        contenu_.clear();
        txtDetection = raison;
        return false;
    }
    detection_ = detecte_format_csv(contenu_);
    apercu = detection_.apercu;
    if (!detection_.reconnu) {
        txtDetection = resume_detection(detection_);
        return false;
    }
    if (detection_.format.entete) {
        apercu_colonnes = detection_.entetes;
    } else {
        // A file without a header line is previewed under the names of the roles detected for its
        // columns.
        for (const RoleColonne r : detection_.format.roles) apercu_colonnes.push_back(nom_role(r));
    }
    ordre_date_a_choisir = detection_.date_ambigue;
    ordre_date = detection_.format.ordre_date;
    // A file named after its stock ("AAPL.csv") proposes that code for a new stock.
    if (txtNouveauCode.empty() && quotes::code_action_valide(fichier.stem().string())) {
        txtNouveauCode = fichier.stem().string();
    }
    montre_detection();
    return true;
}

void Fiche_ImportCsv::choisit_ordre_date(OrdreDate ordre) {
    // Ignored unless the detection left the order open, and only the two day/month orders are
    // accepted. Writing into detection_.format too makes the import read the dates in the chosen
    // order.
    if (!ordre_date_a_choisir) return;
    if (ordre != OrdreDate::JourMoisAnnee && ordre != OrdreDate::MoisJourAnnee) return;
    ordre_date = ordre;
    detection_.format.ordre_date = ordre;
    montre_detection();
}

void Fiche_ImportCsv::montre_detection() {
    DetectionCsv montree = detection_;
    // Once chosen, the order is no longer "to choose".
    if (montree.date_ambigue && montree.format.ordre_date != OrdreDate::JourMoisAnnee) montree.date_ambigue = false;
    txtDetection = resume_detection(montree);
}

DestinationImport Fiche_ImportCsv::destination() const {
    DestinationImport d;
    d.mode = mode;
    if (mode == ModeImport::NouvelleAction) {
        // The new stock's code and name are taken without surrounding blanks, so "  AAPL " becomes
        // "AAPL" and a code of only blanks becomes empty, which Importer_Click refuses.
        d.code = std::string(base::sans_blancs(txtNouveauCode));
        d.nom = std::string(base::sans_blancs(txtNouveauNom));
    } else {
        d.code = txtCodeAction;
    }
    d.marche = txtCodeMarche;
    d.prix_en_francs = prix_en_francs;
    return d;
}

// Each progress call also yields to the event pump, so a click on Annuler can run during the
// import. Returning false asks the reader or writer to stop.
bool Fiche_ImportCsv::suivi(std::size_t fait, std::size_t total) {
    if (jauge_ != nullptr) {
        jauge_->set_maximum(static_cast<int>(total));
        jauge_->set_value(static_cast<int>(fait));
    }
    if (pompe_ != nullptr) pompe_->yield();
    return !annulation_;
}

namespace {

// "1 séance nouvelle", "2 séances nouvelles": the words take an "s" from 2 on.
std::string accorde(std::size_t n, std::string_view mot) { return std::string(mot) + (n > 1 ? "s" : ""); }
std::string compte(std::size_t n, std::string_view mot) { return std::to_string(n) + " " + accorde(n, mot); }

}  // namespace

bool Fiche_ImportCsv::confirme_fusion(const DestinationImport& d, const LectureCsv& lecture) {
    const auto apercu = apercu_import(dossier_, d, lecture.cotations, lecture.donnes);
    if (!apercu) {
        // Without the stock's days there are no counts to ask about: merge nothing, and say why.
        const auto lues = quotes::lit_toutes_cotations(dossier_, d.code);
        messages_.affiche_message("Importation impossible",
                                  lues ? "les cotations de " + d.code + " sont illisibles" : lues.erreur().texte);
        return false;
    }
    const auto choisie = std::find_if(actions_.begin(), actions_.end(),
                                      [&](const quotes::ActionListee& a) { return a.CodeSicoVam == d.code; });
    const std::string nom = choisie == actions_.end() ? d.code : choisie->NomAction;
    // For 2 new days, 1 changed and 0 unchanged, this gives "2 séances nouvelles, 1 modifiée"; the
    // unchanged count is added only when above zero.
    std::string ligne_2 = compte(apercu->nouveaux, question_fusionner_seances) + " " +
                          accorde(apercu->nouveaux, question_fusionner_nouvelles) + ", " +
                          compte(apercu->modifies, question_fusionner_modifiees);
    if (apercu->inchanges > 0) ligne_2 += ", " + compte(apercu->inchanges, question_fusionner_inchangees);
    return messages_.demande_confirmation(std::string(question_fusionner_1) + nom + " (" + d.code + ") :",
                                          ligne_2 + " ?");
}

bool Fiche_ImportCsv::Importer_Click() {
    // Guards against a second click during an import, which the event pump in suivi makes
    // possible.
    if (en_cours) return false;
    if (!detection_.reconnu) {
        messages_.affiche_message("Importation impossible", "choisissez d'abord un fichier CSV lisible");
        return false;
    }
    const DestinationImport d = destination();
    if (d.code.empty()) {
        messages_.affiche_message("Impossible, vous devez", d.mode == ModeImport::NouvelleAction
                                                                ? "donner le code de la nouvelle action"
                                                                : "sélectionner une action");
        return false;
    }
    if (const std::string refus = verifie_destination(dossier_, d); !refus.empty()) {
        messages_.affiche_message("Importation impossible", refus);
        return false;
    }
    if (d.mode == ModeImport::Remplacement &&
        !messages_.demande_confirmation(std::string(question_remplacer_1),
                                        std::string(question_remplacer_2) + txtAction.texte + " ?")) {
        return false;
    }
    en_cours = true;
    annulation_ = false;
    problemes.clear();
    // Reading is the first half of the gauge, writing the second.
    const LectureCsv lecture = lit_cotations_csv(
        contenu_, detection_.format, [this](std::size_t fait, std::size_t total) { return suivi(fait, 2 * total); });
    if (lecture.annulee) {
        bilan_ = {};
        bilan_.annule = true;
        bilan_.message_1 = "Importation annulée";
        bilan_.message_2 = "aucune cotation n'a été modifiée";
    } else if (!lecture.ok()) {
        for (const auto& p : lecture.problemes) problemes.push_back(texte_probleme(p));
        bilan_ = {};
        bilan_.message_1 = "Fichier incorrect, rien n'a été importé";
        bilan_.message_2 = problemes.front();
    } else if (d.mode == ModeImport::Fusion && !confirme_fusion(d, lecture)) {
        // Declined, or the stock could not be read (said already): nothing written.
        en_cours = false;
        // A declined merge returns before the final message and empties the gauge, since nothing
        // was written.
        if (jauge_ != nullptr) jauge_->set_value(0);
        return false;
    } else {
        const std::size_t n = lecture.cotations.size();
        bilan_ = importe_cotations(dossier_, d, lecture.cotations, lecture.donnes,
                                   [this, n](std::size_t fait, std::size_t) { return suivi(n + fait, 2 * n); });
    }
    en_cours = false;
    // The gauge is set full only on success; after a cancelled or failed import it stays where the
    // run stopped.
    if (bilan_.ok && jauge_ != nullptr) jauge_->set_value(static_cast<int>(2 * lecture.cotations.size()));
    messages_.affiche_message(bilan_.message_1, bilan_.message_2);
    if (!bilan_.ok) return false;
    if (d.mode == ModeImport::NouvelleAction) {
        // The new stock is listed now: the pickers show it, and a second file merges into it.
        txtCodeAction = d.code;
        txtMarche_Click();
        mode = ModeImport::Fusion;
        txtNouveauCode.clear();
        txtNouveauNom.clear();
    }
    return true;
}

}  // namespace kestrane::setup
