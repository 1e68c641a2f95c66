/*
 * Imports the quote text files of the archive folder, one stock database each.
 * Importer_fichiers_texte lists the folder into the progress display, asks for confirmation once
 * before the first importable file and hands each file to importe_fichier_texte. That function
 * takes the stock code from the file name, reads and parses the whole text, builds the new
 * database from the template through NouvelleBaseCotations, renames it into place and deletes the
 * text file only after that rename. A failed or abandoned import leaves the old database and the
 * text file.
 */
#include "setup/quote_text_import.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "base/file_read.h"
#include "quotes/stock_code.h"
#include "quotes/store_errors.h"
#include "setup/archive_conversions.h"
#include "setup/quote_file_rebuild.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRoutine = "Importer_fichiers_texte";

// "12007" for "12007.txt"; empty for any other name.
std::string code_du_fichier_texte(const std::string& nom) {
    // Case-sensitive: "12007.TXT" gives an empty code.
    if (!nom.ends_with(".txt")) return {};
    std::string code = nom.substr(0, nom.size() - 4);
    return quotes::code_action_valide(code) ? code : std::string();
}

}  // namespace

bool importe_fichier_texte(const fs::path& dossier_application, const fs::path& fichier, ui::MessageService& messages,
                           const std::function<bool()>& continuer) {
    const std::string nom = fichier.filename().string();
    const std::string code = code_du_fichier_texte(nom);
    // A name that is not a valid code plus ".txt" goes to verifie_code_action, whose answer is
    // returned.
    if (code.empty()) return quotes::verifie_code_action(nom, messages);
    std::string contenu;
    const base::LectureEntiere lu = base::lit_fichier_entier(fichier, contenu);
    if (lu != base::LectureEntiere::Lu) {
        std::error_code ec;
        (void)fs::file_size(fichier, ec);
        messages.affiche_message("Fichier " + nom + " illisible", lu == base::LectureEntiere::TropGrand
                                                                      ? "fichier trop gros"
                                                                  : ec ? ec.message()
                                                                       : "lecture interrompue");
        return false;
    }
    const LectureTexte lecture = lit_cotations_texte(contenu);
    if (!lecture.ok()) {
        messages.affiche_message(
            "Fichier " + nom + " incorrect, cotations gardées",
            lecture.ligne == 0 ? lecture.raison : "ligne " + std::to_string(lecture.ligne) + " : " + lecture.raison);
        return false;
    }
    auto nouvelle = NouvelleBaseCotations::prepare(dossier_application, code, DepartBase::Modele, lecture.cotations, {},
                                                   {}, [&](std::size_t) { return !continuer || continuer(); });
    // Checked before the result: an abandoned run returns without a message, and the destructor of
    // `nouvelle` deletes the unfinished file.
    if (continuer && !continuer()) return false;
    if (!nouvelle) {
        quotes::signale_erreur(messages, nouvelle.erreur(), kRoutine);
        return false;
    }
    if (auto place = nouvelle->met_en_place(); !place) {
        quotes::signale_erreur(messages, place.erreur(), kRoutine);
        return false;
    }
    // Read to its end and written: the text file has done its work.
    std::error_code ec;
    // Removal error ignored: the database is already replaced, so the import counts as done.
    fs::remove(fichier, ec);
    return true;
}

BilanConversion Importer_fichiers_texte(const fs::path& dossier_application, ui::MessageService& messages,
                                        SuiviInstallation& suivi) {
    BilanConversion bilan;
    suivi.pointeur_occupe(true);
    const std::vector<std::string> fichiers = fichiers_archive(dossier_application);
    suivi.remplace_liste(fichiers);
    // One gauge step per listed file, importable or not, so the gauge reaches its end even when
    // files are skipped.
    suivi.jauge_maximum(static_cast<int>(fichiers.size()));
    bool confirme = false;
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        suivi.jauge_position(static_cast<int>(i + 1));
        const std::string& nom = fichiers[i];
        // Other files of "\arch\" (Config.ini, databases, pictures) stay as they are.
        if (nom.find("txt") == std::string::npos || code_du_fichier_texte(nom).empty()) continue;
        // Asked once, only when an importable file exists, with the busy pointer off during the
        // question; a folder without one imports nothing and never asks.
        if (!confirme) {
            suivi.pointeur_occupe(false);
            if (!messages.demande_confirmation(std::string(question_installation_1),
                                               std::string(question_installation_2))) {
                // Returns before any file is imported, with the pointer already off.
                bilan.arrete = true;
                return bilan;
            }
            suivi.pointeur_occupe(true);
            confirme = true;
        }
        if (!suivi.continuer()) {
            bilan.arrete = true;
            // Break rather than return, so the busy pointer is turned off below.
            break;
        }
        if (importe_fichier_texte(dossier_application, dossier_archive(dossier_application) / nom, messages,
                                  [&] { return suivi.continuer(); })) {
            ++bilan.fichiers_traites;
        } else {
            // Includes a file whose write was abandoned, for which no message was shown.
            ++bilan.fichiers_en_echec;
        }
    }
    suivi.pointeur_occupe(false);
    return bilan;
}

}  // namespace kestrane::setup
