// The curves of a run and the plot of an activation function, drawn on the
// perceptron's drawing surface in the surface's own units.

#include <cmath>
#include <optional>

#include "engine/run_report.h"
#include "base/number_text.h"

namespace kestrane::engine {
namespace {

constexpr double kMarge = 113.4;
constexpr base::Colour kMagenta{255, 0, 255};
constexpr base::Colour kNoir{0, 0, 0};

// [z]: the nearest whole number, halves to even.
double arrondi(double z) { return std::nearbyint(z); }

// The drawable area: the inner size less two margins, in whole units.
struct ZoneDessin {
    explicit ZoneDessin(const ui::Canvas& surface)
        : W(arrondi(surface.width() - 2 * kMarge)), H(arrondi(surface.height() - 2 * kMarge)) {}
    double X(double x) const { return kMarge + x; }
    // y is already scaled to the height: 0 at the bottom.
    double Y(double y) const { return kMarge + H - y; }
    double W;
    double H;
};

}  // namespace

// The forecast fields (txtCoursPrev, dVariationPrevue) follow the curve even
// without a drawing surface, so a run without a window still leaves its last
// forecast there.
void ClsPerceptronMC::TracerCourbes(std::int32_t iNbPoints, std::int32_t iPremiereLigne, std::int32_t iDerniereLigne,
                                    base::Colour couleur1, base::Colour couleur2, std::int32_t iDerniereLigneApprise,
                                    bool bSorties) {
    if (iNbPoints < 2) return;
    ui::Canvas* surface = prm_.ControleGraphique;
    std::optional<ZoneDessin> zone;
    if (surface != nullptr) zone.emplace(*surface);

    const auto nb_lignes = static_cast<std::int32_t>(arLignes_.size());
    const float rMinSortie = etat_.rMinSortie;
    const float etendue = etat_.rMaxSortie - etat_.rMinSortie;
    const auto brut = [&](std::int32_t i) {
        return rMinSortie + arLignes_[static_cast<std::size_t>(i)].rSortie * etendue;
    };
    ForecastWindowFields* champs = hote_.champs_fenetre;

    double x_precedent = 0.0;
    double y_precedent = 0.0;
    const std::int32_t derniere = std::min(iDerniereLigne, nb_lignes - 1);
    for (std::int32_t i = std::max(iPremiereLigne, 0); i <= derniere; ++i) {
        const TLigneApprentissage& ligne = arLignes_[static_cast<std::size_t>(i)];
        const base::Colour couleur = i <= iDerniereLigneApprise ? couleur1 : couleur2;
        float v = 0.0F;
        if (bSorties) {
            v = ligne.rSortie;
        } else if (prm_.bFenetreGlissante) {
            v = ligne.arEntree.empty() ? 0.0F : ligne.arEntree[0];
        } else {
            v = ligne.arCible.empty() ? 0.0F : ligne.arCible[0];
        }

        if (i > 5) {
            const float p = brut(i - 1);
            const float c = brut(i);
            if (champs != nullptr) champs->set_txtCoursPrev(base::texte_nombre(c));
            // A zero previous value gives no percentage: the last one stands.
            if (p != 0.0F) etat_.dVariationPrevue = (static_cast<double>(c) / p - 1.0) * 100.0;
        }
        if (!zone) continue;

        const double x_ligne = arrondi(zone->W * i / (iNbPoints - 1));
        double x = x_ligne;
        const double y = arrondi(zone->H * v);
        if (prm_.bTracerSortieFctEntree) {
            x = arrondi(zone->W * (ligne.arEntree.empty() ? 0.0F : ligne.arEntree[0]));
        }
        if (i > iPremiereLigne) {
            surface->line(zone->X(x_precedent), zone->Y(y_precedent), zone->X(x), zone->Y(y), couleur);
        }
        if (i == iDerniereLigneApprise) {
            surface->line(zone->X(x_ligne), zone->Y(0), zone->X(x_ligne), zone->Y(zone->H), kMagenta);
            if (bSorties) {
                const double y_cible = arrondi(zone->H * ligne.rSortie);
                surface->line(zone->X(0), zone->Y(y_cible), zone->X(zone->W), zone->Y(y_cible), kMagenta);
            }
        }
        x_precedent = x;
        y_precedent = y;
    }
    RunReport(*this).Ceder();
}

void ClsPerceptronMC::TracerFctActivation(std::int16_t iTypeFctActivation) {
    ui::Canvas* surface = prm_.ControleGraphique;
    if (surface != nullptr) {
        const ZoneDessin zone(*surface);
        double x_precedent = 0.0;
        double y_precedent = 0.0;
        bool premier = true;
        // t is summed in single precision, as the plot has always been drawn.
        for (float t = 0.0F; static_cast<double>(t) <= 1.01; t += 0.01F) {
            const double x = arrondi(zone.W * t);
            const float a = rFctActivation(iTypeFctActivation, 20.0F * t - 10.0F);
            const double y = arrondi(zone.H * (static_cast<double>(a) + 1.0) / 2.0);
            if (!premier) surface->line(zone.X(x_precedent), zone.Y(y_precedent), zone.X(x), zone.Y(y), kNoir);
            premier = false;
            x_precedent = x;
            y_precedent = y;
        }
    }
    RunReport(*this).Ceder();
}

}  // namespace kestrane::engine
