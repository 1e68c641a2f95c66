#include "forecast/scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "base/file_lock.h"

namespace kestrane::forecast {

namespace {

namespace fs = std::filesystem;

// The file whose lock marks a folder in use.
constexpr const char* kFichierVerrou = ".occupe";

// A folder made but not yet locked is spared this long (older builds made
// their folders without a lock file).
constexpr std::chrono::hours kAgeSansVerrou{1};

fs::path base_ou_temporaire(const fs::path& base) {
    if (!base.empty()) return base;
    std::error_code ec;
    fs::path temporaire = fs::temp_directory_path(ec);
    return ec ? fs::path() : temporaire;
}

// True when no living run holds the folder.
bool abandonne(const fs::path& dossier) {
    const base::VerrouFichier essai(dossier / kFichierVerrou, base::VerrouFichier::Ouverture::Existant);
    if (essai.tenu()) return true;
    if (essai.erreur() != ENOENT) return false;
    std::error_code ec;
    const auto date = fs::last_write_time(dossier, ec);
    return !ec && date < fs::file_time_type::clock::now() - kAgeSansVerrou;
}

}  // namespace

DossierTravail::DossierTravail(const fs::path& base) {
    const fs::path parent = base_ou_temporaire(base);
    if (parent.empty()) return;
    // mkdtemp makes a folder of a name no one else has, readable by us only.
    std::string modele = (parent / (std::string(kPrefixeDossierTravail) + "XXXXXX")).string();
    if (::mkdtemp(modele.data()) == nullptr) return;
    chemin_ = modele;
    // Locked under another name first: a cleaner must never find the lock
    // file before its lock is held.
    const fs::path nouveau = chemin_ / (std::string(kFichierVerrou) + "-nouveau");
    verrou_ = base::VerrouFichier(nouveau, base::VerrouFichier::Ouverture::Nouveau);
    if (!verrou_.tenu()) return;
    std::error_code ec;
    fs::rename(nouveau, chemin_ / kFichierVerrou, ec);
    if (ec) return;
    pret_ = fs::create_directory(chemin_ / "ia", ec) && !ec;
}

DossierTravail::~DossierTravail() {
    std::error_code ignore;
    if (!chemin_.empty()) fs::remove_all(chemin_, ignore);
}

std::size_t supprime_dossiers_travail_abandonnes(const fs::path& base) {
    const fs::path parent = base_ou_temporaire(base);
    if (parent.empty()) return 0;
    std::size_t supprimes = 0;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), fin; !ec && it != fin; it.increment(ec)) {
        const fs::path dossier = it->path();
        if (!dossier.filename().string().starts_with(kPrefixeDossierTravail)) continue;
        // Only our own real folders: never a link, never another user's.
        struct stat etat {};
        if (::lstat(dossier.c_str(), &etat) != 0 || !S_ISDIR(etat.st_mode) || etat.st_uid != ::geteuid()) continue;
        if (!abandonne(dossier)) continue;
        std::error_code ignore;
        if (fs::remove_all(dossier, ignore) > 0 && !ignore) ++supprimes;
    }
    return supprimes;
}

}  // namespace kestrane::forecast
