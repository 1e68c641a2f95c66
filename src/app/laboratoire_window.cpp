/*
 * Builds the laboratory window and ties its widgets to a forecast::Laboratoire model, which is
 * given the report list, the progress label and a twips canvas over the picture box. Clicks go to
 * the model, and the model's change callback brings captions and enabled states back through
 * montre_etat. place_resultats lays the right-hand part out again after scaling, on each resize
 * and after each idle choice, since the report's height depends on the demonstration. During a
 * run, closing or picking another demonstration only asks the model to stop.
 */
#include "app/laboratoire_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>

#include "app/twips.h"
#include "app/window_parts.h"
#include "engine/demonstrations.h"
#include "base/number_text.h"

namespace kestrane::app {

namespace {

// Design places, in twips. The right-hand part, from kGaucheZone to
// kMargeDroite before the window's right edge and from kHautZone to
// kMargeBas above its bottom, holds the report, the curves and the progress
// line; the left-hand column the list and the buttons.
constexpr double kHautListe = 900;
constexpr double kGaucheZone = 2800;
// The right-hand part starts at the same height as the list, 900 twips before scaling.
constexpr double kHautZone = kHautListe;
constexpr double kMargeDroite = 300;
constexpr double kMargeBas = 600;
// The progress line runs from 450 to 150 twips above the bottom, so with the 600-twip bottom
// margin it sits below the report and curves, never over them; both are scaled by the same factor.
constexpr double kHautAvancementDepuisBas = 450;
constexpr double kHauteurAvancement = 300;
constexpr double kEcart = 100;
// The report's share of the part's height when the curves are shown below it.
constexpr double kPartRapport = 0.45;
// The window can be made smaller down to this share of its design size.
constexpr double kTailleMin = 0.75;

}  // namespace

LaboratoireWindow::LaboratoireWindow(const ReglagesFenetres& reglages, forecast::Fiche_IA& fiche, QWidget* parent)
    : VelmoraWindow(reglages, parent, Qt::Dialog) {
    setObjectName(QStringLiteral("Laboratoire"));
    setWindowTitle(QStringLiteral("Laboratoire"));
    setModal(true);
    Prepare_fenetre();

    auto* titre = new QLabel(QStringLiteral("Laboratoire : démonstrations et recherche des paramètres"), this);
    titre->setStyleSheet(QStringLiteral("font-weight: bold; background: transparent;"));
    placer(titre, 300, 450, 7000, 350);
    Bouton_quitter = bouton_retour_accueil(*this);
    placer(Bouton_quitter, 8850, 380, 450, 450);

    ListDemo = new QListWidget(this);
    ListDemo->setObjectName(QStringLiteral("ListDemo"));
    placer(ListDemo, 300, kHautListe, 2300, 3400);
    CheckReinitialiser = new QCheckBox(QStringLiteral("Init"), this);
    CheckReinitialiser->setObjectName(QStringLiteral("CheckReinitialiser"));
    placer(CheckReinitialiser, 300, 4400, 2300, 330);
    ReseauxNeuronnes = new QPushButton(QStringLiteral("Reseaux de neurones"), this);
    ReseauxNeuronnes->setObjectName(QStringLiteral("ReseauxNeuronnes"));
    placer(ReseauxNeuronnes, 300, 4800, 2300, 420);
    Pause = new QPushButton(QStringLiteral("Pause"), this);
    Pause->setObjectName(QStringLiteral("Pause"));
    placer(Pause, 300, 5300, 2300, 420);
    Recherche = new QPushButton(QStringLiteral("Recherche des paramètres"), this);
    Recherche->setObjectName(QStringLiteral("Recherche"));
    placer(Recherche, 300, 5800, 2300, 420);

    auto libelle = [this](const QString& texte, double haut) {
        auto* l = new QLabel(texte, this);
        l->setStyleSheet(QStringLiteral("background: transparent;"));
        placer(l, 300, haut, 1500, 300);
    };
    libelle(QStringLiteral("Score objectif :"), 6300);
    // Default score objective; the two fields are read only when the search starts with no run in
    // progress.
    txtScoreObjectif = new QLineEdit(QStringLiteral("20000"), this);
    txtScoreObjectif->setObjectName(QStringLiteral("txtScoreObjectif"));
    placer(txtScoreObjectif, 1800, 6280, 800, 300);
    libelle(QStringLiteral("Essais max. :"), 6650);
    txtEssaisMax = new QLineEdit(QStringLiteral("0"), this);
    txtEssaisMax->setObjectName(QStringLiteral("txtEssaisMax"));
    placer(txtEssaisMax, 1800, 6630, 800, 300);

    ListResultats = new QtReportList(this);
    ListResultats->setObjectName(QStringLiteral("ListResultats"));
    PicboxGraphique = new PictureBox(this);
    PicboxGraphique->setObjectName(QStringLiteral("PicboxGraphique"));
    // A run's curves cannot be drawn again: a resize stretches them.
    PicboxGraphique->set_garde_dessin(true);
    LblAvancement = new QtProgressLabel(this);
    LblAvancement->setObjectName(QStringLiteral("LblAvancement"));

    // Borderless, the window is resized by its corner, never below three
    // quarters of its design size.
    poignee_ = new QSizeGrip(this);
    poignee_->setObjectName(QStringLiteral("Poignee"));
    // The minimum is read from the size the window has at this point, so an 800 × 600 window can
    // shrink to 600 × 450 and no further.
    setMinimumSize(static_cast<int>(width() * kTailleMin), static_cast<int>(height() * kTailleMin));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // graphique_ is declared before modele_, so the model, which is given the canvas by reference,
    // is destroyed before the canvas.
    graphique_ = std::make_unique<TwipsCanvas>(*PicboxGraphique, par_pixel());
    modele_ = std::make_unique<forecast::Laboratoire>(fiche, *ListResultats, *LblAvancement, *graphique_);
    modele_->set_sur_changement([this] { montre_etat(); });
    // First layout now that modele_ exists; resize events before this point return early in
    // place_resultats.
    place_resultats();

    connect(ListDemo, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choisit_demo(ListDemo->row(item)); });
    connect(CheckReinitialiser, &QCheckBox::toggled, this,
            [this](bool coche) { modele_->set_CheckReinitialiser(coche); });
    connect(ReseauxNeuronnes, &QPushButton::clicked, this, [this] { modele_->ReseauxNeuronnes_Click(); });
    connect(Pause, &QPushButton::clicked, this, [this] { modele_->Pause_Click(); });
    connect(Recherche, &QPushButton::clicked, this, [this] {
        // A click during a run passes straight to the model, so the fields' current text never
        // alters a search in progress.
        if (!modele_->en_cours()) {
            modele_->set_score_objectif(
                static_cast<std::int32_t>(base::valeur_entiere(txtScoreObjectif->text().toStdString())));
            modele_->set_essais_max(
                static_cast<std::int32_t>(base::valeur_entiere(txtEssaisMax->text().toStdString())));
        }
        modele_->Recherche_Click();
    });
    connect(Bouton_quitter, &ImageButton::clicked, this, &QWidget::close);
}

