/*
 * Builds a stock's replacement quote database as a temporary file beside the target and renames it
 * into place only when met_en_place is called. prepare takes the stock's lock, removes leftovers
 * of killed imports, then remplit fills the temporary file and checks it. The object owns the
 * temporary path: the destructor deletes it unless a rename or a move has cleared provisoire_.
 * verrou_ lives as long as the object, so the rename happens while it is held.
 */
#include "setup/quote_file_rebuild.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "quotes/app_paths.h"
#include "quotes/database_copy.h"
#include "quotes/file_probe.h"
#include "quotes/quote_writer.h"
#include "quotes/readers.h"
#include "quotes/schema.h"
#include "quotes/sqlite_errors.h"
#include "quotes/stock_code.h"
#include "base/atomic_write.h"

namespace kestrane::setup {

namespace fs = std::filesystem;

namespace {

// Message of the form action, path, then the system text for `cause`; callers pass errno right
// after the failing call.
quotes::ErreurBase erreur_systeme(const std::string& action, const fs::path& fichier, int cause) {
    return quotes::erreur_autre(action + " " + fichier.string() + " : " + std::strerror(cause));
}

}  // namespace

// Errors land in `ec` and are ignored, so a leftover that is absent or cannot be removed does not
// stop the import.
void supprime_restes_import(const fs::path& cible) {
    std::error_code ec;
    for (const fs::path& reste : base::temporaires_de(cible)) fs::remove(reste, ec);
    // The fixed names earlier builds used.
    for (const char* ancien : {".import", ".import-journal"}) fs::remove(fs::path(cible.string() + ancien), ec);
    fs::remove(fs::path(cible.string() + ".tmp-journal"), ec);
}

quotes::Resultat<NouvelleBaseCotations> NouvelleBaseCotations::prepare(const fs::path& dossier_application,
                                                                       std::string_view code, DepartBase depart,
                                                                       std::span<const quotes::Cotation> cotations,
                                                                       std::span<const ChampsDonnes> donnes,
                                                                       const VersStockage& vers_stockage,
                                                                       const std::function<bool(std::size_t)>& suivi) {
    const auto cible = quotes::chemin_cotations(dossier_application, code);
    // An unusable code is refused before any lock is taken or file touched.
    if (!cible) return quotes::erreur_code(code);
    if (quotes::code_de_modele(code)) {
        return quotes::ErreurBase{quotes::ErreurBase::Nature::CodeRefuse,
                                  "« " + std::string(code) + " » est un modèle de fichier de cours : il reste vide"};
    }
    // The lock comes first because leftovers may be removed only under it.
    auto verrou = quotes::VerrouAction::prend(dossier_application, code);
    if (!verrou) return verrou.erreur();
    NouvelleBaseCotations nouvelle(std::move(verrou).valeur(), *cible);
    supprime_restes_import(nouvelle.cible_);
    // On failure `nouvelle` is destroyed on return and its destructor deletes the partial
    // temporary file; the old database is untouched.
    if (auto rempli = nouvelle.remplit(dossier_application, depart, cotations, donnes, vers_stockage, suivi); !rempli) {
        return rempli.erreur();
    }
    return nouvelle;
}

quotes::Statut NouvelleBaseCotations::remplit(const fs::path& dossier_application, DepartBase depart,
                                              std::span<const quotes::Cotation> cotations,
                                              std::span<const ChampsDonnes> donnes, const VersStockage& vers_stockage,
                                              const std::function<bool(std::size_t)>& suivi) {
    std::error_code ec;
    // Error ignored: if the folder cannot be made, creating the temporary file fails next and is
    // reported there.
    fs::create_directories(cible_.parent_path(), ec);
    auto temp = base::cree_fichier_temporaire(cible_);
    if (!temp) return erreur_systeme("Impossible de créer un fichier à côté de", cible_, errno);
    // Recorded at once so any failure below leaves the file for the destructor to delete.
    provisoire_ = *temp;

    // Actuelle falls back to the template when the stock has no database yet; Modele never reads
    // the current file.
    const bool depuis_actuelle = depart == DepartBase::Actuelle && quotes::Fichier_present(cible_);
    const fs::path modele = quotes::chemin_modele_a(dossier_application);
    if (depuis_actuelle || quotes::Fichier_present(modele)) {
        if (auto copie = quotes::copie_base(depuis_actuelle ? cible_ : modele, provisoire_); !copie) return copie;
    } else if (auto cree = quotes::cree_modele_cotations(provisoire_); !cree) {
        // Without the template, the same empty table made afresh.
        return cree;
    }

    std::vector<quotes::Cotation> stockees;
    if (depuis_actuelle) {
        // Read from the copy, not the live file; the bounds 0 to 99999999 take in every
        // eight-digit DateAMJ.
        auto lues = quotes::lit_cotations_fichier(provisoire_, 0, 99999999);
        if (!lues) return lues.erreur();
        stockees = std::move(*lues);
    }
    const auto a_ecrire = lignes_fusionnees(stockees, cotations, donnes, vers_stockage);
    if (auto ecrit = quotes::ecrit_cotations(provisoire_, a_ecrire, suivi); !ecrit) return ecrit;
    // Returns the day count kept for nombre_jours; a file failing the check is never put in place.
    auto jours = quotes::verifie_base_cotations(provisoire_);
    if (!jours) return jours.erreur();
    jours_ = *jours;
    return quotes::reussi();
}

NouvelleBaseCotations::NouvelleBaseCotations(NouvelleBaseCotations&& autre) noexcept
    : verrou_(std::move(autre.verrou_)),
      cible_(std::move(autre.cible_)),
      provisoire_(std::move(autre.provisoire_)),
      jours_(autre.jours_) {
    // Cleared so the moved-from object's destructor does not delete the file this one now owns.
    autre.provisoire_.clear();
}

NouvelleBaseCotations::~NouvelleBaseCotations() {
    if (provisoire_.empty()) return;
    std::error_code ec;
    fs::remove(provisoire_, ec);
    fs::remove(fs::path(provisoire_.string() + "-journal"), ec);
}

quotes::Statut NouvelleBaseCotations::met_en_place() {
    if (provisoire_.empty()) return quotes::erreur_autre("Base déjà en place");
    if (!base::met_en_place_fichier(provisoire_, cible_)) {
        return erreur_systeme("Impossible de remplacer", cible_, errno);
    }
    // Cleared only after a successful rename, so the destructor never deletes the database just
    // put in place; after a failed rename the temporary file is still deleted.
    provisoire_.clear();
    return quotes::reussi();
}

}  // namespace kestrane::setup
