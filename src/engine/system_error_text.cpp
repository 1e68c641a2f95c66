/*
 * Turns a system error number into a short French message, alone or followed by the path of the
 * file that failed.
 */
#include "engine/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace kestrane::engine {

// The path follows a " : " separator, as in "Disque plein : /tmp/sortie.txt".
std::string description_erreur_fichier(int numero_erreur, const std::string& chemin) {
    return description_erreur_systeme(numero_erreur) + " : " + chemin;
}

std::string description_erreur_systeme(int numero_erreur) {
    std::string description;
    // EACCES and EPERM share one text; ENOTDIR is worded as a path that cannot be found.
    switch (numero_erreur) {
        case ENOENT: description = "Fichier introuvable"; break;
        case EACCES:
        case EPERM: description = "Permission refusée"; break;
        case EISDIR: description = "Le chemin désigne un dossier"; break;
        case ENOSPC: description = "Disque plein"; break;
        case EROFS: description = "Disque protégé en écriture"; break;
        case ENOTDIR: description = "Chemin d'accès introuvable"; break;
        case ENODEV: description = "Ce n'est pas un fichier ordinaire"; break;
        case ELOOP: description = "Trop de liens symboliques"; break;
        // Zero, meaning no error number was recorded, gets the generic text alone; any unlisted
        // number gets the generic text with std::strerror's wording in brackets.
        case 0: description = "Erreur d'entrée/sortie"; break;
        default: description = std::string("Erreur d'entrée/sortie (") + std::strerror(numero_erreur) + ")"; break;
    }
    return description;
}

}  // namespace kestrane::engine
