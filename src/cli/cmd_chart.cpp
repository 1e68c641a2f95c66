// The chart command draws with Qt's painter on images in memory; the rest of
// the tool stays free of Qt.

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/image_canvas.h"
#include "cli/chart_commands.h"

namespace kestrane::cli {
namespace {

// The window's proportions: the scale strip is 975 twips wide beside a chart of 7095.
constexpr double kPartEchelle = 975.0 / (975.0 + 7095.0);

class SortieImage : public graphique::SortieGraphique {
public:
    SortieImage(std::unique_ptr<QGuiApplication> application, int largeur, int hauteur)
        : application_(std::move(application)),
          largeur_(largeur),
          hauteur_(hauteur),
          bande_(std::clamp(hauteur / 16, 20, 60)),
          largeur_echelle_(std::max(1, static_cast<int>(std::lround(largeur * kPartEchelle)))),
          echelle_(largeur_echelle_, hauteur - bande_),
          graph_(largeur - largeur_echelle_, hauteur - bande_) {
        // The scale's characters stand on columns 150 units apart (of 1110):
        // digits about two thirds of that wide read as one number.
        QFont police;
        const double pas_colonne = largeur_echelle_ * 150.0 / 1110;
        police.setPixelSize(std::clamp(static_cast<int>(std::lround(pas_colonne * 0.7 / 0.55)), 9, 40));
        echelle_.set_font(police);
        graph_.set_font(police);
    }

    ui::Canvas& echelle() override { return echelle_; }
    ui::Canvas& graph() override { return graph_; }

    bool enregistre(const std::filesystem::path& fichier, const graphique::TitreGraphique& titre,
                    const charts::ChartColours& couleurs) override {
        QImage image(largeur_, hauteur_, QImage::Format_RGB32);
        image.fill(app::en_qcolor(couleurs.Bordures));
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing);
            QFont police;
            police.setPixelSize(std::max(9, bande_ * 11 / 20));
            QFont grasse = police;
            grasse.setBold(true);
            const QFontMetrics mesures(police);
            const int marge = bande_ / 4;
            p.setPen(app::en_qcolor(couleurs.Colcaractere));
            p.setFont(grasse);
            p.drawText(QRect(marge, 0, largeur_ / 2, bande_), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(titre.nom));
            // "+ haut" and "+ bas" with their small boxes, from the right edge.
            int droite = largeur_ - marge;
            p.setFont(police);
            for (const auto* paire : {&titre.plus_bas, &titre.plus_haut}) {
                const QString valeur = QString::fromStdString(*paire);
                const QString libelle = paire == &titre.plus_haut ? QStringLiteral("+ haut") : QStringLiteral("+ bas");
                const int boite = mesures.horizontalAdvance(valeur) + 2 * marge;
                const QRect cadre(droite - boite, marge, boite, bande_ - 2 * marge);
                p.fillRect(cadre, app::en_qcolor(couleurs.PetitBordure));
                p.drawText(cadre, Qt::AlignCenter, valeur);
                droite = cadre.left() - marge;
                const int l = mesures.horizontalAdvance(libelle);
                p.drawText(QRect(droite - l, 0, l, bande_), Qt::AlignRight | Qt::AlignVCenter, libelle);
                droite -= l + 2 * marge;
            }
            p.drawImage(QPoint(0, bande_), echelle_.image());
            p.drawImage(QPoint(largeur_echelle_, bande_), graph_.image());
        }
        return image.save(QString::fromStdString(fichier.string()), "PNG");
    }

private:
    // Declared first: fonts and images need the application while they live.
    std::unique_ptr<QGuiApplication> application_;
    int largeur_;
    int hauteur_;
    int bande_;
    int largeur_echelle_;
    app::ImageCanvas echelle_;
    app::ImageCanvas graph_;
};

void messages_qt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

std::unique_ptr<graphique::SortieGraphique> sortie_image(int largeur, int hauteur) {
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
    return std::make_unique<SortieImage>(std::move(application), largeur, hauteur);
}

const CommandRegistration enregistrement{CommandeChart(sortie_image)};

}  // namespace
}  // namespace kestrane::cli
