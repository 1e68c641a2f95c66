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
        if (arguments[i] == QStringLiteral("--app-dir")) {
            // Without its value it is refused as empty, never read as absent.
            option = i + 1 < arguments.size() ? arguments[++i].toStdString() : std::string();
        } else if (arguments[i].startsWith(QStringLiteral("--app-dir="))) {
            option = arguments[i].mid(10).toStdString();
        }
    }
    const std::filesystem::path programme(QCoreApplication::applicationDirPath().toStdString());
    const auto choix = kestrane::setup::dossier_application(option, programme);
    if (choix.refus) {
        using kestrane::setup::RefusDossier;
        QString texte = QStringLiteral(
            "Aucun dossier pour les données : lancez le programme avec "
            "--app-dir DOSSIER ou définissez KESTRANE_APP_DIR.");
        if (*choix.refus == RefusDossier::OptionVide) {
            texte = QStringLiteral("--app-dir est vide : indiquez le dossier des données.");
        } else if (*choix.refus == RefusDossier::VariableVide) {
            texte = QStringLiteral("KESTRANE_APP_DIR est vide : indiquez le dossier des données ou retirez-la.");
        } else if (*choix.refus == RefusDossier::DossierDuProgramme) {
            texte =
                QStringLiteral("Le dossier des données ne peut être celui du programme (%1) : indiquez-en un autre.")
                    .arg(QCoreApplication::applicationDirPath());
        }
        QMessageBox::critical(nullptr, QStringLiteral("Kestrane"), texte);
        return 1;
    }
    kestrane::app::Demarre demarre(choix.dossier, programme);
    demarre.Form_Load();
    return application.exec();
}
