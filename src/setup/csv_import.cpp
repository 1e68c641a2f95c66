/*
 * Checks where an import goes, then writes quotes already read into a stock and, for a new stock,
 * adds it to the stock list. importe_csv reads the CSV text with lit_cotations_csv and passes the
 * result to importe_cotations. importe_cotations checks the destination again, builds the new
 * quote database through NouvelleBaseCotations, lists a new stock and then puts the database in
 * place. Progress callbacks are wrapped so that a cancel during writing is remembered, and reading
 * and writing share one progress scale.
 */
#include "setup/csv_import.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "base/file_read.h"
#include "base/text_trim.h"
#include "quotes/app_paths.h"
#include "base/ascii_case.h"
#include "quotes/french_collation.h"
#include "quotes/database.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "setup/csv_fields.h"
#include "setup/quote_file_rebuild.h"
#include "setup/text_encoding.h"
#include "quotes/price_conversion.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTableActions = "ListesActions";

struct Listage {
    bool code_liste = false;
    bool nom_pris = false;  // another stock has that name
};

// What "\gestn\dblistac.cgd" lists of the code and of the name; nullopt when
// the list cannot be read. Names compare trimmed, case folded and accents
// kept, as the pickers find a stock by its name.
std::optional<Listage> listage(const fs::path& dossier_application, std::string_view code, std::string_view nom) {
    const auto base =
        quotes::BaseCgd::ouvre(quotes::chemin_base_reference(dossier_application, quotes::TypeBase::ListesActions),
                               quotes::ModeOuverture::Lecture);
    if (!base) return std::nullopt;
    auto table = base->ouvre_table(kTableActions);
    if (!table) return std::nullopt;
    Listage l;
    const std::string_view nom_cherche = base::sans_blancs(nom);
    for (; !table->fin(); table->suivant()) {
        // Codes compare without regard to case, so "abc" finds a row listed as "ABC". The loop
        // still visits every row, since the name may sit on a later one.
        if (base::egal_sans_casse(table->champ("CodeSicoVam").texte(), code)) {
            l.code_liste = true;
        }
        const std::string nom_liste = table->champ("NomAction").texte();
        // A blank name is never looked up, so nom_pris stays false. Listed names are trimmed the
        // same way before meme_nom compares them.
        if (!nom_cherche.empty() && quotes::meme_nom(base::sans_blancs(nom_liste), nom_cherche)) l.nom_pris = true;
    }
    return l;
}

quotes::Statut ajoute_action(const fs::path& dossier_application, const DestinationImport& d) {
    auto base =
        quotes::BaseCgd::ouvre(quotes::chemin_base_reference(dossier_application, quotes::TypeBase::ListesActions),
                               quotes::ModeOuverture::LectureEcriture);
    if (!base) return base.erreur();
    // The name is stored trimmed, the form listage compares, and Secteur starts empty.
    const quotes::Champ champs[] = {{"CodeSicoVam", quotes::Valeur(d.code)},
                                    {"NomAction", quotes::Valeur(std::string(base::sans_blancs(d.nom)))},
                                    {"CodeMarche", quotes::Valeur(d.marche)},
                                    {"Secteur", quotes::Valeur("")}};
    return base->ajoute(kTableActions, champs);
}

void retire_action(const fs::path& dossier_application, std::string_view code) {
    auto base =
        quotes::BaseCgd::ouvre(quotes::chemin_base_reference(dossier_application, quotes::TypeBase::ListesActions),
                               quotes::ModeOuverture::LectureEcriture);
    // Removes the rows with this CodeSicoVam. A list that cannot be opened is left as it is.
    if (base) base->supprime(kTableActions, "CodeSicoVam", quotes::Valeur(std::string(code)));
}

// A failed outcome: ok and annule keep their false defaults, and only the two message lines are
// set.
BilanImport echec(std::string ligne1, std::string ligne2) {
    BilanImport bilan;
    bilan.message_1 = std::move(ligne1);
    bilan.message_2 = std::move(ligne2);
    return bilan;
}

}  // namespace

