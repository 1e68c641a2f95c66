#pragma once

// The host of the settings search in the laboratory: the search looks for
// settings of the forecasting network (a sliding window over a series of
// closes, one value per line, one forecast output) on a learning file of
// closes. Ranges, precisions and formats of the fourteen settings, the meta
// network's set-up and the base learning file are all in meta_host.cpp.

#include <filesystem>
#include <string>

namespace kestrane::engine {

class ClsMetaPerceptron;
class ClsPerceptronMC;

// What the host needs to know: the learning file of closes the target
// network learns, and the base path of the search files (no extension).
struct THoteRecherche {
    std::filesystem::path fichier_apprentissage;
    std::filesystem::path chemin_recherche;
};

// The learning file and the base path in an application folder: the index
// closes delivered with the demonstrations, "\ia\CAC40.dat", and the search
// files "\ia\MetaPrevision.*".
THoteRecherche HoteRechercheLabo(const std::filesystem::path& dossier_application);

// A search on a learning file of one's own: its search files beside it,
// named after it ("F.dat" gives "FMeta.*"), so that searches on two files
// never share their files.
THoteRecherche HoteRechercheFichier(const std::filesystem::path& fichier_apprentissage);

// The base learning file sChemin + "0.dat": comment lines that say what the
// lines of the meta learning file hold.
std::string sContenuFichierBase();

// Sets up both networks and the search as the laboratory runs it, and writes
// the base file when it is missing or out of date. The caller then sets the
// controls, the message service and the event pump, and calls DemoMetaRN.
// Returns false when the base file cannot be written.
bool ConfigurerRecherche(const THoteRecherche& hote, ClsMetaPerceptron& meta, ClsPerceptronMC& rn,
                         ClsPerceptronMC& rnMeta);

}  // namespace kestrane::engine
