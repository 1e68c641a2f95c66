/*
 * Reads and writes keys in an INI profile file. Missing or unwritable keys can be reported in the
 * engine's error box. A numeric read takes the leading number of the text read (or of the
 * default), and a numeric write puts a blank before values that are not negative.
 */
#include "engine/ini_keys.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "base/leading_number.h"
#include "engine/error_box.h"
#include "base/ini_profile.h"
#include "base/number_text.h"

namespace kestrane::engine {
namespace {

bool lit_texte(ui::MessageService* service, const std::string& cle, const std::string& section,
               const std::filesystem::path& fichier, std::string& valeur, const std::string& defaut, bool bRapport) {
    // An empty value is treated the same as a missing key.
    const std::string lu = base::read_profile_string(fichier, section, cle, "");
    if (!lu.empty()) {
        valeur = lu;
        return true;
    }
    valeur = defaut;
    // Without reporting, a missing key still counts as success and the default is used.
    if (!bRapport) return true;
    std::string message = "Fonction: bLireFichierIni\nImpossible de lire la rubrique [" + cle + "]\ndans la section [" +
                          section + "]\ndans le fichier [" + fichier.string() + "]";
    if (!defaut.empty()) message += "\nDéfaut : [" + defaut + "]";
    AfficherErreur(service, TErreur{}, message);
    return false;
}

}  // namespace

bool bLireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                     const std::filesystem::path& fichier, std::string& valeur, const std::string& defaut,
                     bool bRapport) {
    return lit_texte(service, cle, section, fichier, valeur, defaut, bRapport);
}

bool bLireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                     const std::filesystem::path& fichier, double& valeur, const std::string& defaut, bool bRapport) {
    std::string texte;
    const bool ok = lit_texte(service, cle, section, fichier, texte, defaut, bRapport);
    // Parsed even when the read fails, so the value then comes from the default.
    valeur = base::nombre_en_tete(texte);
    return ok;
}

bool bEcrireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                       const std::filesystem::path& fichier, const std::string& valeur, bool bRapport) {
    // Returns true on success, or whenever reporting is off.
    if (base::write_profile_string(fichier, section, cle, valeur) || !bRapport) return true;
    AfficherErreur(service, TErreur{},
                   "Fonction: bEcrireFichierIni\nImpossible d'écrire la rubrique [" + cle + "]\ndans la section [" +
                       section + "]\ndans le fichier [" + fichier.string() +
                       "]\nCause possible : fichier protégé ou échec écriture sur le lecteur");
    return false;
}

// A blank goes before zero and positive values, which matches the error box's number form.
std::string sTexteNombreIni(double valeur) { return (valeur >= 0.0 ? " " : "") + base::texte_nombre(valeur); }

bool bEcrireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                       const std::filesystem::path& fichier, double valeur, bool bRapport) {
    return bEcrireFichierIni(service, cle, section, fichier, sTexteNombreIni(valeur), bRapport);
}

}  // namespace kestrane::engine
