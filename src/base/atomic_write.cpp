#include "base/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace kestrane::base {

namespace fs = std::filesystem;

namespace {

// A file descriptor closed on every way out unless the close was checked.
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }
    bool fermer() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool ecrit_tout(int fd, const char* donnees, std::size_t taille) {
    while (taille > 0) {
        const ssize_t ecrit = ::write(fd, donnees, taille);
        if (ecrit < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        donnees += ecrit;
        taille -= static_cast<std::size_t>(ecrit);
    }
    return true;
}

thread_local bool synchroniser = true;

constexpr std::string_view kMarqueTemporaire = ".tmp-";
constexpr std::string_view kChiffres = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kLongueurAlea = 10;

// A name this writer gives its temporary files: "<target>.tmp-" and ten
// lower-case letters or digits.
bool est_temporaire(std::string_view nom) {
    // A database filled under a temporary name may leave its journal beside it.
    constexpr std::string_view kJournal = "-journal";
    if (nom.ends_with(kJournal)) nom.remove_suffix(kJournal.size());
    const std::size_t fin = kMarqueTemporaire.size() + kLongueurAlea;
    if (nom.size() <= fin || nom.substr(nom.size() - fin, kMarqueTemporaire.size()) != kMarqueTemporaire) {
        return false;
    }
    return nom.substr(nom.size() - kLongueurAlea).find_first_not_of(kChiffres) == std::string_view::npos;
}

// A new file beside the target under a name no other writer uses: the window
// and the command-line tool may replace the same file at the same time.
// O_EXCL makes the name ours; the random part makes a clash unlikely.
int cree_temporaire(const fs::path& cible, fs::path& temp, mode_t mode) {
    static thread_local std::mt19937_64 alea{std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32)};
    for (int essai = 0; essai < 64; ++essai) {
        std::string suffixe(kMarqueTemporaire);
        for (std::size_t i = 0; i < kLongueurAlea; ++i) suffixe += kChiffres[alea() % kChiffres.size()];
        temp = cible;
        temp += suffixe;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// After a rename, the folder entry itself must reach the disk.
bool synchronise_dossier(const fs::path& dossier) {
    const int fd = ::open(dossier.empty() ? "." : dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The permissions of the file being replaced: a private file stays private.
std::optional<mode_t> permissions_de(const fs::path& cible) {
    struct stat etat {};
    if (::stat(cible.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) return std::nullopt;
    return etat.st_mode & 0777;
}

// Fills the temporary file with `remplir`, gives it the permissions `finales`
// when set (the umask applies to `creation` only), flushes, closes and
// renames it.
template <typename Remplir>
bool remplace_par(const fs::path& cible, mode_t creation, std::optional<mode_t> finales, Remplir&& remplir) {
    fs::path temp;
    Descripteur fd(cree_temporaire(cible, temp, creation));
    if (fd.get() < 0) return false;
    bool ok = (!finales || ::fchmod(fd.get(), *finales) == 0) && remplir(fd.get()) &&
              (!synchroniser || ::fsync(fd.get()) == 0);
    // close() can report a write-back error that write() did not.
    ok = fd.fermer() && ok;
    if (ok) ok = ::rename(temp.c_str(), cible.c_str()) == 0;
    if (!ok) {
        // errno stays the cause for the caller's message.
        const int cause = errno;
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    }
    // The new content is in place; a failed folder flush only weakens the
    // guarantee against a power cut, so it is not a failure of the write.
    if (synchroniser) synchronise_dossier(cible.parent_path());
    return true;
}

}  // namespace

SansSynchronisation::SansSynchronisation() : precedent_(synchroniser) { synchroniser = false; }

SansSynchronisation::~SansSynchronisation() { synchroniser = precedent_; }

bool synchronisation_active() { return synchroniser; }

bool remplace_fichier(const fs::path& cible, std::string_view contenu) {
    return remplace_par(cible, 0666, permissions_de(cible),
                        [&](int fd) { return ecrit_tout(fd, contenu.data(), contenu.size()); });
}

bool remplace_par_copie(const fs::path& source, const fs::path& cible) {
    Descripteur entree(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (entree.get() < 0) return false;
    struct stat etat {};
    if (::fstat(entree.get(), &etat) != 0 || !S_ISREG(etat.st_mode)) return false;
    // A copy must at least be readable and writable by its owner.
    const std::optional<mode_t> anciennes = permissions_de(cible);
    return remplace_par(cible, 0644, anciennes ? (*anciennes | 0600) : 0644, [&](int fd) {
        char tampon[1 << 16];
        for (;;) {
            const ssize_t lu = ::read(entree.get(), tampon, sizeof tampon);
            if (lu == 0) return true;
            if (lu < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (!ecrit_tout(fd, tampon, static_cast<std::size_t>(lu))) return false;
        }
    });
}

std::optional<fs::path> cree_fichier_temporaire(const fs::path& cible) {
    fs::path temp;
    const int fd = cree_temporaire(cible, temp, 0644);
    if (fd < 0) return std::nullopt;
    if (::close(fd) != 0) {
        const int cause = errno;
        ::unlink(temp.c_str());
        errno = cause;
        return std::nullopt;
    }
    return temp;
}

bool met_en_place_fichier(const fs::path& temp, const fs::path& cible) {
    {
        Descripteur fd(::open(temp.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0) return false;
        // The new file takes the permissions of the one it replaces.
        struct stat ancien {};
        if (::stat(cible.c_str(), &ancien) == 0 && ::fchmod(fd.get(), ancien.st_mode & 07777) != 0) return false;
        if (synchroniser && ::fsync(fd.get()) != 0) return false;
        if (!fd.fermer()) return false;
    }
    if (::rename(temp.c_str(), cible.c_str()) != 0) return false;
    if (synchroniser) synchronise_dossier(cible.parent_path());
    return true;
}

std::vector<fs::path> temporaires_de(const fs::path& cible) {
    std::vector<fs::path> trouves;
    std::error_code ec;
    const std::string prefixe = cible.filename().native() + std::string(kMarqueTemporaire);
    for (fs::directory_iterator it(cible.parent_path(), ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nom = it->path().filename().native();
        if (nom.starts_with(prefixe) && est_temporaire(nom)) trouves.push_back(it->path());
    }
    return trouves;
}

std::size_t supprime_temporaires_abandonnes(const fs::path& dossier, fs::file_time_type avant) {
    std::size_t supprimes = 0;
    std::error_code ec;
    // Links are not followed: only the folder's own files are cleaned.
    fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator fin; !ec && it != fin; it.increment(ec)) {
        const fs::directory_entry& entree = *it;
        std::error_code ignore;
        if (!entree.is_regular_file(ignore) || entree.is_symlink(ignore)) continue;
        if (!est_temporaire(entree.path().filename().native())) continue;
        const auto date = entree.last_write_time(ignore);
        if (ignore || date >= avant) continue;
        if (fs::remove(entree.path(), ignore)) ++supprimes;
    }
    return supprimes;
}

}  // namespace kestrane::base