bool lit_fichier_csv(const fs::path& fichier, std::string& contenu, std::string& raison) {
    // The error_code overloads keep a missing or unreachable path from throwing. A failed check
    // reads as false and falls through to the next case.
    std::error_code ec;
    if (fs::is_directory(fichier, ec)) {
        raison = fichier.string() + " est un dossier : choisissez un fichier CSV";
        return false;
    }
    if (!fs::is_regular_file(fichier, ec)) {
        raison = "fichier introuvable : " + fichier.string();
        return false;
    }
    switch (base::lit_fichier_entier(fichier, contenu, kTailleMaxFichierCsv)) {
        case base::LectureEntiere::Lu: break;
        case base::LectureEntiere::TropGrand:
            // kTailleMaxFichierCsv / (1024 * 1024) is 32, so the reason reads "plus de 32 Mo".
            raison = "fichier trop gros (plus de " + std::to_string(kTailleMaxFichierCsv / (1024 * 1024)) + " Mo)";
            return false;
        default: raison = "fichier illisible : " + fichier.string(); return false;
    }
    contenu = texte_utf8(contenu);
    return true;
}

VersStockage conversion_vers_stockage(bool prix_en_francs) {
    if (prix_en_francs) return {};
    return [](quotes::Cotation& c) {
        // A day without trading is shown as stored.
        if (!quotes::date_en_francs(c.DateAMJ) || c.Volume == 0) return;
        // Only the four prices change; Volume, Division and the dates stay as read.
        for (double* prix : {&c.PremierCours, &c.PlusHaut, &c.PlusBas, &c.dernierCours})
            *prix = quotes::Euros_en_francs(*prix);
    };
}

std::optional<ApercuFusion> apercu_import(const fs::path& dossier_application, const DestinationImport& d,
                                          const std::vector<quotes::Cotation>& cotations,
                                          std::span<const ChampsDonnes> donnes) {
    const auto fichier = quotes::chemin_cotations(dossier_application, d.code);
    if (!fichier) return std::nullopt;
    std::vector<quotes::Cotation> stockees;
    // Without a quote file, the preview merges into an empty history. A file that is present but
    // unreadable gives no preview at all rather than a wrong one.
    if (quotes::Fichier_present(*fichier)) {
        auto lues = quotes::lit_cotations_fichier(*fichier, 0, 99999999);
        if (!lues) return std::nullopt;
        stockees = std::move(*lues);
    }
    return apercu_fusion(stockees, cotations, donnes, conversion_vers_stockage(d.prix_en_francs));
}

std::string verifie_destination(const fs::path& dossier_application, const DestinationImport& d) {
    if (!quotes::code_action_valide(d.code)) {
        return "code d'action non valide « " + d.code + " » (lettres, chiffres, - et _ seulement)";
    }
    if (quotes::code_de_modele(d.code)) {
        return "« " + d.code + " » est un modèle de fichier de cours : choisissez un autre code";
    }
    const auto liste = listage(dossier_application, d.code, d.nom);
    // An unreadable list refuses every mode, since neither the code nor the name could be checked.
    if (!liste) return "la liste des actions (\\gestn\\dblistac.cgd) est illisible";
    const auto fichier = quotes::chemin_cotations(dossier_application, d.code);
    const bool a_des_cours = quotes::Fichier_present(*fichier);
    // Fusion and Remplacement need a stock that already exists, either listed or with a quote
    // file; either one is enough, and name and market are not checked.
    if (d.mode != ModeImport::NouvelleAction) {
        if (!liste->code_liste && !a_des_cours)
            return "l'action " + d.code + " n'existe pas : donnez son nom pour la créer";
        return {};
    }
    // A new stock must be absent from both the list and the quote files, have a non-blank name not
    // yet listed, and name a known market, checked in that order.
    if (liste->code_liste) return "l'action " + d.code + " existe déjà";
    if (a_des_cours) return "des cotations existent déjà pour le code " + d.code;
    if (base::sans_blancs(d.nom).empty()) return "une nouvelle action doit avoir un nom";
    if (liste->nom_pris) return "une action nommée « " + std::string(base::sans_blancs(d.nom)) + " » existe déjà";
    const auto marches = quotes::lit_marches(dossier_application);
    if (!marches) return "la liste des marchés (\\gestn\\typeM.cgd) est illisible";
    for (const auto& m : *marches) {
        if (m.CodeMarche == d.marche) return {};
    }
    std::string connus;
    for (const auto& m : *marches) connus += (connus.empty() ? "" : ", ") + m.CodeMarche;
    return "marché inconnu « " + d.marche + " » (marchés : " + connus + ")";
}

