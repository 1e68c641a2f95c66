/*
 * Keeps a stock's four model files changing together through a record that lists each file's size
 * and checksum, or "-" for absence. UnitePreparee copies the current files to their ".nouv" twins.
 * valide() signs the twins and writes a pending record, which is the commit, then calls
 * applique(), which renames each twin over its file and finally renames the pending record into
 * the unit record. EffacementUnite commits an all-absent record, then deletes the files one by
 * one. recupere_unite() replays a readable pending record or throws away an unreadable one along
 * with every twin.
 */
#include "forecast/model_unit.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "forecast/text_lines.h"
#include "base/atomic_write.h"
#include "base/file_read.h"
#include "base/fingerprint.h"
#include "base/number_text.h"

namespace kestrane::forecast {

namespace fs = std::filesystem;

namespace {

// The suffix is added to the whole name, extension included, so "X.dat" gets the twin
// "X.dat.nouv".
constexpr std::string_view kSuffixePrepare = ".nouv";
constexpr std::string_view kAbsent = "-";

// The four files in the order of the record and of the renames.
struct Membre {
    const char* nom;
    fs::path FichiersAction::*chemin;
};
// This order fixes each record line's prefix and the kill steps of applique(): dat is step 2, tim
// 3, vlm 4, app 5, and the record's rename is step 6.
constexpr std::array<Membre, 4> kMembres = {{{"dat", &FichiersAction::apprentissage},
                                             {"tim", &FichiersAction::dates},
                                             {"vlm", &FichiersAction::parametres},
                                             {"app", &FichiersAction::poids}}};

// A test of the commit's crash safety sets KESTRANE_ARRET_UNITE to a step
// number: the process then dies at that step as a kill would. Unset, nothing
// happens.
void point_arret(int etape) {
    const char* valeur = std::getenv("KESTRANE_ARRET_UNITE");
    if (valeur == nullptr || base::valeur_entiere(valeur) != etape) return;
    ::kill(::getpid(), SIGKILL);
}

// "size checksum" of a file, "-" when absent; nothing when it cannot be read.
std::optional<std::string> signature(const fs::path& fichier) {
    std::string contenu;
    // An unreadable or oversized file gets no signature, so correspond() sees it as differing from
    // any record value.
    switch (base::lit_fichier_entier(fichier, contenu)) {
        case base::LectureEntiere::Lu: return std::to_string(contenu.size()) + " " + base::empreinte(contenu);
        case base::LectureEntiere::Absent: return std::string(kAbsent);
        case base::LectureEntiere::Illisible:
        case base::LectureEntiere::TropGrand: return std::nullopt;
    }
    return std::nullopt;
}

// A record: one line per file, "dat 1234 0123456789abcdef" or "app -".
using Enregistrement = std::array<std::string, kMembres.size()>;

// The record is accepted only with exactly four lines, each opening with its member's name and a
// space, in kMembres order. The rest of each line is kept unchecked. A fifth line, a missing line
// or a swapped order rejects the whole record.
std::optional<Enregistrement> lit_enregistrement(const fs::path& chemin) {
    const auto lignes = lit_lignes_existantes(chemin);
    if (!lignes || lignes->size() != kMembres.size()) return std::nullopt;
    Enregistrement e;
    for (std::size_t i = 0; i < kMembres.size(); ++i) {
        const std::string& ligne = (*lignes)[i];
        const std::string nom = std::string(kMembres[i].nom) + " ";
        if (ligne.rfind(nom, 0) != 0) return std::nullopt;
        e[i] = ligne.substr(nom.size());
    }
    return e;
}

std::string texte_enregistrement(const Enregistrement& e) {
    std::vector<std::string> lignes;
    for (std::size_t i = 0; i < kMembres.size(); ++i) lignes.push_back(std::string(kMembres[i].nom) + " " + e[i]);
    return joint_lignes_crlf(lignes);
}

// Each file's signature is recomputed, and the check stops at the first one that differs. Only
// that file's name is passed back, and only when a pointer is given.
bool correspond(const FichiersAction& f, const Enregistrement& e, std::string* premier_ecart) {
    for (std::size_t i = 0; i < kMembres.size(); ++i) {
        const fs::path& chemin = f.*kMembres[i].chemin;
        if (signature(chemin) != e[i]) {
            if (premier_ecart) *premier_ecart = chemin.filename().string();
            return false;
        }
    }
    return true;
}

std::string raison(const fs::path& fichier, int numero) { return fichier.string() + " : " + std::strerror(numero); }

// fs::remove gives false both for a missing file and for a failure. The error code tells them
// apart, so a file that is already gone counts as deleted.
bool supprime(const fs::path& fichier, std::error_code& erreur) {
    erreur.clear();
    return fs::remove(fichier, erreur) || !erreur;
}

fs::path journal(const FichiersAction& f) { return chemin_prepare(f.unite); }

// Puts the files of a committed record in place: a prepared twin is renamed
// over its file, a file recorded absent is deleted. Then the record itself
// becomes the unit's record (none when the unit is empty).
bool applique(const FichiersAction& f, const Enregistrement& e, std::string& erreur) {
    int etape = 2;
    bool vide = true;
    for (std::size_t i = 0; i < kMembres.size(); ++i, ++etape) {
        point_arret(etape);
        const fs::path& chemin = f.*kMembres[i].chemin;
        const fs::path prepare = chemin_prepare(chemin);
        std::error_code ec;
        // For a file recorded absent, the twin is deleted first, then the file itself. Both
        // deletes accept a file that is already gone, so replaying after a kill reaches the same
        // end state.
        if (e[i] == kAbsent) {
            if (!supprime(prepare, ec) || !supprime(chemin, ec)) {
                erreur = raison(chemin, ec.value());
                return false;
            }
            continue;
        }
        vide = false;
        // Already renamed by a run that a kill stopped after this file.
        if (!fs::exists(prepare, ec)) continue;
        if (::rename(prepare.c_str(), chemin.c_str()) != 0) {
            erreur = raison(chemin, errno);
            return false;
        }
    }
    point_arret(etape);
    std::error_code ec;
    // When every file was recorded absent, no unit record is kept and both records are deleted.
    // fichier_hors_unite() then finds no record at all.
    if (vide) {
        if (!supprime(f.unite, ec) || !supprime(journal(f), ec)) {
            erreur = raison(f.unite, ec.value());
            return false;
        }
        return true;
    }
    // The pending record is renamed last. A kill before this line leaves it in place, and the next
    // recovery runs applique() again from the start.
    if (::rename(journal(f).c_str(), f.unite.c_str()) != 0) {
        erreur = raison(f.unite, errno);
        return false;
    }
    return true;
}

}  // namespace

fs::path chemin_prepare(const fs::path& fichier) {
    fs::path p = fichier;
    p += std::string(kSuffixePrepare);
    return p;
}

// A pending record is applied first. Stray twins are deleted only when there is no pending record,
// or when it was unreadable and has been removed, because the twins of a readable record are the
// new unit's files.
bool recupere_unite(const FichiersAction& fichiers, std::string& erreur) {
    std::error_code ec;
    if (fs::exists(journal(fichiers), ec)) {
        if (const auto e = lit_enregistrement(journal(fichiers))) return applique(fichiers, *e, erreur);
        // A record is written whole or not at all: an unreadable one is not
        // the program's, and commits nothing.
        if (!supprime(journal(fichiers), ec)) {
            erreur = raison(journal(fichiers), ec.value());
            return false;
        }
    }
    for (const Membre& m : kMembres) {
        const fs::path prepare = chemin_prepare(fichiers.*m.chemin);
        if (!supprime(prepare, ec)) {
            erreur = raison(prepare, ec.value());
            return false;
        }
    }
    return true;
}

std::optional<std::string> fichier_hors_unite(const FichiersAction& fichiers) {
    std::string ecart;
    bool enregistre = false;
    // The pending record is tried before the unit record. Partway through a commit the files may
    // match either the new record or the old one, and either match counts as being in the unit.
    for (const fs::path& chemin : {journal(fichiers), fichiers.unite}) {
        std::error_code ec;
        if (!fs::exists(chemin, ec)) continue;
        enregistre = true;
        const auto e = lit_enregistrement(chemin);
        if (!e) {
            ecart = chemin.filename().string();
            continue;
        }
        // ecart keeps the first mismatching file name, but a later unreadable record replaces it
        // with that record's own name.
        if (correspond(fichiers, *e, ecart.empty() ? &ecart : nullptr)) return std::nullopt;
    }
    if (!enregistre) return std::nullopt;
    return ecart;
}

bool commit_en_suspens(const FichiersAction& fichiers) {
    std::error_code ec;
    return fs::exists(journal(fichiers), ec);
}

std::optional<UnitePreparee> UnitePreparee::prepare(const FichiersAction& actuels, bool vide, std::string& erreur) {
    FichiersAction preparees = actuels;
    for (const Membre& m : kMembres) preparees.*m.chemin = chemin_prepare(actuels.*m.chemin);
    UnitePreparee unite(actuels, preparees);
    for (const Membre& m : kMembres) {
        const fs::path& source = actuels.*m.chemin;
        const fs::path& cible = preparees.*m.chemin;
        std::error_code ec;
        // Any twin left by an earlier run is removed first. With vide, or with a source that is
        // not a plain file, the twin stays absent, so that file is recorded absent and deleted at
        // the commit.
        if (!supprime(cible, ec)) {
            erreur = raison(cible, ec.value());
            return std::nullopt;
        }
        // Only plain files are copied: reading a named pipe would wait forever.
        if (vide || !fs::is_regular_file(fs::symlink_status(source, ec))) continue;
        if (!base::remplace_par_copie(source, cible)) {
            erreur = raison(source, errno);
            return std::nullopt;
        }
    }
    return unite;
}

UnitePreparee::UnitePreparee(UnitePreparee&& autre) noexcept
    : actuels_(std::move(autre.actuels_)), preparees_(std::move(autre.preparees_)), active_(autre.active_) {
    autre.active_ = false;
}

UnitePreparee::~UnitePreparee() {
    if (!active_) return;
    for (const Membre& m : kMembres) {
        std::error_code ignore;
        fs::remove(preparees_.*m.chemin, ignore);
    }
}

bool UnitePreparee::valide(std::string& erreur) {
    Enregistrement e;
    for (std::size_t i = 0; i < kMembres.size(); ++i) {
        const fs::path& prepare = preparees_.*kMembres[i].chemin;
        const auto s = signature(prepare);
        if (!s) {
            // signature() can fail without setting errno. EIO is reported in that case so the
            // reason never reads as success.
            erreur = raison(prepare, errno != 0 ? errno : EIO);
            return false;
        }
        e[i] = *s;
    }
    // If the process is killed here, no pending record exists yet: recovery drops the twins and
    // the old unit stands.
    point_arret(1);
    if (!base::remplace_fichier(journal(actuels_), texte_enregistrement(e))) {
        erreur = raison(journal(actuels_), errno);
        return false;
    }
    // Committed: from here on a failure is finished by the next recovery,
    // so the prepared files must stay.
    active_ = false;
    return applique(actuels_, e, erreur);
}

std::optional<EffacementUnite> EffacementUnite::commence(const FichiersAction& fichiers, std::error_code& erreur) {
    Enregistrement e;
    e.fill(std::string(kAbsent));
    point_arret(1);
    if (!base::remplace_fichier(journal(fichiers), texte_enregistrement(e))) {
        erreur = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    return EffacementUnite(fichiers);
}

EffacementUnite::EffacementUnite(EffacementUnite&& autre) noexcept
    : fichiers_(std::move(autre.fichiers_)), active_(autre.active_), etape_(autre.etape_) {
    autre.active_ = false;
}

// Removing the pending record before termine() leaves recovery nothing to replay, so files that
// were not deleted yet stay in place.
EffacementUnite::~EffacementUnite() {
    if (!active_) return;
    std::error_code ignore;
    fs::remove(journal(fichiers_), ignore);
}

bool EffacementUnite::efface(const fs::path& fichier, std::error_code& erreur) {
    point_arret(2 + etape_++);
    std::error_code ignore;
    fs::remove(chemin_prepare(fichier), ignore);
    return supprime(fichier, erreur);
}

void EffacementUnite::termine() {
    point_arret(2 + etape_);
    active_ = false;
    std::error_code ignore;
    // The unit record is removed before the pending one. A kill between the two leaves the
    // all-absent record, and its replay by recovery deletes whatever remains and then both
    // records.
    fs::remove(fichiers_.unite, ignore);
    fs::remove(journal(fichiers_), ignore);
}

}  // namespace kestrane::forecast
