#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/picture_box.h"
#include "charts/analyse.h"
#include "charts/chart_data.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/price_chart.h"
#include "forecast/fiche_ia.h"
#include "ui/message_service.h"
#include "charts/chart_colours.h"

class QGridLayout;

namespace kestrane::app {

// The "Graphique" tab of the forecasting window: the title panel, the price
// scale strip and the chart, the "Affichage" button, the cursor read-out, and
// the chart and indicator settings, which the user may change. It reads the
// chosen stock, its period and its horizon from the window model and empties
// and focuses the model's date box that "Affichage" refuses.
class GraphiqueTab : public QWidget {
    Q_OBJECT
public:
    GraphiqueTab(forecast::Fiche_IA& fiche, ui::MessageService& messages, QWidget* parent = nullptr);
    ~GraphiqueTab() override;

    // Puts the tab into the window's "Graphique" panel, filling it.
    void installe_dans(QWidget* panneau);

    // The "Affichage" button: prepares the series from the stock's files and
    // draws. True when a chart was drawn.
    bool Calcul_Click();

    // "Enregistrer l'image...": asks for a file and saves the chart there.
    void Enregistrer_Click();
    // Saves the chart on display as a PNG picture or a PDF document, as the
    // file's extension asks (a PNG without one); a message when there is no
    // chart or the file cannot be written. True when saved.
    bool enregistre_image(const QString& fichier);

    // The cursor at (x, y) in chart coordinates (0..1110 both ways, y upwards).
    void GraphPicture_MouseMove(double x, double y);
    // The cursor over the second graph at x: the date and the second graph's value.
    void GraphPictureBis1_MouseMove(double x);

    // The stock name of the model in the title panel.
    void actualise_titre();

    const charts::ChartSettings& reglages() const { return reglages_; }
    const std::optional<charts::ChartFrame>& cadre() const { return cadre_; }
    const charts::DaySeries& jours() const { return *jours_; }
    const base::ParametresAffichage& couleurs() const { return couleurs_; }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Widgets: tests find them by object name.

    // Title panel `Picture2`.
    QFrame* Picture2;
    QLabel* txtNomAction;
    QLabel* txtleplushaut;
    QLabel* txtleplusbas;
    QLabel* Affichage_Date_du_jour;

    // Scale strip and chart, with the price box `Picture14` in the chart's corner.
    PictureBox* echelle1;
    PictureBox* GraphPicture;
    QLabel* Calcul_Cours;

    // The second graph's pane under the prices with its scale strip, and the time axis.
    PictureBox* echelle2;
    PictureBox* GraphPictureBis1;
    PictureBox* AxeDates;

    // "Affichage", "Enregistrer l'image..." and the days loaded.
    QPushButton* Calcul;
    QPushButton* Enregistrer;
    QLabel* txtNbreCour;

    // Chart settings.
    QComboBox* txtTypeGraphique;
    QComboBox* txtTypeQuadrillage;
    QComboBox* txtEchelle;
    QComboBox* txtGraph1;
    QLabel* ValeurGraph2;
    QLineEdit* txtPF;
    QLineEdit* txtPFretournement;

    // Indicator periods.
    QLineEdit* txtDMI;
    QLineEdit* txtCCI;
    QLineEdit* txtNrejourRSI;
    QLineEdit* txtRWilliam;
    QLineEdit* txtStoch1;
    QLineEdit* txtStoch2;
    QLineEdit* txtMoyMACD1;
    QLineEdit* txtMoyMACD2;
    QLineEdit* txtMoyMACD3;
    QLineEdit* txtmomentum;
    QLineEdit* txtROC;

    // A typed setting box and the value it stands for.
    struct BoiteReglage {
        QLineEdit* boite;
        charts::NatureReglage nature;
        double* decimal = nullptr;  // box size
        int* entier = nullptr;      // periods, reversal
    };
    QLineEdit* boite_reglage(const QString& nom, int longueur, charts::NatureReglage nature, double* decimal,
                             int* entier);
    void reglage_saisi(const BoiteReglage& reglage);
    void liste_choisie();
    void montre_reglages();
    void applique_couleurs();
    // Draws the prepared series again (after a resize, the drawing is lost).
    void redessine();
    // Shows or hides the second graph, its scale and the time axis.
    void montre_volet(bool volet);
    // "Affichage" with its messages through `messages`; on the tab's opening
    // the checks stay silent and leave the date boxes as they are.
    bool affiche(ui::MessageService& messages, bool a_l_ouverture);
    charts::ChartSurfaces surfaces();
    // Moves the cursor read-out over a chart area to chart coordinates.
    bool position_graphique(QObject* zone, QEvent* event, double& x, double& y) const;

    forecast::Fiche_IA& fiche_;
    ui::MessageService& messages_;
    charts::ChartSettings reglages_;
    base::ParametresAffichage couleurs_ = charts::couleurs_par_defaut();
    std::unique_ptr<charts::DaySeries> jours_;
    std::unique_ptr<charts::IndicatorSeries> indicateurs_;
    std::optional<charts::ChartFrame> cadre_;
    charts::AffichageResultat resultat_;
    // What the read-out follows: the settings of the chart on display.
    charts::TypeGraphique type_dessine_ = charts::TypeGraphique::Courbe;
    charts::Graphe2 graphe2_dessine_ = charts::Graphe2::Volume;
    std::vector<BoiteReglage> boites_;
    bool mise_a_jour_ = false;
    QGridLayout* zones_ = nullptr;
};

}  // namespace kestrane::app
