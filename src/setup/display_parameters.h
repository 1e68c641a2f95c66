#pragma once

// The display-parameter record of "\gestn\param.cgd" (table `Parametres`, row
// `Nom` = "PARAMETRES"): colours, the chart-background option and the choice
// of the default start of the analysis period.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "quotes/readers.h"
#include "ui/canvas.h"
#include "base/process_settings.h"

namespace kestrane::setup {

// The start of the analysis period that the choices give on `aujourdhui`, or
// nothing when no choice is set. When several are set the last one wins:
// Choix1 the fixed date, Choix2 two years back, Choix3 one year back, Choix4
// six months back, Choix5 three months back. A day that the earlier month has
// not (31 March six months back) becomes that month's last day.
std::optional<std::string> date_debut_selon_choix(const quotes::EnregistrementParametres& enregistrement,
                                                  std::chrono::year_month_day aujourdhui);

// Copies the colours and the chart-background option into the settings and
// sets DateDebut from the period choices (kept when none is set).
void applique_parametres_affichage(const quotes::EnregistrementParametres& enregistrement,
                                   base::ReglagesProcessus& reglages, std::chrono::year_month_day aujourdhui);

// Reads the record of the application folder into the settings; when the
// file, the table or the row is missing the settings keep their values.
// True when a record was read.
bool Lire_parametres_affichage(const std::filesystem::path& dossier_application, base::ReglagesProcessus& reglages,
                               std::chrono::year_month_day aujourdhui);

}  // namespace kestrane::setup
