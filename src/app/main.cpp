#include <QMessageBox>
#include <filesystem>
#include <optional>
#include <string>

#include "app/demarre.h"
#include "app/kestrane_application.h"
#include "setup/app_folder.h"

// kestrane [--app-dir DIR]: the application folder (the user's data) is
// --app-dir, else KESTRANE_APP_DIR, else the per-user data folder; the
// delivered files are taken from the folder that holds the program.
int main(int argc, char** argv) {
    kestrane::app::KestraneApplication application(argc, argv);
    std::optional<std::string> option;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--app-dir") && i + 1 < arguments.size()) {
            option = arguments[++i].toStdString();
        } else if (arguments[i].startsWith(QStringLiteral("--app-dir="))) {
            option = arguments[i].mid(10).toStdString();
        }
    }
    const auto dossier = kestrane::setup::dossier_application(option);
    if (!dossier) {
        QMessageBox::critical(nullptr, QStringLiteral("Kestrane"),
                              QStringLiteral("Aucun dossier pour les données : lancez le programme avec "
                                             "--app-dir DOSSIER ou définissez KESTRANE_APP_DIR."));
        return 1;
    }
    const std::filesystem::path programme(QCoreApplication::applicationDirPath().toStdString());
    kestrane::app::Demarre demarre(*dossier, programme);
    demarre.Form_Load();
    return application.exec();
}
