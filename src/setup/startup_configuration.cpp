#include "setup/startup_configuration.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "base/case_blind_path.h"
#include "quotes/app_paths.h"
#include "base/leading_number.h"
#include "setup/provisioning.h"
#include "base/atomic_write.h"
#include "base/ini_profile.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

// A file that can be opened and holds at least one byte.
// Checked before the open: opening a named pipe would wait for a writer.
bool fichier_non_vide(const fs::path& chemin) {
    std::error_code ec;
    if (!fs::is_regular_file(chemin, ec) || fs::file_size(chemin, ec) == 0 || ec) return false;
    std::ifstream entree(chemin, std::ios::binary);
    return static_cast<bool>(entree);
}

// A whole number in the 16-bit range, rounded as the profile reader's callers
// expect (halves to even); anything out of range reads as 0.
std::int16_t entier_16(double valeur) {
    const double arrondi = std::nearbyint(valeur);
    if (!(arrondi >= -32768.0 && arrondi <= 32767.0)) return 0;
    return static_cast<std::int16_t>(arrondi);
}

double cle_numerique(const fs::path& fichier, std::string_view section, std::string_view cle) {
    return base::nombre_en_tete(base::read_profile_string(fichier, section, cle, "0"));
}

// A factor no screen uses (below a tenth, above ten, or negative) comes from a
// damaged line: it reads as 0, like a line without a number, rather than give
// windows of no size, of negative size or larger than any screen.
double facteur_echelle(std::string_view ligne) {
    const double valeur = base::nombre_en_tete(ligne);
    return valeur >= kEchelleMin && valeur <= kEchelleMax ? valeur : 0.0;
}

std::string deux_chiffres(unsigned valeur) {
    return valeur < 10 ? "0" + std::to_string(valeur) : std::to_string(valeur);
}

}  // namespace

std::string date_jma(std::chrono::year_month_day date) {
    std::string annee = std::to_string(static_cast<int>(date.year()));
    while (annee.size() < 4) annee.insert(annee.begin(), '0');
    return deux_chiffres(static_cast<unsigned>(date.day())) + "/" + deux_chiffres(static_cast<unsigned>(date.month())) +
           "/" + annee;
}

std::chrono::year_month_day date_systeme() {
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    localtime_r(&maintenant, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

ConfigurationGenerale lit_configuration_generale(const fs::path& dossier_application) {
    ConfigurationGenerale configuration;
    const fs::path fichier = base::chemin_sans_casse(dossier_application, {"GESTN", "ParamGen.ini"});
    if (!fichier_non_vide(fichier)) return configuration;
    configuration.AvecBarreWindows = entier_16(cle_numerique(fichier, "General", "Windows"));
    configuration.fond_noir = entier_16(cle_numerique(fichier, "General", "Noir")) == 1;
    return configuration;
}

Echelles lit_echelles(const fs::path& dossier_application) {
    const fs::path fichier = base::chemin_sans_casse(dossier_application, {"resolution.txt"});
    if (!fichier_non_vide(fichier)) return Echelles{};
    std::ifstream entree(fichier, std::ios::binary);
    // Only the start of each line matters: the file is read no further than
    // a few kilobytes, whatever its size or the length of its lines.
    std::string debut(4096, '\0');
    entree.read(debut.data(), static_cast<std::streamsize>(debut.size()));
    debut.resize(static_cast<std::size_t>(entree.gcount()));
    return lit_echelles_texte(debut);
}

Echelles lit_echelles_texte(std::string_view debut) {
    Echelles echelles;
    std::istringstream lignes{std::string(debut)};
    std::string ligne;
    if (std::getline(lignes, ligne)) {
        echelles.EchelleX = facteur_echelle(ligne);
    } else {
        echelles.EchelleX = 0.0;
    }
    if (std::getline(lignes, ligne)) echelles.EchelleY = facteur_echelle(ligne);
    return echelles;
}

ResultatDemarrage execute_demarrage(const fs::path& dossier_application, base::ReglagesProcessus& reglages,
                                    std::chrono::year_month_day aujourdhui, const fs::path& dossier_programme) {
    ResultatDemarrage resultat;
    const ConfigurationGenerale configuration = lit_configuration_generale(dossier_application);
    reglages.AvecBarreWindows = configuration.AvecBarreWindows;
    resultat.fenetre_maximisee = configuration.fond_noir;

    reglages.EchelleX = 1.25;
    reglages.EchelleY = 1.25;
    reglages.sModeDiffusion = "non";
    reglages.TauxMonnaie = 1.0;
    reglages.DateDuJour = date_jma(aujourdhui);

    const Echelles echelles = lit_echelles(dossier_application);
    reglages.EchelleX = echelles.EchelleX;
    reglages.EchelleY = echelles.EchelleY;

    if (premier_demarrage(dossier_application)) {
        // Unmarked after a failed step, the next start provisions again.
        if (provisionne(dossier_application, dossier_programme).echecs.empty()) {
            marque_provisionnement(dossier_application);
        }
        resultat.provisionnement_effectue = true;
    }
    // An hour spares the temporary file of a command-line run still writing.
    resultat.temporaires_supprimes = base::supprime_temporaires_abandonnes(
        dossier_application, fs::file_time_type::clock::now() - std::chrono::hours{1});
    return resultat;
}

}  // namespace kestrane::setup
