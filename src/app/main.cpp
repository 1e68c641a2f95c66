#include <filesystem>

#include "app/demarre.h"
#include "app/kestrane_application.h"

int main(int argc, char** argv) {
    kestrane::app::KestraneApplication application(argc, argv);
    // The application folder is the folder that holds the program.
    const std::filesystem::path dossier =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    kestrane::app::Demarre demarre(dossier);
    demarre.Form_Load();
    return application.exec();
}
