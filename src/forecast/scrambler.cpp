/*
 * Turns a file into a key-dependent byte stream and back. crypte_fichier reads the source,
 * crypte_octets builds a header and a shifted body, and the result replaces the target file;
 * decrypte_fichier runs the inverse through decrypte_octets. The header holds a check value, the
 * sum of the key's bytes. A file whose check value does not match the key is reported as an
 * unrecognised format.
 */
#include "forecast/scrambler.h"

#include <charconv>

#include "forecast/text_lines.h"
#include "base/atomic_write.h"

namespace kestrane::forecast {

namespace {

unsigned char code(char c) { return static_cast<unsigned char>(c); }

}  // namespace

// Unsigned addition wraps on overflow. For the key "ab", the sum is 97 + 98 = 195.
unsigned somme_cle(std::string_view cle) {
    unsigned somme = 0;
    for (char c : cle) somme += code(c);
    return somme;
}

std::string crypte_octets(std::string_view clair, std::string_view cle) {
    std::string sortie = "69VLMFILE";
    std::string valeur = std::to_string(somme_cle(cle));
    // Pads the check value with spaces to a fixed 10-character field after the 9-character tag; a
    // 10-digit sum fills the field exactly.
    valeur.resize(10, ' ');
    sortie += valeur;
    sortie.reserve(kTailleEntete + clair.size());
    const std::size_t k = cle.size();
    for (std::size_t j = 0; j < clair.size(); ++j) {
        // Each byte is shifted by the key byte at the same position modulo the key length. For
        // example, 'A' (65) with the key byte 'a' (97) gives (65 + 255 - 97) % 256 = 223.
        const unsigned octet = (code(clair[j]) + 255u - code(cle[j % k])) % 256u;
        sortie.push_back(static_cast<char>(octet));
    }
    return sortie;
}

bool decrypte_octets(std::string_view crypte, std::string_view cle, std::string& clair) {
    if (crypte.size() < kTailleEntete || cle.empty()) return false;
    // The check value is compared as a number; blanks around it do not count.
    std::string chiffres;
    // Spaces are dropped wherever they appear in the field, so the remaining characters must all
    // be digits.
    for (char c : crypte.substr(9, 10)) {
        if (c != ' ') chiffres.push_back(c);
    }
    unsigned lue = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), lue);
    if (chiffres.empty() || erreur != std::errc{} || fin != chiffres.data() + chiffres.size()) return false;
    // Only the byte sum is checked, so another key with the same sum passes this test.
    if (lue != somme_cle(cle)) return false;

    const std::string_view corps = crypte.substr(kTailleEntete);
    const std::size_t k = cle.size();
    clair.clear();
    clair.reserve(corps.size());
    for (std::size_t j = 0; j < corps.size(); ++j) {
        // Adding 256 keeps the value non-negative before the modulus, which undoes the shift: (223
        // + 256 - 158) % 256 = 65.
        const unsigned octet = (code(corps[j]) + 256u - (255u - code(cle[j % k]))) % 256u;
        clair.push_back(static_cast<char>(octet));
    }
    return true;
}

ResultatCryptage crypte_fichier(const std::filesystem::path& source, const std::filesystem::path& cible,
                                std::string_view cle) {
    // An empty key is refused here because crypte_octets indexes the key modulo its length.
    if (cle.empty()) return ResultatCryptage::CleVide;
    std::string clair;
    if (!lit_fichier(source, clair)) return ResultatCryptage::ErreurFichier;
    if (!base::remplace_fichier(cible, crypte_octets(clair, cle))) return ResultatCryptage::ErreurFichier;
    return ResultatCryptage::Ok;
}

ResultatCryptage decrypte_fichier(const std::filesystem::path& source, const std::filesystem::path& cible,
                                  std::string_view cle) {
    if (cle.empty()) return ResultatCryptage::CleVide;
    std::string crypte;
    if (!lit_fichier(source, crypte)) return ResultatCryptage::ErreurFichier;
    std::string clair;
    if (!decrypte_octets(crypte, cle, clair)) return ResultatCryptage::FormatNonReconnu;
    if (!base::remplace_fichier(cible, clair)) return ResultatCryptage::ErreurFichier;
    return ResultatCryptage::Ok;
}

}  // namespace kestrane::forecast
