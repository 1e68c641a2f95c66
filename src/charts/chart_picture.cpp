/*
 * Lays out and draws the chart tab's picture for a file or the command line. format_image picks
 * the format from the file's extension, and disposition_image splits a pixel size into the title
 * band, the scale strips, the chart, the pane and the time axis, with font sizes to match.
 * DessineImage draws the chart first and then the title band, because the band shows the highest
 * and lowest prices that the drawn frame returns.
 */
#include "charts/chart_picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/ascii_case.h"
#include "base/number_text.h"

namespace kestrane::charts {

namespace {

// The scale strips' share of the width: 975 of 975 + 7095 twips, about 0.1208, so a 1000-pixel
// picture gets a 121-pixel strip.
constexpr double kPartEchelle = 975.0 / (975.0 + 7095.0);

// Compares the tail without regard to letter case, so "CHART.PNG" still counts as a png.
bool finit_par(std::string_view texte, std::string_view fin) {
    if (texte.size() < fin.size()) return false;
    return base::egal_sans_casse(texte.substr(texte.size() - fin.size()), fin);
}

}  // namespace

std::optional<FormatImage> format_image(std::string_view fichier) {
    if (finit_par(fichier, ".png")) return FormatImage::Png;
    if (finit_par(fichier, ".pdf")) return FormatImage::Pdf;
    return std::nullopt;
}

DispositionImage disposition_image(int largeur, int hauteur, bool volet) {
    DispositionImage d;
    const double l = std::max(1, largeur);
    const double h = std::max(1, hauteur);
    // For h = 800: band round(50) = 50, axis round(33.3) = 33, the rest 717, prices round(516.2) =
    // 516 and pane 201.
    const double bande = std::clamp(std::round(h / 16), 20.0, 60.0);
    const double axe = std::clamp(std::round(h / 24), 18.0, 44.0);
    const double echelle = std::max(1.0, std::round(l * kPartEchelle));
    const double reste = std::max(2.0, h - bande - axe);
    const double prix = std::round(reste * 0.72);
    d.titre = {0, 0, l, bande};
    d.echelle = {0, bande, echelle, prix};
    d.graph = {echelle, bande, l - echelle, prix};
    d.echelle2 = {0, bande + prix, echelle, reste - prix};
    d.graphe2 = {echelle, bande + prix, l - echelle, reste - prix};
    d.coin = {0, bande + reste, echelle, axe};
    d.dates = {echelle, bande + reste, l - echelle, axe};
    // Without the pane the chart fills everything under the band, and the pane, corner and axis
    // zones sit at the bottom edge with no height.
    if (!volet) {
        const double tout = std::max(1.0, h - bande);
        d.echelle.hauteur = d.graph.hauteur = tout;
        d.echelle2 = {0, h, echelle, 0};
        d.graphe2 = {echelle, h, l - echelle, 0};
        d.coin = {0, h, echelle, 0};
        d.dates = {echelle, h, l - echelle, 0};
    }
    d.police_titre = static_cast<int>(std::max(9.0, bande * 11 / 20));
    // The price scale's characters stand on columns 150 units apart (of 1110):
    // digits about two thirds of that wide read as one number.
    const double pas_colonne = echelle * 150.0 / 1110;
    // A 121-pixel strip gives a column step of about 16.35 and a scale font of lround(20.8) = 21,
    // kept between 9 and 40.
    d.police_echelle = std::clamp(static_cast<int>(std::lround(pas_colonne * 0.7 / 0.55)), 9, 40);
    d.police_texte = static_cast<int>(std::max(9.0, std::round(axe * 0.6)));
    return d;
}

bool a_un_volet(TypeGraphique type) { return type != TypeGraphique::PointsEtFigures; }

void DessineTitre(ui::Canvas& bandeau, const std::string& nom, const ChartFrame& cadre,
                  const base::ParametresAffichage& couleurs) {
    bandeau.set_background(couleurs.Bordures);
    bandeau.clear();
    const double l = bandeau.width();
    const double h = bandeau.height();
    const double ligne = bandeau.text_height();
    const double marge = std::max(2.0, h / 4);
    const double y_texte = (h - ligne) / 2;
    bandeau.text(marge, y_texte, nom, couleurs.Colcaractere);
    // "+ bas" then "+ haut" from the right edge, each value in its small box.
    double droite = l - marge;
    // The boxes go from the right edge leftwards, so "+ bas" ends up rightmost and "+ haut" sits
    // to its left.
    const std::pair<const char*, double> boites[] = {{"+ bas", cadre.plus_bas}, {"+ haut", cadre.plus_haut}};
    for (const auto& [libelle, valeur] : boites) {
        const std::string texte = base::texte_nombre(valeur);
        const double largeur = bandeau.text_width(texte) + 2 * marge;
        bandeau.rectangle(droite - largeur, marge / 2, droite, h - marge / 2, couleurs.PetitBordure, true);
        bandeau.text(droite - largeur + marge, y_texte, texte, couleurs.Colcaractere);
        droite -= largeur + marge;
        const double l_libelle = bandeau.text_width(libelle);
        bandeau.text(droite - l_libelle, y_texte, libelle, couleurs.Colcaractere);
        droite -= l_libelle + 2 * marge;
    }
}

ChartFrame DessineImage(SurfacesImage surfaces, const std::string& nom, const DaySeries& jours, ChartSettings& reglages,
                        const base::ParametresAffichage& couleurs, int n, int r) {
    // The chart must be drawn before the title, which reads plus_haut and plus_bas from the frame
    // it returns.
    const ChartFrame cadre = Dessine_graphique(surfaces.graphique, jours, reglages, couleurs, n, r);
    DessineTitre(surfaces.titre, nom, cadre, couleurs);
    surfaces.coin.set_background(couleurs.Bordures);
    surfaces.coin.clear();
    return cadre;
}

}  // namespace kestrane::charts
