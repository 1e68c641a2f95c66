/*
 * Keeps one lock per stock code. A process-wide map, guarded by one mutex, records each file lock
 * this process holds together with its owning thread and a depth. prend first lets the owning
 * thread nest. Otherwise it waits on the lock file outside the mutex and records the lock once it
 * is held. The destructor lowers the depth and drops the entry when it reaches zero.
 */
#include "quotes/stock_lock.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "base/case_blind_path.h"
#include "base/file_lock.h"
#include "quotes/app_paths.h"
#include "base/ascii_case.h"
#include "quotes/stock_code.h"

namespace kestrane::quotes {

namespace {

namespace fs = std::filesystem;

// The locks this process holds: flock() conflicts between two descriptors of
// one process too, which keeps two windows of one process apart, while the
// owning thread may take its own lock again.
struct Tenu {
    base::VerrouFichier verrou;
    std::thread::id proprietaire;
    int profondeur = 0;
};

// Function-local statics are built on first use, so they exist before any lock is taken, whatever
// order other files start in.
std::mutex& verrous_mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Tenu>& verrous_tenus() {
    static std::map<std::string, Tenu> tenus;
    return tenus;
}

ErreurBase erreur_systeme(const fs::path& fichier, int numero) {
    return {ErreurBase::Nature::Autre, "Impossible de verrouiller " + fichier.string() + " : " + std::strerror(numero)};
}

}  // namespace

Resultat<VerrouAction> VerrouAction::prend(const fs::path& dossier_application, std::string_view code,
                                           std::chrono::milliseconds attente) {
    if (!code_action_valide(code)) {
        return ErreurBase{ErreurBase::Nature::CodeRefuse, "Code d'action non valide : « " + std::string(code) + " »"};
    }
    // The key is lower-cased, so "ABC" and "abc" share one entry and one lock file.
    std::string cle = base::minuscules_ascii(code);
    {
        std::lock_guard garde(verrous_mutex());
        auto it = verrous_tenus().find(cle);
        if (it != verrous_tenus().end() && it->second.proprietaire == std::this_thread::get_id()) {
            ++it->second.profondeur;
            return VerrouAction(std::move(cle));
        }
    }
    // The mutex is not held from here on, so waiting up to `attente` does not hold up other
    // threads' locks and releases.
    const fs::path dossier = base::chemin_sans_casse(dossier_application, {dossier_cotations});
    std::error_code ec;
    fs::create_directories(dossier, ec);
    const fs::path fichier = dossier / (cle + ".lck");
    base::VerrouFichier verrou(fichier, base::VerrouFichier::Ouverture::Cree, 0644, attente);
    if (!verrou.tenu()) {
        // EWOULDBLOCK is reported as the stock being in use. Any other error number is reported as
        // a system failure with strerror's text.
        if (verrou.erreur() != EWOULDBLOCK) return erreur_systeme(fichier, verrou.erreur());
        return ErreurBase{ErreurBase::Nature::Verrouille,
                          "L'action " + std::string(code) + " est en cours d'utilisation par un autre traitement"};
    }
    std::lock_guard garde(verrous_mutex());
    verrous_tenus()[cle] = Tenu{std::move(verrou), std::this_thread::get_id(), 1};
    return VerrouAction(std::move(cle));
}

VerrouAction::VerrouAction(VerrouAction&& autre) noexcept : cle_(std::move(autre.cle_)) { autre.cle_.clear(); }

VerrouAction::~VerrouAction() {
    if (cle_.empty()) return;
    std::lock_guard garde(verrous_mutex());
    auto it = verrous_tenus().find(cle_);
    // Depth counts the owning thread's nested prend calls. Taken twice gives 2; the first
    // destruction leaves 1, and the second erases the entry along with its VerrouFichier.
    if (it == verrous_tenus().end() || --it->second.profondeur > 0) return;
    verrous_tenus().erase(it);
}

}  // namespace kestrane::quotes