LaboratoireWindow::~LaboratoireWindow() = default;

void LaboratoireWindow::Form_Load() {
    // Rebuilt from the model's names, so each row index matches the index choisit_demo uses into
    // ListDemo().
    ListDemo->clear();
    for (std::string_view nom : modele_->ListDemo()) {
        ListDemo->addItem(QString::fromUtf8(nom.data(), static_cast<qsizetype>(nom.size())));
    }
    // setCurrentRow emits no itemClicked, so this selection does not reach the model through
    // choisit_demo; the model's own Form_Load follows.
    ListDemo->setCurrentRow(0);
    modele_->Form_Load();
    // Scaling comes first, so the right-hand part is laid out over the window's final size.
    Appliquer_echelle();
    place_resultats();
    montre_debut_rapport();
    montre_etat();
    Prepare_barre_titre();
}

void LaboratoireWindow::choisit_demo(int ligne) {
    const auto noms = modele_->ListDemo();
    // Rejects out-of-range rows, such as -1 for an item not in the list.
    if (ligne < 0 || ligne >= static_cast<int>(noms.size())) return;
    if (modele_->en_cours()) {
        // The click only stops the run: the list shows again the demonstration
        // that runs, the one the next run will use too.
        modele_->ListDemo_Click(noms[static_cast<std::size_t>(ligne)]);
        const std::string& choisie = modele_->demo_choisie();
        const auto items = ListDemo->findItems(QString::fromStdString(choisie), Qt::MatchExactly);
        if (!items.isEmpty()) ListDemo->setCurrentItem(items.front());
        return;
    }
    // With no run, the new demonstration may ask for a tall report, so the layout is redone and
    // the report shown from its top.
    modele_->ListDemo_Click(noms[static_cast<std::size_t>(ligne)]);
    place_resultats();
    montre_debut_rapport();
}

