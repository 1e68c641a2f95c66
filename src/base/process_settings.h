#pragma once

// The settings every window reads, set at start-up and changed later by the
// home window (period and currency) and the question window (last answer).

#include <cstdint>
#include <string>

#include "base/colour.h"

namespace kestrane::base {

// Colours and chart-background option of the display-parameter record.
struct ParametresAffichage {
    Colour Fond;
    Colour Bordures;
    Colour PetitBordure;
    Colour Colcaractere;
    Colour ColCourbe1;
    Colour ColCourbe2;
    Colour ColCourbe3;
    Colour ColCourbe4;
    Colour Colquadrillage;
    Colour DBGrid1Color;
    Colour DBGrid1textColor;
    // 1: the chart panels show the "\graph\" background pictures; 0: plain.
    std::int16_t Graphique = 0;
};

// Picture prefixes of the image buttons: "\btns\" + prefix + "f1.bc" at rest,
// + "n1.bc" under the pointer.
struct PrefixesBoutons {
    std::string Nouveau = "b_n";
    std::string Enregistrer = "b_e";
    std::string Supprimer = "b_s";
    std::string quitter = "b_q";
    // Imprimer, Suivant1, Suivant2, 1, 2, 3, cabinet and compta share one prefix.
    std::string autres = "b_n";
};

struct ReglagesProcessus {
    // 1: every window shows its own title bar and drags by it.
    std::int16_t AvecBarreWindows = 1;
    // Window scale factors; EchelleX = 0 means no scaling.
    double EchelleX = 1.25;
    double EchelleY = 1.25;
    // End and start of the period of interest, dd/mm/yyyy.
    std::string DateDuJour;
    std::string DateDebut;
    // Currency factor applied to displayed prices.
    double TauxMonnaie = 1.0;
    // Distribution mode, "oui" or "non".
    std::string sModeDiffusion = "non";
    ParametresAffichage affichage;
    // Background picture of the quote entry window, a file of "\inters\".
    std::string FondCotations = "fm1.cd";
    PrefixesBoutons prefixes;
    // Answer to the last question: true after "Oui".
    bool ReponseOui = false;
};

// The settings of this process.
ReglagesProcessus& reglages_processus();

// Puts every setting back to its value before start-up (for tests).
void reinitialise_reglages_processus();

}  // namespace kestrane::base
