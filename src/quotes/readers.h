#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/process_settings.h"
#include "quotes/quote_row.h"
#include "quotes/store_result.h"

namespace kestrane::quotes {

// Typed readers over the catalogue queries. Each opens its file read-only,
// reads, and closes it. A stock code is checked before it names a file.

enum class Ordre { Croissant, Decroissant };

// The quotes of a stock with debut_amj <= DateAMJ <= fin_amj.
Resultat<std::vector<Cotation>> lit_cotations_periode(const std::filesystem::path& dossier_application,
                                                      std::string_view code_action, std::int32_t debut_amj,
                                                      std::int32_t fin_amj, Ordre ordre = Ordre::Croissant);
// Every quote of a stock, oldest first.
Resultat<std::vector<Cotation>> lit_toutes_cotations(const std::filesystem::path& dossier_application,
                                                     std::string_view code_action);
// The same two, on a quote file named by its path (templates, imports).
Resultat<std::vector<Cotation>> lit_cotations_fichier(const std::filesystem::path& fichier, std::int32_t debut_amj,
                                                      std::int32_t fin_amj, Ordre ordre = Ordre::Croissant);

// A row of `ListesActions` (the columns a query does not return are empty).
struct ActionListee {
    std::string CodeSicoVam;
    std::string NomAction;
    std::string CodeMarche;
    std::string Secteur;
    friend bool operator==(const ActionListee&, const ActionListee&) = default;
};

// A row of `Listeselection`.
struct ActionSelectionnee {
    std::string Nom;
    std::string NomAction;
    std::string CodeSicoVam;
    friend bool operator==(const ActionSelectionnee&, const ActionSelectionnee&) = default;
};

struct Marche {
    std::string Nom;
    std::string CodeMarche;
    friend bool operator==(const Marche&, const Marche&) = default;
};

struct Monnaie {
    std::string Nom;
    double Cours = 0.0;
    std::string CodeMonnaie;
    friend bool operator==(const Monnaie&, const Monnaie&) = default;
};

// The row of `Parametres` whose Nom is 'PARAMETRES'. Colours are 24-bit RGB
// integers, red in the low byte.
struct EnregistrementParametres {
    std::int32_t Fond = 0;
    std::int32_t Bordures = 0;
    std::int32_t PetitBordure = 0;
    std::int32_t Colcaractere = 0;
    std::int32_t ColCourbe1 = 0;
    std::int32_t ColCourbe2 = 0;
    std::int32_t ColCourbe3 = 0;
    std::int32_t ColCourbe4 = 0;
    std::int32_t Colquadrillage = 0;
    std::int32_t DBGrid1Color = 0;
    std::int32_t DBGrid1textColor = 0;
    bool Choix1 = false;
    bool Choix2 = false;
    bool Choix3 = false;
    bool Choix4 = false;
    bool Choix5 = false;
    std::string date_debut_periode;  // dd/mm/yyyy
    bool Graphique = false;
    friend bool operator==(const EnregistrementParametres&, const EnregistrementParametres&) = default;
};

// The record's colours and chart-background option as windows and charts use them.
base::ParametresAffichage affichage_de(const EnregistrementParametres& enregistrement);

// "\gestn\dblistac.cgd": the stocks of a market, of a sector, of a name.
Resultat<std::vector<ActionListee>> lit_actions_du_marche(const std::filesystem::path& dossier_application,
                                                          std::string_view code_marche);
// Every listed stock, by name in French order, then by code.
Resultat<std::vector<ActionListee>> lit_toutes_actions(const std::filesystem::path& dossier_application);
Resultat<std::vector<ActionListee>> lit_actions_du_secteur(const std::filesystem::path& dossier_application,
                                                           std::string_view secteur);
Resultat<std::vector<ActionListee>> lit_actions_par_nom(const std::filesystem::path& dossier_application,
                                                        std::string_view nom_action);
// CodeSicoVam of the first stock of that name; nullopt when none.
Resultat<std::optional<std::string>> lit_code_action(const std::filesystem::path& dossier_application,
                                                     std::string_view nom_action);

// "\gestn\dblistse.cgd" and "\gestn\selection.cgd": the stocks of one
// selection, the stocks of every selection, the selections' names.
Resultat<std::vector<ActionSelectionnee>> lit_actions_de_la_selection(const std::filesystem::path& dossier_application,
                                                                      std::string_view nom_selection);
Resultat<std::vector<ActionSelectionnee>> lit_actions_selectionnees(const std::filesystem::path& dossier_application);
Resultat<std::vector<std::string>> lit_selections(const std::filesystem::path& dossier_application);

// "\gestn\typeM.cgd" and "\gestn\typeS.cgd"
Resultat<std::vector<Marche>> lit_marches(const std::filesystem::path& dossier_application);
// CodeMarche of the market of that name; nullopt when none.
Resultat<std::optional<std::string>> lit_code_marche(const std::filesystem::path& dossier_application,
                                                     std::string_view nom_marche);
Resultat<std::vector<std::string>> lit_secteurs(const std::filesystem::path& dossier_application);

// "\gestn\monnaie.cgd"
Resultat<std::vector<Monnaie>> lit_monnaies(const std::filesystem::path& dossier_application);
Resultat<std::optional<Monnaie>> lit_monnaie(const std::filesystem::path& dossier_application,
                                             std::string_view nom_monnaie);

// "\gestn\param.cgd"; nullopt when the row is missing.
Resultat<std::optional<EnregistrementParametres>> lit_parametres_affichage(
    const std::filesystem::path& dossier_application);

}  // namespace kestrane::quotes
