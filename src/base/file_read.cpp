#include "base/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace kestrane::base {

bool fichier_ordinaire(const std::filesystem::path& chemin) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(chemin, ec));
}

std::FILE* ouvre_fichier_ordinaire(const std::filesystem::path& source) {
    // O_NONBLOCK keeps the open itself from waiting for a pipe's writer.
    const int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat etat {};
    int cause = 0;
    if (::fstat(fd, &etat) != 0) {
        cause = errno;
    } else if (!S_ISREG(etat.st_mode)) {
        cause = S_ISDIR(etat.st_mode) ? EISDIR : ENODEV;
    } else {
        // Plain files ignore the flag; it is cleared all the same for the reads.
        const int drapeaux = ::fcntl(fd, F_GETFL);
        if (drapeaux >= 0) ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
        if (std::FILE* flux = ::fdopen(fd, "rb")) return flux;
        cause = errno;
    }
    ::close(fd);
    errno = cause;
    return nullptr;
}

LectureEntiere lit_fichier_entier(const std::filesystem::path& source, std::string& contenu, std::uintmax_t limite) {
    contenu.clear();
    std::error_code erreur;
    const auto etat = std::filesystem::status(source, erreur);
    // A link that loops, or a folder that cannot be searched, is no absence.
    if (erreur && erreur != std::errc::no_such_file_or_directory) return LectureEntiere::Illisible;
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

}  // namespace kestrane::base
