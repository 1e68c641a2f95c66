#include "setup/archive_conversions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/case_blind_path.h"
#include "base/text_trim.h"
#include "forecast/learning_data_builder.h"
#include "forecast/stock_files.h"
#include "forecast/trading_days.h"
#include "quotes/app_paths.h"
#include "quotes/database_copy.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/sqlite_errors.h"
#include "quotes/stock_code.h"
#include "quotes/stock_lock.h"
#include "quotes/store_errors.h"
#include "base/atomic_write.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "base/process_settings.h"
#include "base/rounding.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

// The period of "arch ---> txt": every stored day.
constexpr std::int32_t kDebutArchive = 19301029;
constexpr std::int32_t kFinArchive = 20801029;

// The stock code a file name of "\arch\" stands for: the part before its
// first dot; empty when that is not a valid code.
std::string code_du_nom(const std::string& nom) {
    // "ABC.CGD" and "ABC.x.txt" both give "ABC", and a name without a dot is taken whole. "A
    // B.txt" gives an empty code because of the space.
    std::string code = nom.substr(0, nom.find('.'));
    return quotes::code_action_valide(code) ? code : std::string();
}

fs::path fichier_archive(const fs::path& dossier_application, const std::string& nom) {
    return base::chemin_sans_casse(dossier_application, {"arch", nom});
}

// Each file of "\arch\" whose code has an archive database, in list order,
// with the gauge following the list.
template <class Travail>
BilanConversion pour_chaque_archive(const fs::path& dossier_application, SuiviInstallation& suivi, Travail&& travail) {
    BilanConversion bilan;
    const std::vector<std::string> fichiers = fichiers_archive(dossier_application);
    // The list shown is every regular file of \arch\, and the gauge moves on for each file,
    // skipped or not, so it ends at the file count.
    suivi.remplace_liste(fichiers);
    suivi.jauge_maximum(static_cast<int>(fichiers.size()));
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        suivi.jauge_position(static_cast<int>(i + 1));
        const std::string code = code_du_nom(fichiers[i]);
        // Files with no valid code, or whose code has no non-empty CGD base, count neither as done
        // nor as failed.
        if (code.empty()) continue;
        const fs::path base = fichier_archive(dossier_application, code + ".CGD");
        // Only looked at: an empty archive is the user's to remove.
        std::error_code ec;
        // On a file_size error, the call returns its error value with ec set, so the last ec test
        // skips that file too.
        if (!fs::is_regular_file(base, ec) || fs::file_size(base, ec) == 0 || ec) continue;
        if (travail(code, base)) {
            ++bilan.fichiers_traites;
        } else {
            ++bilan.fichiers_en_echec;
        }
    }
    return bilan;
}

// The stock's database copied through SQLite under its lock (a byte copy
// would take a killed writer's unfinished transaction for committed), then
// put in place of the archive in one rename.
quotes::Statut copie_en_archive(const fs::path& dossier_application, const std::string& code, const fs::path& source,
                                const fs::path& cible) {
    auto verrou = quotes::VerrouAction::prend(dossier_application, code);
    if (!verrou) return verrou.erreur();
    // The copy is written to a new file beside the target, which takes the archive's place only
    // after the copy succeeds.
    const auto temp = base::cree_fichier_temporaire(cible);
    if (!temp)
        return quotes::erreur_autre("Impossible de créer un fichier à côté de " + cible.string() + " : " +
                                    std::strerror(errno));
    auto copie = quotes::copie_base(source, *temp);
    if (copie && !base::met_en_place_fichier(*temp, cible)) {
        copie = quotes::erreur_autre("Impossible de remplacer " + cible.string() + " : " + std::strerror(errno));
    }
    // On any failure, the temporary file and the SQLite rollback journal under its name plus
    // "-journal" are removed, with errors ignored, so any earlier archive stays as it was.
    if (!copie) {
        std::error_code ec;
        fs::remove(*temp, ec);
        fs::remove(fs::path(temp->string() + "-journal"), ec);
    }
    return copie;
}

void erreur_ecriture(ui::MessageService& messages, const fs::path& fichier, std::string_view routine) {
    // errno is read first, because building the message strings may change it.
    const int cause = errno;
    messages.affiche_boite_message("Impossible d'écrire le fichier " + fichier.string() + " : " + std::strerror(cause),
                                   "Fonction : " + std::string(routine), ui::IconeBoite::Erreur);
}

}  // namespace

fs::path dossier_archive(const fs::path& dossier_application) {
    return base::chemin_sans_casse(dossier_application, {"arch"});
}

