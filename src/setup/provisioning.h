#pragma once

// The folder tree under the application folder and the move of the files an
// installer delivers flat into that folder to where the program reads them.
// Every step is safe to repeat; a failed step does not stop the others and is
// listed in the result for the caller to report.

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace kestrane::setup {

// The 32 folders of the tree, in the order of creation ("mod/1/btns", ...).
std::span<const std::string_view> dossiers_arborescence();

struct FichierLivre {
    std::string_view nom;
    std::string_view destination;  // sub-folder of the application folder
};

// The 136 delivered files, in the order in which they are moved.
std::span<const FichierLivre> fichiers_livres();

// Delivered and moved after those: the second quote template "\ctns\coursB.cgd",
// which the quote entry window copies for the first quote of a new stock, and
// the learning files of the network demonstrations, into "\ia\".
std::span<const FichierLivre> fichiers_livres_supplementaires();

// Moves a delivered file from the application folder into the sub-folder:
// copies it (replacing a file of that name, matched without regard to case),
// deletes the delivered file once the copy has succeeded, and gives the copy
// ordinary read-write permissions. A file that is absent is skipped. True when
// the file was moved. The copy goes through a temporary file, so a failed copy
// leaves the old destination file and the delivered file as they were.
bool Ranger_fichier(const std::filesystem::path& dossier_application, std::string_view nom_fichier,
                    std::string_view sous_dossier);

// A folder that could not be created or a file that could not be put in
// place, with the system's error number.
struct EchecProvisionnement {
    std::filesystem::path chemin;
    int erreur = 0;
};

struct BilanProvisionnement {
    int dossiers_crees = 0;
    int fichiers_ranges = 0;
    // Files of an earlier build's data carried over from the program's folder.
    int fichiers_repris = 0;
    // What was left undone; the files of a folder that could not be created
    // are not listed one by one.
    std::vector<EchecProvisionnement> echecs;
};

// Creates the application folder and the folders of the tree that are
// missing, then puts every delivered file in place: a file left flat in the
// application folder is moved (Ranger_fichier), else a copy is taken from the
// program's own folder `dossier_programme` (never changed; empty: none).
// Until the first start is marked, a file moved from the application folder
// replaces an older copy; after it, a delivered file is put only where no
// file exists, so the user's quotes, selections, networks and settings are
// never replaced by a rebuild, an update or a reinstall.
// Earlier builds kept the user's data in the program's own folder: on the
// first start of a new application folder, when the program's folder was
// itself provisioned, every file of its tree is first copied over (nothing
// in the application folder is replaced, the program's folder is not changed).
BilanProvisionnement provisionne(const std::filesystem::path& dossier_application,
                                 const std::filesystem::path& dossier_programme = {});

// True when the provisioning has never completed here, or when an installer
// has left in the application folder a delivered file whose place is empty.
bool premier_demarrage(const std::filesystem::path& dossier_application);

// Records that the provisioning completed ("\gestn\Kestrane.ini").
bool marque_provisionnement(const std::filesystem::path& dossier_application);

}  // namespace kestrane::setup
