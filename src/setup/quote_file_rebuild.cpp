#include "setup/quote_file_rebuild.h"

#include <system_error>

#include "quotes/app_paths.h"
#include "quotes/file_probe.h"
#include "quotes/quote_writer.h"
#include "quotes/readers.h"
#include "quotes/schema.h"
#include "quotes/stock_code.h"
#include "quotes/sqlite_errors.h"

namespace kestrane::setup {

namespace fs = std::filesystem;

quotes::Resultat<NouvelleBaseCotations> NouvelleBaseCotations::prepare(
    const fs::path& dossier_application, std::string_view code, DepartBase depart,
    std::span<const quotes::Cotation> cotations, const std::function<bool(std::size_t)>& suivi) {
    const auto cible = quotes::chemin_cotations(dossier_application, code);
    if (!cible) return quotes::erreur_code(code);
    NouvelleBaseCotations nouvelle(*cible, fs::path(cible->string() + ".import"));
    std::error_code ec;
    fs::remove(nouvelle.provisoire_, ec);  // left by an earlier run that stopped

    const bool copie_actuelle = depart == DepartBase::Actuelle && quotes::Fichier_present(*cible);
    const fs::path modele = quotes::chemin_modele_a(dossier_application);
    if (copie_actuelle || quotes::Fichier_present(modele)) {
        fs::copy_file(copie_actuelle ? *cible : modele, nouvelle.provisoire_, ec);
        if (ec) return quotes::erreur_autre("Copie impossible vers " + nouvelle.provisoire_.string() + " : " + ec.message());
        // A template from a read-only medium must still take the rows.
        fs::permissions(nouvelle.provisoire_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    } else if (auto cree = quotes::cree_modele_cotations(nouvelle.provisoire_); !cree) {
        // Without the template, the same empty table made afresh.
        return cree.erreur();
    }
    if (auto ecrit = quotes::ecrit_cotations(nouvelle.provisoire_, cotations, suivi); !ecrit) return ecrit.erreur();
    auto jours = quotes::lit_cotations_fichier(nouvelle.provisoire_, 0, 99999999);
    if (!jours) return jours.erreur();
    nouvelle.jours_ = jours->size();
    return nouvelle;
}

NouvelleBaseCotations::NouvelleBaseCotations(NouvelleBaseCotations&& autre) noexcept
    : cible_(std::move(autre.cible_)), provisoire_(std::move(autre.provisoire_)), jours_(autre.jours_) {
    autre.provisoire_.clear();
}

NouvelleBaseCotations::~NouvelleBaseCotations() {
    if (provisoire_.empty()) return;
    std::error_code ec;
    fs::remove(provisoire_, ec);
}

quotes::Statut NouvelleBaseCotations::met_en_place() {
    if (provisoire_.empty()) return quotes::erreur_autre("Base déjà en place");
    std::error_code ec;
    fs::rename(provisoire_, cible_, ec);
    if (ec) return quotes::erreur_autre("Impossible de remplacer " + cible_.string() + " : " + ec.message());
    provisoire_.clear();
    return quotes::reussi();
}

}  // namespace kestrane::setup
