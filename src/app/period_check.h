#pragma once

#include <string>

namespace kestrane::app {

enum class VerdictDate {
    Acceptee,
    FinAvantDebut,  // "Attention date de fin " / "inférieur à date de début"
    Invalide,       // "La date n'est pas correct" / ""
};

// The check of a learning-period box when it loses the focus: both days set
// and the end not after the start is refused first; a blank day is accepted;
// otherwise the box must hold a valid dd/mm/yyyy date.
VerdictDate verifie_date_periode(const std::string& debut, const std::string& fin, bool boite_de_debut);

}  // namespace kestrane::app
