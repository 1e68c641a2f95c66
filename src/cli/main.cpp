// kestrane-cli: runs the program's jobs from a terminal (see cli/tool.h).

#include <iostream>
#include <string>
#include <vector>

#include "cli/tool.h"
#include "setup/program_folder.h"

int main(int argc, char** argv) {
    return kestrane::cli::lance_outil(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
        kestrane::setup::dossier_fichiers_livres(kestrane::cli::dossier_executable(argc > 0 ? argv[0] : nullptr)),
        std::cout, std::cerr, std::cin);
}
