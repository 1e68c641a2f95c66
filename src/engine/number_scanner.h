#pragma once

// Scans the numbers of a learning file: maximal runs of digits, "." and "-",
// each worth its longest leading decimal number; every other byte separates;
// "'" skips the rest of its line without ending a number in progress; a 0
// byte or the end of the data ends the data; a run is cut after 255 bytes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::engine {

class LecteurNombres {
public:
    enum class Resultat {
        Nombre,         // a number was delivered
        Fin,            // no more numbers
        Depassement,    // the number does not fit a float
        ErreurLecture,  // the file could not be read
    };

    // Reads from an open file, in blocks; the file stays the caller's.
    explicit LecteurNombres(std::FILE* fichier);
    // Reads from bytes held by the caller.
    explicit LecteurNombres(std::string_view donnees);

    Resultat bLireNombre(float& valeur);
    // The run behind the last Depassement.
    const std::string& DernierTexte() const { return texte_; }
    int ErreurSysteme() const { return erreur_systeme_; }

    static constexpr std::size_t kLongueurMax = 255;

    // The value of one run: its longest leading decimal number, 0 without one.
    static Resultat ValeurTexte(std::string_view texte, float& valeur);

private:
    int octet();  // next byte, or -1 at the end (or on a read error)

    std::FILE* fichier_ = nullptr;
    std::vector<char> tampon_;
    std::string_view donnees_;
    std::size_t position_ = 0;
    bool fin_ = false;
    bool erreur_ = false;
    int erreur_systeme_ = 0;
    int en_attente_ = -1;
    std::string texte_;
};

}  // namespace kestrane::engine
