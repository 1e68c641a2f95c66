/*
 * Turns a byte stream into floats, one per call; the bytes come from a file read in 64 KiB blocks
 * or from memory. octet supplies the bytes and hides each refill. bLireNombre gathers number bytes
 * into texte_, skips quote comments and hands each finished run to ValeurTexte for conversion. The
 * end flag, the pushed-back byte and any read error live in the object, so a scan must keep
 * calling the same instance.
 */
#include "engine/number_scanner.h"

#include <cerrno>
#include <charconv>
#include <cmath>

namespace kestrane::engine {
namespace {

constexpr std::size_t kTailleBloc = 65536;

bool est_caractere_nombre(int c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }
bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

LecteurNombres::LecteurNombres(std::FILE* fichier) : fichier_(fichier), tampon_(kTailleBloc) {}

// With no file and no block buffer, octet returns -1 once these bytes are used up.
LecteurNombres::LecteurNombres(std::string_view donnees) : donnees_(donnees) {}

int LecteurNombres::octet() {
    if (position_ >= donnees_.size()) {
        if (fichier_ == nullptr || erreur_) return -1;
        // Cleared so that erreur_systeme_ cannot pick up an errno left by an earlier call.
        errno = 0;
        const std::size_t lus = std::fread(tampon_.data(), 1, tampon_.size(), fichier_);
        if (lus == 0) {
            if (std::ferror(fichier_) != 0) {
                erreur_ = true;
                erreur_systeme_ = errno;
            }
            return -1;
        }
        // The view now points into tampon_, and the buffer is refilled only after every byte of
        // this block has been consumed.
        donnees_ = std::string_view(tampon_.data(), lus);
        position_ = 0;
    }
    return static_cast<unsigned char>(donnees_[position_++]);
}

LecteurNombres::Resultat LecteurNombres::ValeurTexte(std::string_view texte, float& valeur) {
    // Longest prefix of the form: optional "-", digits, optional "." and digits.
    std::size_t fin = 0;
    if (fin < texte.size() && texte[fin] == '-') ++fin;
    const std::size_t debut_chiffres = fin;
    while (fin < texte.size() && est_chiffre(texte[fin])) ++fin;
    bool chiffres = fin > debut_chiffres;
    // A dot counts only when a digit follows it. For "12." only "12" is parsed, while "-.5"
    // reaches from_chars whole and gives -0.5.
    if (fin + 1 < texte.size() && texte[fin] == '.' && est_chiffre(texte[fin + 1])) {
        ++fin;
        while (fin < texte.size() && est_chiffre(texte[fin])) ++fin;
        chiffres = true;
    }
    // A run with no digits, such as "-" or "..", still yields a number, worth 0.
    if (!chiffres) {
        valeur = 0.0F;
        return Resultat::Nombre;
    }
    const char* premier = texte.data();
    const char* dernier = texte.data() + fin;
    float f = 0.0F;
    const auto [ptr, ec] = std::from_chars(premier, dernier, f);
    if (ec == std::errc::result_out_of_range) {
        // Too large for a float is an error; too small is a zero.
        double d = 0.0;
        std::from_chars(premier, dernier, d);
        // A magnitude above 1 means the float overflowed; any other magnitude underflowed and
        // becomes a zero with the same sign.
        if (std::fabs(d) > 1.0) return Resultat::Depassement;
        valeur = std::signbit(d) ? -0.0F : 0.0F;
        return Resultat::Nombre;
    }
    valeur = ec == std::errc() ? f : 0.0F;
    return Resultat::Nombre;
}

LecteurNombres::Resultat LecteurNombres::bLireNombre(float& valeur) {
    if (fin_) return Resultat::Fin;
    texte_.clear();
    for (;;) {
        int c = en_attente_;
        en_attente_ = -1;
        if (c < 0) c = octet();
        // c <= 0 covers both the end of the data (-1) and a 0 byte, which ends the data for good.
        if (c <= 0) {
            fin_ = true;
            break;
        }
        if (c == '\'') {
            // The comment runs to the line end (CR, LF or CR LF), which it eats.
            for (;;) {
                const int d = octet();
                if (d <= 0) {
                    fin_ = true;
                    break;
                }
                if (d == '\n') break;
                if (d == '\r') {
                    const int e = octet();
                    // A byte after a lone CR is kept for the next pass so it is not lost; a 0 byte
                    // there ends the data.
                    if (e > 0 && e != '\n') en_attente_ = e;
                    if (e == 0) fin_ = true;
                    break;
                }
            }
            if (fin_) break;
            continue;
        }
        if (est_caractere_nombre(c)) {
            // At 255 bytes the run is cut off. The extra byte waits in en_attente_ and starts the
            // next run.
            if (texte_.size() == kLongueurMax) {
                en_attente_ = c;
                break;
            }
            texte_.push_back(static_cast<char>(c));
            continue;
        }
        // Separators seen before any number byte are skipped; once a run has begun, a separator
        // ends it.
        if (!texte_.empty()) break;
    }
    if (erreur_) return Resultat::ErreurLecture;
    if (texte_.empty()) return Resultat::Fin;
    return ValeurTexte(texte_, valeur);
}

}  // namespace kestrane::engine
