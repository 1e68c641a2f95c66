#pragma once

// An exclusive advisory lock on a file (flock): held while the object lives,
// dropped by the system with the process that held it, so a killed run never
// leaves anything locked. Two descriptors of one process conflict too.

#include <chrono>
#include <filesystem>

namespace kestrane::base {

class VerrouFichier {
public:
    // How the lock file is opened; it is never reached through a link.
    enum class Ouverture {
        Existant,  // must already exist
        Cree,      // made when missing
        Nouveau,   // made here, refused when it already exists
    };

    // Opens `fichier` and takes its lock, trying again until `attente` has
    // passed. On failure the object holds nothing and erreur() gives errno:
    // EWOULDBLOCK when another holder kept the lock.
    VerrouFichier(const std::filesystem::path& fichier, Ouverture ouverture, unsigned droits = 0600,
                  std::chrono::milliseconds attente = std::chrono::milliseconds(0));
    VerrouFichier() = default;
    VerrouFichier(VerrouFichier&& autre) noexcept;
    VerrouFichier& operator=(VerrouFichier&& autre) noexcept;
    VerrouFichier(const VerrouFichier&) = delete;
    VerrouFichier& operator=(const VerrouFichier&) = delete;
    ~VerrouFichier();

    bool tenu() const { return fd_ >= 0; }
    int erreur() const { return erreur_; }

private:
    void libere();
    int fd_ = -1;
    int erreur_ = 0;
};

}  // namespace kestrane::base
