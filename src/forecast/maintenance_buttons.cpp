/*
 * Both maintenance buttons take one path. The stock code from lblCodeSico and the application
 * folder give a source file and a target file under the model folder, and the data key either
 * scrambles the source into the target or unscrambles it. A key that does not match comes back as
 * an unrecognised format and is shown in an error box; every result is then returned unchanged to
 * the button's caller.
 */
#include "forecast/maintenance_buttons.h"

#include <string>

#include "forecast/data_key.h"
#include "quotes/stock_code.h"

namespace kestrane::forecast {

namespace {

ResultatCryptage transforme(Fiche_IA& fiche, const char* source, const char* cible, bool crypter) {
    const auto& dossier = fiche.contexte().dossier_application;
    const std::string code = fiche.lblCodeSico.texte();
    const auto de = quotes::chemin_ia(dossier, code, source);
    const auto vers = quotes::chemin_ia(dossier, code, cible);
    // A code that gives no file name stops here, before either file is opened.
    if (!de || !vers) return ResultatCryptage::ErreurFichier;
    const ResultatCryptage r =
        crypter ? crypte_fichier(*de, *vers, kCleDonnees) : decrypte_fichier(*de, *vers, kCleDonnees);
    if (r == ResultatCryptage::FormatNonReconnu) {
        if (auto* messages = fiche.contexte().messages) {
            messages->affiche_boite_message(std::string(kMessageFormatNonReconnu), "", ui::IconeBoite::Erreur);
        }
    }
    return r;
}

}  // namespace

ResultatCryptage Command7_Click(Fiche_IA& fiche) { return transforme(fiche, ".app", ".cry", true); }

ResultatCryptage Command8_Click(Fiche_IA& fiche) { return transforme(fiche, ".cry", ".dec", false); }

}  // namespace kestrane::forecast
