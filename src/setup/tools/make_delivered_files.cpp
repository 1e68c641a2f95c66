// Makes the delivered data files from the sources of data/ and lays them flat
// in the distribution folder.
//
// Usage: make_delivered_files DATA_DIR DIST_DIR

#include <iostream>

#include "setup/delivered_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_delivered_files DATA_DIR DIST_DIR\n";
        return 2;
    }
    return kestrane::setup::fabrique_fichiers_livres(argv[1], argv[2], std::cerr) ? 0 : 1;
}
