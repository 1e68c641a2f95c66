#include "app/app_path.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace kestrane::app {

namespace {

bool meme_nom(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::filesystem::path partie_existante(const std::filesystem::path& dossier, const std::string& nom) {
    std::error_code erreur;
    if (std::filesystem::exists(dossier / nom, erreur)) return dossier / nom;
    for (std::filesystem::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
        if (meme_nom(it->path().filename().string(), nom)) return it->path();
    }
    return dossier / nom;
}

}  // namespace

std::filesystem::path chemin_application(const std::filesystem::path& dossier, std::string_view relatif) {
    std::filesystem::path resultat = dossier;
    std::string partie;
    auto ajoute = [&] {
        if (!partie.empty() && partie != "." && partie != "..") resultat = partie_existante(resultat, partie);
        partie.clear();
    };
    for (char c : relatif) {
        if (c == '\\' || c == '/') {
            ajoute();
        } else {
            partie += c;
        }
    }
    ajoute();
    return resultat;
}

}  // namespace kestrane::app
