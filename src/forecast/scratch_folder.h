#pragma once

// The private scratch folders of the reliability test under the system's
// temporary folder. Each is made fresh with a unique name and is held, while
// it lives, by an advisory lock that the system drops with its process: a
// folder whose lock is free was left by a run that was killed, and the next
// run removes it.

#include <filesystem>
#include <string_view>

#include "base/file_lock.h"

namespace kestrane::forecast {

// The start of every scratch folder's name.
inline constexpr std::string_view kPrefixeDossierTravail = "kestrane-fiabilite-";

class DossierTravail {
public:
    // Makes a new folder (mode 0700) with an "ia" folder inside, under
    // `base` (empty: the system's temporary folder).
    explicit DossierTravail(const std::filesystem::path& base = {});
    ~DossierTravail();
    DossierTravail(const DossierTravail&) = delete;
    DossierTravail& operator=(const DossierTravail&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    // False when the folder could not be made.
    bool pret() const { return pret_; }

private:
    std::filesystem::path chemin_;
    base::VerrouFichier verrou_;  // released after the folder is removed
    bool pret_ = false;
};

// Removes, under `base` (empty: the system's temporary folder), the scratch
// folders of this user that no living run holds. Returns how many went.
std::size_t supprime_dossiers_travail_abandonnes(const std::filesystem::path& base = {});

}  // namespace kestrane::forecast
