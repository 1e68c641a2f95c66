#include "app/period_check.h"

#include <cctype>

#include "base/date_text.h"

namespace kestrane::app {

namespace {

// The number of the characters [debut, debut + longueur) of the text, blanks
// and anything not a digit counting as nothing, as the masked box reads.
long nombre(const std::string& texte, std::size_t debut, std::size_t longueur) {
    long valeur = 0;
    for (std::size_t i = debut; i < debut + longueur && i < texte.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(texte[i]);
        if (std::isdigit(c)) valeur = valeur * 10 + (c - '0');
    }
    return valeur;
}

long jour(const std::string& jma) { return nombre(jma, 0, 2); }
long amj(const std::string& jma) { return nombre(jma, 6, 4) * 10000 + nombre(jma, 3, 2) * 100 + nombre(jma, 0, 2); }

}  // namespace

VerdictDate verifie_date_periode(const std::string& debut, const std::string& fin, bool boite_de_debut) {
    if (jour(debut) != 0 && jour(fin) != 0 && amj(fin) <= amj(debut)) return VerdictDate::FinAvantDebut;
    const std::string& boite = boite_de_debut ? debut : fin;
    if (jour(boite) == 0) return VerdictDate::Acceptee;
    return base::Date_valide(boite) ? VerdictDate::Acceptee : VerdictDate::Invalide;
}

}  // namespace kestrane::app
