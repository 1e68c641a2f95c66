#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/demarre.h"
#include "app/kestrane_application.h"
#include "base/version.h"
#include "setup/app_folder.h"
#include "setup/program_folder.h"

namespace {

// What `kestrane --help` prints; the manual page kestrane(1) is made from it.
constexpr const char* kAide =
    "Usage: kestrane [--app-dir DIR]\n"
    "Forecasts the closing prices of stocks with a small neural network, in a desktop window (in French).\n"
    "\n"
    "Options:\n"
    "  --app-dir DIR   the application folder that holds the user's data\n"
    "  --help          print this help and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "The application folder is --app-dir, else the environment variable KESTRANE_APP_DIR,\n"
    "else the per-user data folder $XDG_DATA_HOME/kestrane (~/.local/share/kestrane).\n"
    "On its first start the program lays out its folder tree there and copies the delivered\n"
    "files (empty databases, sample stocks, pictures) into it; it never changes them where\n"
    "they are installed. The command-line tool kestrane-cli works on the same files.\n";

}  // namespace

// kestrane [--app-dir DIR]: the application folder (the user's data) is
// --app-dir, else KESTRANE_APP_DIR, else the per-user data folder; the
// delivered files are taken from the program's own folder, or from
// "share/kestrane" beside the "bin" folder of an installed program.
int main(int argc, char** argv) {
    // Answered before any window system is reached, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kAide, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kestrane %s\n", kestrane::base::kVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--app-dir") == 0) ++i;
    }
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
    const std::filesystem::path programme =
        kestrane::setup::dossier_fichiers_livres(QCoreApplication::applicationDirPath().toStdString());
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
                    .arg(QString::fromStdString(programme.string()));
        }
        QMessageBox::critical(nullptr, QStringLiteral("Kestrane"), texte);
        return 1;
    }
    kestrane::app::Demarre demarre(choix.dossier, programme);
    demarre.Form_Load();
    return application.exec();
}
