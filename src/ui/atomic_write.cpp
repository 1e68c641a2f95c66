/*
 * Replaces a file through a temporary file next to it that is then renamed over the target.
 * remplace_fichier writes given content, and remplace_par_copie copies a source; both remove the
 * temporary file on any failure.
 */
#include "ui/atomic_write.h"

#include <atomic>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace kestrane::ui {

namespace fs = std::filesystem;

namespace {

// Unique within the process by the counter, and between processes writing
// the same file by the random part.
fs::path chemin_temporaire(const fs::path& cible) {
    static std::atomic<unsigned> compteur{0};
    std::random_device alea;
    fs::path temp = cible;
    // For target "a.ini" this gives a name such as "a.ini.tmp123456-0", the random part below
    // 1000000.
    temp += ".tmp" + std::to_string(alea() % 1000000u) + "-" + std::to_string(compteur.fetch_add(1));
    return temp;
}

}  // namespace

bool remplace_fichier(const fs::path& cible, std::string_view contenu) {
    const fs::path temp = chemin_temporaire(cible);
    {
        std::ofstream sortie(temp, std::ios::binary | std::ios::trunc);
        if (!sortie) return false;
        sortie.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
        sortie.flush();
        // A failed write or flush removes the partial temporary file and leaves the target
        // untouched.
        if (!sortie) {
            sortie.close();
            std::error_code ignore;
            fs::remove(temp, ignore);
            return false;
        }
    }
    std::error_code erreur;
    // The temporary file lies in the target's folder, so the rename stays on one filesystem and
    // replaces an existing target.
    fs::rename(temp, cible, erreur);
    if (erreur) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        return false;
    }
    return true;
}

bool remplace_par_copie(const fs::path& source, const fs::path& cible) {
    const fs::path temp = chemin_temporaire(cible);
    std::error_code erreur;
    // overwrite_existing covers a leftover file of the same temporary name.
    if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, erreur) || erreur) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        return false;
    }
    // Permissions become rw-r--r--, so a read-only source gives a writable copy; if this fails,
    // the rename is skipped.
    fs::permissions(temp,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace, erreur);
    if (!erreur) fs::rename(temp, cible, erreur);
    if (erreur) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        return false;
    }
    return true;
}

}  // namespace kestrane::ui
