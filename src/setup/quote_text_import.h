#pragma once

// "Importation fichier ONLINE": every quote text file "\arch\" + code + ".txt"
// becomes the stock's quote database "\ctns\" + code + ".cgd". The new database
// is built beside the old one from the template "\ctns\coursA.cgd" and takes
// its place in one rename only when the whole text file was read and written;
// the text file is deleted only then. A damaged file keeps the old quotes and
// the text file, and a message names the file and the line.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup/quote_text_file.h"
#include "setup/install_progress.h"
#include "ui/message_service.h"

namespace kestrane::setup {

struct BilanConversion {
    int fichiers_traites = 0;
    int fichiers_en_echec = 0;
    bool arrete = false;  // "Non" to the confirmation, or the run stopped
};

// The import run: lists "\arch\" into the install list, asks "Confirmez vous" /
// "l'installation ?" before the first file it imports, imports each file whose
// name is a valid code + ".txt".
BilanConversion Importer_fichiers_texte(const std::filesystem::path& dossier_application, ui::MessageService& messages,
                                        SuiviInstallation& suivi);

// One text file into the stock's database, as above; true when done. On
// failure the message window has said why. `continuer` may abandon the write.
bool importe_fichier_texte(const std::filesystem::path& dossier_application, const std::filesystem::path& fichier,
                           ui::MessageService& messages, const std::function<bool()>& continuer = {});

}  // namespace kestrane::setup