std::vector<std::string> fichiers_archive(const fs::path& dossier_application) {
    std::vector<std::string> noms;
    std::error_code ec;
    for (const auto& entree : fs::directory_iterator(dossier_archive(dossier_application), ec)) {
        std::error_code ec_type;
        if (entree.is_regular_file(ec_type)) noms.push_back(entree.path().filename().string());
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

BilanConversion Copier_vers_archive(const fs::path& dossier_application, const std::vector<std::string>& codes,
                                    ui::MessageService& messages, SuiviInstallation& suivi) {
    BilanConversion bilan;
    // An empty selection only shows a message. A refused confirmation sets arrete, so the caller
    // can tell it apart from a run with no files.
    if (codes.empty()) {
        messages.affiche_message(std::string(message_liste_vide_1), std::string(message_liste_vide_2));
        return bilan;
    }
    if (!messages.demande_confirmation(std::string(question_installation_1), std::string(question_installation_2))) {
        bilan.arrete = true;
        return bilan;
    }
    std::error_code ec;
    fs::create_directories(dossier_archive(dossier_application), ec);
    suivi.jauge_maximum(static_cast<int>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        suivi.jauge_position(static_cast<int>(i + 1));
        // An entry of the install list is "name<tab>code"; a bare code is taken as well.
        const std::string& entree = codes[i];
        // "Some name\tABC" gives "ABC", the text after the last tab. A bare code is taken whole.
        // Either way the code goes through base::sans_blancs.
        const auto tab = entree.rfind('\t');
        const std::string code =
            std::string(base::sans_blancs(tab == std::string::npos ? entree : entree.substr(tab + 1)));
        const auto source = quotes::chemin_cotations(dossier_application, code);
        if (!source) {
            messages.affiche_message(std::string(quotes::message_code_refuse_1),
                                     "« " + code + " » : " + std::string(quotes::message_code_refuse_2));
            ++bilan.fichiers_en_echec;
            continue;
        }
        // A valid code with no quote file counts as failed, with a message giving the path looked
        // for.
        if (!quotes::Fichier_present(*source)) {
            messages.affiche_message("Aucune cotation pour l'action " + code, "fichier absent : " + source->string());
            ++bilan.fichiers_en_echec;
            continue;
        }
        const fs::path cible = fichier_archive(dossier_application, code + ".CGD");
        // A copy failure is shown under this routine's name, and the loop goes on with the next
        // code.
        if (auto copie = copie_en_archive(dossier_application, code, *source, cible); !copie) {
            quotes::signale_erreur(messages, copie.erreur(), "Copier_vers_archive");
            ++bilan.fichiers_en_echec;
            continue;
        }
        ++bilan.fichiers_traites;
    }
    return bilan;
}

BilanConversion Archive_vers_texte(const fs::path& dossier_application, ui::MessageService& messages,
                                   SuiviInstallation& suivi) {
    return pour_chaque_archive(dossier_application, suivi, [&](const std::string& code, const fs::path& base) {
        const auto cotations =
            quotes::lit_cotations_fichier(base, kDebutArchive, kFinArchive, quotes::Ordre::Decroissant);
        if (!cotations) {
            quotes::signale_erreur(messages, cotations.erreur(), "Archive_vers_texte");
            return false;
        }
        const fs::path cible = fichier_archive(dossier_application, code + ".txt");
        if (!base::remplace_fichier(cible, texte_cotations(*cotations))) {
            erreur_ecriture(messages, cible, "Archive_vers_texte");
            return false;
        }
        return true;
    });
}

BilanConversion Archive_vers_nro(const fs::path& dossier_application, ui::MessageService& messages,
                                 SuiviInstallation& suivi) {
    const base::ReglagesProcessus& reglages = base::reglages_processus();
    // The period runs from DateDebut to DateDuJour of the process settings. Each date is passed
    // through DateJMA_vers_AMJ and read as a whole number.
    const auto debut = static_cast<std::int32_t>(base::valeur_entiere(base::DateJMA_vers_AMJ(reglages.DateDebut)));
    const auto fin = static_cast<std::int32_t>(base::valeur_entiere(base::DateJMA_vers_AMJ(reglages.DateDuJour)));
    return pour_chaque_archive(dossier_application, suivi, [&](const std::string& code, const fs::path& base) {
        auto cotations = quotes::lit_cotations_fichier(base, debut, fin, quotes::Ordre::Decroissant);
        if (!cotations) {
            quotes::signale_erreur(messages, cotations.erreur(), "Archive_vers_nro");
            return false;
        }
        // Rows past forecast::SeriesJours::kCapacite are dropped, keeping the first rows of the
        // Decroissant read, before the series are filled.
        if (cotations->size() > forecast::SeriesJours::kCapacite) cotations->resize(forecast::SeriesJours::kCapacite);
        forecast::SeriesJours series;
        forecast::remplit_series_jours(*cotations, series);
        std::vector<std::string> clotures, dates;
        // The series are read from index 1 up to the row count, giving for each row one close
        // rounded to two decimals and one date, in the same order.
        for (std::size_t i = 1; i <= cotations->size(); ++i) {
            clotures.push_back(base::texte_nombre(base::Arrondi_deux_decimales(series.Serie_dernier[i])));
            dates.push_back(base::texte_nombre(static_cast<std::int32_t>(series.Serie_dates[i])));
        }
        const fs::path cible = fichier_archive(dossier_application, code + ".nro");
        // copie_diffusion builds the file text from the two lists, which then replaces any earlier
        // code.nro.
        if (!base::remplace_fichier(cible, forecast::copie_diffusion(clotures, dates))) {
            erreur_ecriture(messages, cible, "Archive_vers_nro");
            return false;
        }
        return true;
    });
}

}  // namespace kestrane::setup
