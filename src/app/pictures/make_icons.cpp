// Renders the program's scalable icon into the PNG sizes of the desktop's
// icon theme: OUT_DIR/<size>x<size>/kestrane.png.
//
// Usage: make_icons ICON.svg OUT_DIR SIZE...

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    // Needs the icon and the folder plus at least one size.
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons ICON.svg OUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer dessin(QString::fromLocal8Bit(argv[1]));
    if (!dessin.isValid()) {
        std::fprintf(stderr, "make_icons: %s is not a picture it can read\n", argv[1]);
        return 1;
    }
    int echecs = 0;
    // A size that isn't a positive integer, such as "abc", which toInt reads as 0, stops the run
    // at once with code 2, after any earlier sizes were written.
    for (int i = 3; i < argc; ++i) {
        const int taille = QString::fromLocal8Bit(argv[i]).toInt();
        if (taille <= 0) {
            std::fprintf(stderr, "make_icons: %s is not a size\n", argv[i]);
            return 2;
        }
        // For OUT_DIR "out" and size 48 this is "out/48x48".
        const QString dossier = QStringLiteral("%1/%2x%2").arg(QString::fromLocal8Bit(argv[2])).arg(taille);
        QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        // With no target rectangle the drawing fills the whole transparent square.
        dessin.render(&peintre);
        peintre.end();
        const QString fichier = dossier + QStringLiteral("/kestrane.png");
        // A failed folder or file is reported and counted while the loop goes on; any failure
        // makes the exit code 1.
        if (!QDir().mkpath(dossier) || !image.save(fichier, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(fichier));
            ++echecs;
        }
    }
    return echecs == 0 ? 0 : 1;
}
