#pragma once

// The range measured by a reliability test, kept with the stock's files in
// "\ia\" + code + ".fch" so that later forecasts can show it. A result holds
// for what the test ran on: the model (a checksum of the weights file and the
// parameter file), the learning period, the method and the horizon; a result
// for anything else is ignored. The file keeps one result per horizon.
//
// The text, "." as decimal point, CR LF ended:
//   Fourchette Kestrane 1
//   horizon 5
//   modele 0123456789abcdef
//   periode 20010102 20011231
//   methode niveaux
//   essais 20011001 20011224 20       first and last test day, test days
//   jour 1 19 .9812 1.0213 15 19 11 13   day ahead, errors, low and high factors, closes
//   ...                                  inside / days of the leave-one-out coverage, then
//                                        of the forward coverage
//   fin
// then the next horizon's result. A damaged or foreign file is ignored whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/forecast_method.h"
#include "forecast/forecast_range.h"
#include "forecast/stock_files.h"

namespace kestrane::forecast {

class Fiche_IA;

// What a kept result is valid for, the horizon aside.
struct CleFourchette {
    std::string modele;  // checksum of the weights and parameter files, absent ones included
    std::int32_t debut_amj = 0;
    std::int32_t fin_amj = 0;
    MethodePrevision methode = MethodePrevision::Niveaux;
    friend bool operator==(const CleFourchette&, const CleFourchette&) = default;
};

// One kept result.
struct FourchetteGardee {
    CleFourchette cle;
    int horizon = 1;
    std::int32_t premier_essai = 0;  // yyyymmdd
    std::int32_t dernier_essai = 0;
    std::size_t essais = 0;             // test days run
    std::vector<JourFourchette> jours;  // days 1 .. up to horizon
    friend bool operator==(const FourchetteGardee&, const FourchetteGardee&);
};

// The checksum of a stock's weights and parameter files; nothing when one is
// there but cannot be read.
std::optional<std::string> empreinte_modele(const FichiersAction& fichiers);

// The key of a test of these settings on the stock's current model; nothing
// for a refused code or an unreadable model file.
std::optional<CleFourchette> cle_fourchette(const ReglagesFiabilite& reglages);

// The result of a test run for the file; nothing when it has no range (too
// few test days gave a forecast).
std::optional<FourchetteGardee> fourchette_a_garder(const CleFourchette& cle, const ReglagesFiabilite& reglages,
                                                    const ResultatFiabilite& resultat);

// The file's text and back; nothing for a damaged or foreign text.
std::string texte_fourchettes(const std::vector<FourchetteGardee>& gardees);
std::optional<std::vector<FourchetteGardee>> lit_texte_fourchettes(std::string_view texte);

// "\ia\" + code + ".fch"; nothing for a refused code.
std::optional<std::filesystem::path> chemin_fourchettes(const std::filesystem::path& dossier_application,
                                                        std::string_view code);

// The results kept for the stock; empty when there is no file, or a damaged one.
std::vector<FourchetteGardee> lit_fourchettes(const std::filesystem::path& dossier_application, std::string_view code);

// Why the stock's range file, though present, gives nothing: "le fichier
// <path> est endommagé" (or cannot be read, or is too large); empty when
// there is no file or it reads whole. A test rewrites it.
std::string defaut_fourchettes(const std::filesystem::path& dossier_application, std::string_view code);

// Keeps a result under the stock's lock, atomically, in place of the one of
// the same horizon; results of another model, period or method go. Refused
// when the model changed since the key was taken (the test no longer speaks
// of it). False with the reason, naming the file, when it cannot be written.
bool garde_fourchette(const std::filesystem::path& dossier_application, std::string_view code,
                      const FourchetteGardee& gardee, std::string& erreur);

// The kept result that serves a forecast of `jours_prevus` days for this key:
// the one of the smallest horizon that covers them, or else the longest
// (its days only get a range). Nothing when none is kept for the key.
std::optional<FourchetteGardee> fourchette_valable(const std::filesystem::path& dossier_application,
                                                   std::string_view code, const CleFourchette& cle, long jours_prevus);

// What a finished test leaves for the range: the range at each day ahead
// with its coverage, kept for the stock when the run was whole or incomplete
// (a stopped one keeps nothing).
struct SuiteFourchette {
    std::vector<JourFourchette> jours;
    bool gardee = false;
    std::string erreur;  // why it could not be kept; empty otherwise
};
// `cle` is the key taken before the run (nothing when the model could not be read).
SuiteFourchette garde_test(const std::optional<CleFourchette>& cle, const ReglagesFiabilite& reglages,
                           const ResultatFiabilite& resultat);

// The same for the window's stock, period and method.
std::optional<FourchetteGardee> fourchette_de_fiche(const Fiche_IA& fiche, long jours_prevus);
// The same for the forecasts in the stock's files (as the chart draws them).
std::optional<FourchetteGardee> fourchette_des_fichiers(const Fiche_IA& fiche);

}  // namespace kestrane::forecast
