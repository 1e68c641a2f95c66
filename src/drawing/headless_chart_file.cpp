#include "drawing/headless_chart_file.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "drawing/chart_file.h"

namespace kestrane::drawing {

namespace {

void messages_qt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

bool ecrit_image_hors_ecran(const std::filesystem::path& fichier, charts::FormatImage format, int largeur, int hauteur,
                            bool volet, const std::function<void(charts::SurfacesImage)>& dessin) {
    std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // Drawing needs no screen, and the toolkit's notes about the session
        // are no concern of the tool's user: only its errors are shown.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(messages_qt);
        static int argc = 1;
        static char nom[] = "kestrane-cli";
        static char* argv[] = {nom, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    return enregistre_image_graphique(QString::fromStdString(fichier.string()), format, largeur, hauteur, volet,
                                      dessin);
}

}  // namespace kestrane::drawing