BilanImport importe_cotations(const fs::path& dossier_application, const DestinationImport& d,
                              const std::vector<quotes::Cotation>& cotations, std::span<const ChampsDonnes> donnes,
                              const SuiviAvancement& suivi) {
    // Checked again here, since importe_cotations may be called directly with quotes read
    // elsewhere.
    if (const std::string refus = verifie_destination(dossier_application, d); !refus.empty()) {
        return echec("Importation impossible", refus);
    }
    bool annule = false;
    // Once suivi returns false, annule stays true and each later call returns false too. The
    // cancel is therefore remembered and checked right after prepare.
    const auto suivi_ecriture = [&](std::size_t ecrites) {
        if (suivi && !suivi(ecrites, cotations.size())) annule = true;
        return !annule;
    };
    auto nouvelle = NouvelleBaseCotations::prepare(
        dossier_application, d.code, d.mode == ModeImport::Fusion ? DepartBase::Actuelle : DepartBase::Modele,
        cotations, donnes, conversion_vers_stockage(d.prix_en_francs), suivi_ecriture);
    // Cancel is checked before prepare's result, so a cancelled import is reported as cancelled
    // whatever error prepare gave.
    if (annule) {
        BilanImport bilan = echec("Importation annulée", "aucune cotation n'a été modifiée");
        bilan.annule = true;
        return bilan;
    }
    if (!nouvelle) return echec("Importation impossible", nouvelle.erreur().texte);
    // The stock is listed only after its new database is ready, and before that database is put in
    // place.
    if (d.mode == ModeImport::NouvelleAction) {
        if (auto ajout = ajoute_action(dossier_application, d); !ajout) {
            return echec("Importation impossible", ajout.erreur().texte);
        }
    }
    if (auto place = nouvelle->met_en_place(); !place) {
        // The listing just added is removed again, so a failed new-stock import leaves the list as
        // it was.
        if (d.mode == ModeImport::NouvelleAction) retire_action(dossier_application, d.code);
        return echec("Importation impossible", place.erreur().texte);
    }
    BilanImport bilan;
    bilan.ok = true;
    // jours_ecrits counts the days of the file and jours_total the days of the stock afterwards,
    // e.g. "40 séances importées, 250 en tout".
    bilan.jours_ecrits = cotations.size();
    bilan.jours_total = nouvelle->nombre_jours();
    bilan.message_1 = "Importation effectuée";
    bilan.message_2 =
        std::to_string(bilan.jours_ecrits) + " séances importées, " + std::to_string(bilan.jours_total) + " en tout";
    return bilan;
}

BilanImport importe_csv(const fs::path& dossier_application, const DestinationImport& d, std::string_view contenu,
                        const FormatCsv& format, const SuiviAvancement& suivi) {
    if (const std::string refus = verifie_destination(dossier_application, d); !refus.empty()) {
        return echec("Importation impossible", refus);
    }
    // Reading is the first half of the work, writing the second.
    const auto suivi_lecture = [&](std::size_t fait, std::size_t total) { return !suivi || suivi(fait, 2 * total); };
    LectureCsv lecture = lit_cotations_csv(contenu, format, suivi_lecture);
    if (lecture.annulee) {
        BilanImport bilan = echec("Importation annulée", "aucune cotation n'a été modifiée");
        bilan.annule = true;
        return bilan;
    }
    // Only the first problem is shown, and nothing has been written at this point.
    if (!lecture.ok()) return echec("Fichier incorrect", texte_probleme(lecture.problemes.front()));
    const std::size_t n = lecture.cotations.size();
    // Writing continues the same scale. With 1000 quotes, the 300th written reports 1300 of 2000;
    // reading reported lines done out of twice its line count.
    const SuiviAvancement suivi_ecriture = [&](std::size_t fait, std::size_t) {
        return !suivi || suivi(n + fait, 2 * n);
    };
    return importe_cotations(dossier_application, d, lecture.cotations, lecture.donnes,
                             suivi ? suivi_ecriture : SuiviAvancement{});
}

}  // namespace kestrane::setup
