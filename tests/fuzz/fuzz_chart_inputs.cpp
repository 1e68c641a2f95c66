// Any learning file, dates file and period of quotes behind a chart, with any
// chart settings: the "Affichage" button, the drawing, the point-and-figure
// grid, the cursor read-out and the check of a typed setting run without
// fault; a setting let through is within its bounds, and a chart not drawn
// says why. The first bytes choose the settings; then come the typed setting,
// the dates file and the learning file, held in memory.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_data.h"
#include "charts/cursor_readout.h"
#include "charts/point_figure_chart.h"
#include "forecast/text_lines.h"
#include "fuzz/fuzz_input.h"
#include "support/recording.h"
#include "base/number_text.h"
#include "charts/chart_colours.h"

namespace {

using namespace kestrane::charts;

class SourceMemoire : public SourceDonneesGraphique {
public:
    std::optional<SeancesPeriode> periode;
    std::optional<std::vector<std::string>> lignes;
    std::vector<double> dates_fichier;

    std::optional<SeancesPeriode> seances(std::string_view, long, long) override { return periode; }
    std::optional<std::vector<std::string>> lignes_apprentissage(std::string_view) override { return lignes; }
    std::vector<double> dates(std::string_view) override { return dates_fichier; }
    std::vector<double> volumes(std::string_view, const std::vector<double>& dates) override {
        return std::vector<double>(dates.size(), 1000.0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrane::fuzzing::Entree e(data, size);
    ChartSettings reglages;
    reglages.txtTypeGraphique = static_cast<TypeGraphique>(e.octet() % 4);
    reglages.txtTypeQuadrillage = static_cast<TypeQuadrillage>(e.octet() % 4);
    reglages.txtEchelle = static_cast<Echelle>(e.octet() % 2);
    reglages.txtGraph1 = static_cast<Graphe2>(e.octet() % 11);
    const std::uint8_t jours_periode = e.octet();
    const std::uint8_t horizon = e.octet();
    IndicatorPeriods& p = reglages.periodes;
    for (int* periode : {&p.txtDMI, &p.txtCCI, &p.txtNrejourRSI, &p.txtRWilliam, &p.txtStoch1, &p.txtStoch2,
                         &p.txtMoyMACD1, &p.txtMoyMACD2, &p.txtMoyMACD3, &p.txtmomentum, &p.txtROC}) {
        *periode = 1 + e.octet() % 40;
    }
    const std::string_view reglage = e.partie();
    const auto nature = static_cast<NatureReglage>(e.octet() % 3);
    // A setting is used only when its check lets it through, with the value
    // the check read, as the tab and the tool use it.
    const auto valeur = valeur_reglage(reglage, nature);
    kestrane::fuzzing::exige(valeur.has_value() == !verifie_reglage(reglage, nature));
    if (valeur) {
        if (nature == NatureReglage::TailleCase) {
            kestrane::fuzzing::exige(*valeur > 0 && *valeur <= 9999);
            reglages.txtPF = *valeur;
        } else {
            kestrane::fuzzing::exige(*valeur >= 1 && *valeur <= 999 && *valeur == std::round(*valeur));
            if (nature == NatureReglage::Retournement) reglages.txtPFretournement = static_cast<int>(*valeur);
            if (nature == NatureReglage::Periode) reglages.periodes.txtDMI = static_cast<int>(*valeur);
        }
    }

    SourceMemoire source;
    for (const auto& ligne : kestrane::forecast::decoupe_lignes(e.partie())) {
        source.dates_fichier.push_back(kestrane::base::valeur_nombre(ligne));
    }
    source.lignes = kestrane::forecast::decoupe_lignes(e.texte());
    if (source.lignes->empty()) source.lignes.reset();
    source.periode = SeancesPeriode{jours_periode};

    AffichageEntrees entrees;
    entrees.Prevision_de_courbe = true;
    entrees.txtCodeSicovamGraph = "13000";
    entrees.TxtCodeSicovam = "13000";
    entrees.txtdate1 = "02/01/2003";
    entrees.txtDate2 = "31/12/2003";
    entrees.txtNbrejourPeriode = std::to_string(horizon % 32);

    auto jours = std::make_unique<DaySeries>();
    auto indicateurs = std::make_unique<IndicatorSeries>();
    kestrane::testing::RecordingMessageService messages;
    kestrane::testing::RecordingCanvas graph;
    kestrane::testing::RecordingCanvas echelle;
    AffichageResultat resultat;
    const auto cadre = Calcul_Click(entrees, reglages, *jours, *indicateurs, source, messages, {graph, echelle},
                                    couleurs_par_defaut(), &resultat);
    // A chart that is not drawn always says why.
    if (!cadre) {
        kestrane::fuzzing::exige(!resultat.pret && (!messages.shown.empty() || !messages.boxes.empty()));
        return 0;
    }
    for (const double x : {-1.0, 0.0, 0.5, 1e300}) {
        for (const double y : {0.0, cadre->haut, -1e300}) {
            (void)lecture_curseur(x * 1000.0, y, *cadre, *jours, reglages.txtTypeGraphique, reglages.txtGraph1);
        }
    }
    return 0;
}
