#include "quotes/file_probe.h"

#include <system_error>

namespace kestrane::quotes {

bool Fichier_present(const std::filesystem::path& chemin) {
    std::error_code erreur;
    // Only a plain file can be a present file; a folder of that name is left alone.
    if (!std::filesystem::is_regular_file(chemin, erreur)) return false;
    const auto taille = std::filesystem::file_size(chemin, erreur);
    if (erreur) return false;
    if (taille == 0) {
        std::filesystem::remove(chemin, erreur);
        return false;
    }
    return true;
}

}  // namespace kestrane::quotes
