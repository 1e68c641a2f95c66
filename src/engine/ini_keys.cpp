#include "engine/ini_keys.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/error_box.h"
#include "ui/ini_profile.h"
#include "ui/number_text.h"

namespace kestrane::engine {
namespace {

bool lire_texte(ui::MessageService* service, const std::string& cle, const std::string& section,
                const std::filesystem::path& fichier, std::string& valeur, const std::string& defaut,
                bool bRapport) {
    const std::string lu = ui::read_profile_string(fichier, section, cle, "");
    if (!lu.empty()) {
        valeur = lu;
        return true;
    }
    valeur = defaut;
    if (!bRapport) return true;
    std::string message = "Fonction: bLireFichierIni\nImpossible de lire la rubrique [" + cle +
                          "]\ndans la section [" + section + "]\ndans le fichier [" + fichier.string() + "]";
    if (!defaut.empty()) message += "\nDéfaut : [" + defaut + "]";
    AfficherErreur(service, TErreur{}, message);
    return false;
}

}  // namespace

double dNombreEnTete(const std::string& texte) {
    std::size_t i = 0;
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
    std::size_t debut = i;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) {
        negatif = texte[i] == '-';
        debut = ++i;
    }
    // Only a digit or a point followed by a digit starts a number ("inf" does not).
    const auto chiffre = [&](std::size_t k) {
        return k < texte.size() && std::isdigit(static_cast<unsigned char>(texte[k])) != 0;
    };
    if (!chiffre(debut) && !(debut < texte.size() && texte[debut] == '.' && chiffre(debut + 1))) return 0.0;
    double v = 0.0;
    const auto [fin, ec] = std::from_chars(texte.data() + debut, texte.data() + texte.size(), v,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return 0.0;
    if (ec != std::errc{} || !std::isfinite(v)) return 0.0;
    (void)fin;
    return negatif ? -v : v;
}

bool bLireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                     const std::filesystem::path& fichier, std::string& valeur, const std::string& defaut,
                     bool bRapport) {
    return lire_texte(service, cle, section, fichier, valeur, defaut, bRapport);
}

bool bLireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                     const std::filesystem::path& fichier, double& valeur, const std::string& defaut,
                     bool bRapport) {
    std::string texte;
    const bool ok = lire_texte(service, cle, section, fichier, texte, defaut, bRapport);
    valeur = dNombreEnTete(texte);
    return ok;
}

bool bEcrireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                       const std::filesystem::path& fichier, const std::string& valeur, bool bRapport) {
    if (ui::write_profile_string(fichier, section, cle, valeur) || !bRapport) return true;
    AfficherErreur(service, TErreur{},
                   "Fonction: bEcrireFichierIni\nImpossible d'écrire la rubrique [" + cle + "]\ndans la section [" +
                       section + "]\ndans le fichier [" + fichier.string() +
                       "]\nCause possible : fichier protégé ou échec écriture sur le lecteur");
    return false;
}

std::string sTexteNombreIni(double valeur) { return (valeur >= 0.0 ? " " : "") + ui::texte_nombre(valeur); }

bool bEcrireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                       const std::filesystem::path& fichier, double valeur, bool bRapport) {
    return bEcrireFichierIni(service, cle, section, fichier, sTexteNombreIni(valeur), bRapport);
}

}  // namespace kestrane::engine
