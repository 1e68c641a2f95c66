#pragma once

#include "forecast/fiche_ia.h"
#include "forecast/scrambler.h"

namespace kestrane::forecast {

// The two hidden maintenance buttons of the parameters panel, for the stock
// named in lblCodeSico, in "\ia\", with the data key.
// "crypte" (Command7): the weights file ".app" scrambled into ".cry".
ResultatCryptage Command7_Click(Fiche_IA& fiche);
// "decrypt" (Command8): ".cry" unscrambled into ".dec". A wrong key shows
// "Format non reconnu !" in a message box; the host then ends the program.
ResultatCryptage Command8_Click(Fiche_IA& fiche);

}  // namespace kestrane::forecast
