/*
 * Opens a lock file with flags chosen from the Ouverture value, then takes an exclusive flock on
 * it, trying again every 20 ms until the wait has passed. The open descriptor is the lock itself:
 * the object holds it in fd_ and libere closes it, which releases the lock. A move hands the
 * descriptor over and leaves -1 in the source, so only one object ever closes it.
 */
#include "base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace kestrane::base {

namespace {

int drapeaux(VerrouFichier::Ouverture ouverture) {
    // O_NONBLOCK: a planted FIFO must not hang the open.
    const int communs = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    switch (ouverture) {
        case VerrouFichier::Ouverture::Existant: return communs;
        case VerrouFichier::Ouverture::Cree: return communs | O_CREAT;
        case VerrouFichier::Ouverture::Nouveau: return communs | O_CREAT | O_EXCL;
    }
    return communs;
}

}  // namespace

VerrouFichier::VerrouFichier(const std::filesystem::path& fichier, Ouverture ouverture, unsigned droits,
                             std::chrono::milliseconds attente) {
    // A failed open keeps its errno: EEXIST for Nouveau when the file is already there, or ENOENT
    // for Existant when it is missing.
    const int fd = ::open(fichier.c_str(), drapeaux(ouverture), droits);
    if (fd < 0) {
        erreur_ = errno;
        return;
    }
    // The deadline counts from after the open. With the default wait of 0, the lock is tried once
    // and EWOULDBLOCK is kept.
    const auto limite = std::chrono::steady_clock::now() + attente;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        const int cause = errno;
        // An interrupted call is retried at once, without checking the deadline.
        if (cause == EINTR) continue;
        // Any other error, or a deadline that has passed, closes the descriptor so nothing leaks,
        // and leaves fd_ at -1.
        if (cause != EWOULDBLOCK || std::chrono::steady_clock::now() >= limite) {
            ::close(fd);
            erreur_ = cause;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

VerrouFichier::VerrouFichier(VerrouFichier&& autre) noexcept
    : fd_(std::exchange(autre.fd_, -1)), erreur_(autre.erreur_) {}

VerrouFichier& VerrouFichier::operator=(VerrouFichier&& autre) noexcept {
    if (this != &autre) {
        // The held lock is released first, or its descriptor would be overwritten and stay open.
        libere();
        fd_ = std::exchange(autre.fd_, -1);
        erreur_ = autre.erreur_;
    }
    return *this;
}

VerrouFichier::~VerrouFichier() { libere(); }

void VerrouFichier::libere() {
    // Closing the descriptor drops the lock; the file stays for the next holder.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace kestrane::base