void LaboratoireWindow::montre_debut_rapport() {
    if (ListResultats->count() == 0) return;
    ListResultats->setCurrentRow(0);
    ListResultats->scrollToTop();
}

void LaboratoireWindow::place_resultats() {
    if (!modele_) return;  // resized while being built
    // With EchelleX 1.2 and EchelleY 0, ex is 1.2 and ey falls back to 1.25; with EchelleX 0 both
    // are 1, whatever EchelleY holds.
    const double ex = reglages().EchelleX > 0 ? reglages().EchelleX : 1.0;
    const double ey = reglages().EchelleX > 0 ? (reglages().EchelleY > 0 ? reglages().EchelleY : 1.25) : 1.0;
    const auto px = [this](double twips) { return twips_en_pixels(twips, par_pixel()); };
    const int gauche = px(kGaucheZone * ex);
    const int haut = px(kHautZone * ey);
    // Kept at one pixel or more when the window is narrower or shorter than the zone's margins.
    const int largeur = std::max(1, width() - px(kMargeDroite * ex) - gauche);
    const int hauteur = std::max(1, height() - px(kMargeBas * ey) - haut);
    // A demonstration whose report is taller than the normal list height draws no curves, so the
    // report takes the whole part.
    const bool rapport_haut = modele_->hauteur_ListResultats() > engine::kHauteurListeNormale;
    if (rapport_haut) {
        ListResultats->setGeometry(gauche, haut, largeur, hauteur);
        PicboxGraphique->hide();
    } else {
        // With a 400-pixel part and an 8-pixel gap, the report gets 180 pixels and the curves 212.
        const int hauteur_rapport = static_cast<int>(hauteur * kPartRapport);
        const int ecart = px(kEcart * ey);
        ListResultats->setGeometry(gauche, haut, largeur, hauteur_rapport);
        PicboxGraphique->setGeometry(gauche, haut + hauteur_rapport + ecart, largeur,
                                     std::max(1, hauteur - hauteur_rapport - ecart));
        PicboxGraphique->show();
    }
    LblAvancement->setGeometry(gauche, height() - px(kHautAvancementDepuisBas * ey), largeur,
                               px(kHauteurAvancement * ey));
    // The grip fills the bottom right corner at its preferred size and is raised above the other
    // child widgets.
    const QSize poignee = poignee_->sizeHint();
    poignee_->setGeometry(width() - poignee.width(), height() - poignee.height(), poignee.width(), poignee.height());
    poignee_->raise();
}

void LaboratoireWindow::resizeEvent(QResizeEvent* event) {
    VelmoraWindow::resizeEvent(event);
    place_resultats();
    // The title bar spans the window's width.
    Prepare_barre_titre();
}

void LaboratoireWindow::montre_etat() {
    // During a demonstration, search and Init are off and Pause on; during a search, the run
    // button, Init and both fields are off and Pause on; in any other state everything but Pause
    // is on.
    const bool demo = modele_->etat() == forecast::EtatLabo::Demonstration;
    const bool recherche = modele_->etat() == forecast::EtatLabo::Recherche;
    ReseauxNeuronnes->setText(QString::fromStdString(modele_->legende_ReseauxNeuronnes()));
    Recherche->setText(QString::fromStdString(modele_->legende_Recherche()));
    Pause->setText(QString::fromStdString(modele_->legende_Pause()));
    ReseauxNeuronnes->setEnabled(!recherche);
    Recherche->setEnabled(!demo);
    Pause->setEnabled(demo || recherche);
    CheckReinitialiser->setEnabled(!demo && !recherche);
    txtScoreObjectif->setEnabled(!recherche);
    txtEssaisMax->setEnabled(!recherche);
}

void LaboratoireWindow::closeEvent(QCloseEvent* event) {
    // During a run the window stays open and the run is told to stop.
    if (modele_->en_cours()) {
        // Choosing the running demonstration again is the stop request and leaves the choice
        // unchanged; the window has to be closed again once the run has ended.
        modele_->ListDemo_Click(modele_->demo_choisie());
        event->ignore();
        return;
    }
    VelmoraWindow::closeEvent(event);
}

}  // namespace kestrane::app
