#include "ui/file_read.h"

#include <fstream>
#include <system_error>

namespace kestrane::ui {

LectureEntiere lit_fichier_entier(const std::filesystem::path& source, std::string& contenu, std::uintmax_t limite) {
    contenu.clear();
    std::error_code erreur;
    const auto etat = std::filesystem::status(source, erreur);
    if (!std::filesystem::exists(etat)) return LectureEntiere::Absent;
    // A folder or a device in a file's place is read as nothing, not as an
    // error thrown in the middle of a read.
    if (!std::filesystem::is_regular_file(etat)) return LectureEntiere::Illisible;
    const auto taille = std::filesystem::file_size(source, erreur);
    if (erreur) return LectureEntiere::Illisible;
    if (taille > limite) return LectureEntiere::TropGrand;
    std::ifstream entree(source, std::ios::binary);
    if (!entree) return LectureEntiere::Illisible;
    contenu.resize(static_cast<std::size_t>(taille));
    entree.read(contenu.data(), static_cast<std::streamsize>(taille));
    contenu.resize(static_cast<std::size_t>(entree.gcount()));
    if (entree.bad()) {
        contenu.clear();
        return LectureEntiere::Illisible;
    }
    return LectureEntiere::Lu;
}

std::string texte_fichier_trop_grand(const std::filesystem::path& source, std::uintmax_t limite) {
    return "Fichier trop volumineux (plus de " + std::to_string(limite / (1024 * 1024)) + " Mo) : " + source.string();
}

}  // namespace kestrane::ui
