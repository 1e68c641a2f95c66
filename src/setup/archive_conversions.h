#pragma once

// The three distribution-mode conversions of the installation window, between
// the stock databases of "\ctns\" and the folder "\arch\". Every file is
// written whole through a temporary file and a rename.

#include <filesystem>
#include <string>
#include <vector>

#include "setup/install_progress.h"
#include "setup/quote_text_import.h"
#include "ui/message_service.h"

namespace kestrane::setup {

// "---> arch": copies "\ctns\" + code + ".CGD" to "\arch\" + code + ".CGD" for
// each code, after "Confirmez vous" / "l'installation ?". An empty list shows
// "Veuillez sélectionner" / "une ou plusieurs actions". A refused code or a
// stock without a database is skipped and counted in echec.
BilanConversion Copier_vers_archive(const std::filesystem::path& dossier_application,
                                    const std::vector<std::string>& codes, ui::MessageService& messages,
                                    SuiviInstallation& suivi);

// "arch ---> txt": for each file of "\arch\" whose name starts with a code
// that has an archive database "\arch\" + code + ".CGD", writes
// "\arch\" + code + ".txt" (every day, newest first).
BilanConversion Archive_vers_texte(const std::filesystem::path& dossier_application, ui::MessageService& messages,
                                   SuiviInstallation& suivi);

// "arch ---> nro": for each such archive database, the scrambled learning data
// "\arch\" + code + ".nro" of the period DateDebut .. DateDuJour (closes, then
// dates, the newest 400 trading days). The plain text never reaches the disk.
BilanConversion Archive_vers_nro(const std::filesystem::path& dossier_application, ui::MessageService& messages,
                                 SuiviInstallation& suivi);

// "\arch\" under the application folder, however its name is written on disk.
std::filesystem::path dossier_archive(const std::filesystem::path& dossier_application);

// The file names of "\arch\" in name order, as the runs list them.
std::vector<std::string> fichiers_archive(const std::filesystem::path& dossier_application);

// Messages of the runs.
inline constexpr std::string_view question_installation_1 = "Confirmez vous";
inline constexpr std::string_view question_installation_2 = "l'installation ?";
inline constexpr std::string_view message_liste_vide_1 = "Veuillez sélectionner";
inline constexpr std::string_view message_liste_vide_2 = "une ou plusieurs actions";

}  // namespace kestrane::setup
