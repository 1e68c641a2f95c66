#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>
#include <memory>

#include "app/image_button.h"
#include "app/picture_box.h"
#include "app/qt_progress_label.h"
#include "app/qt_report_list.h"
#include "app/twips_canvas.h"
#include "app/velmora_window.h"
#include "forecast/laboratoire.h"

namespace kestrane::app {

// The "Laboratoire" window on screen, opened from the forecasting window: a
// thin view over the laboratory model, with the demonstration list, "Init",
// the run, pause and search buttons, the report list and the curves. The
// window answers its buttons during every run: the run yields to the
// interface at each report line and curve.
class LaboratoireWindow : public VelmoraWindow {
    Q_OBJECT
public:
    LaboratoireWindow(const ReglagesFenetres& reglages, forecast::Fiche_IA& fiche, QWidget* parent = nullptr);
    ~LaboratoireWindow() override;

    forecast::Laboratoire& modele() { return *modele_; }

    // Fills the list and applies the first demonstration.
    void Form_Load();
    // A demonstration chosen in the list (by its row).
    void choisit_demo(int ligne);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The report and the curves follow the window's size.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Widgets: tests find them by object name.
    QListWidget* ListDemo;
    QCheckBox* CheckReinitialiser;
    QPushButton* ReseauxNeuronnes;
    QPushButton* Pause;
    QPushButton* Recherche;

    // The search's settings: its score objective and its trial limit (0 = none).
    QLineEdit* txtScoreObjectif;
    QLineEdit* txtEssaisMax;
    QtProgressLabel* LblAvancement;
    QtReportList* ListResultats;
    PictureBox* PicboxGraphique;
    ImageButton* Bouton_quitter;

    // Drags the window's bottom right corner: the window can be resized.
    QSizeGrip* poignee_;

    // Captions and enabled states after a change of the model's state.
    void montre_etat();
    // Lays out the report list, the curves and the progress line over the
    // window's right-hand part, whatever its size: the report above the
    // curves, or over the whole part for the demonstrations that ask for a
    // tall report (they draw no curves).
    void place_resultats();
    // The report shown from its first line, as a demonstration's set-up leaves it.
    void montre_debut_rapport();

    // The curves are drawn in twips on PicboxGraphique.
    std::unique_ptr<TwipsCanvas> graphique_;
    std::unique_ptr<forecast::Laboratoire> modele_;
};

}  // namespace kestrane::app
