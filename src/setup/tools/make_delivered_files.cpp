// Makes the delivered data files from the sources of data/ and lays them flat
// in the distribution folder; or writes the names of every delivered file,
// one a line, for the install rules.
//
// Usage: make_delivered_files DATA_DIR DIST_DIR
//        make_delivered_files --list FILE

#include <fstream>
#include <iostream>
#include <string>

#include "setup/delivered_files.h"
#include "setup/provisioning.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--list") {
        std::ofstream liste(argv[2], std::ios::binary | std::ios::trunc);
        for (const auto noms :
             {kestrane::setup::fichiers_livres(), kestrane::setup::fichiers_livres_supplementaires()}) {
            for (const auto& fichier : noms) liste << fichier.nom << '\n';
        }
        liste.close();
        if (!liste) {
            std::cerr << "make_delivered_files: cannot write " << argv[2] << '\n';
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: make_delivered_files DATA_DIR DIST_DIR\n       make_delivered_files --list FILE\n";
        return 2;
    }
    return kestrane::setup::fabrique_fichiers_livres(argv[1], argv[2], std::cerr) ? 0 : 1;
}
