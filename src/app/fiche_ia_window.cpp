/*
 * Builds the forecasting window as three panels (settings, forecasts, chart) selected by tab
 * buttons, and keeps it in step with the forecast::Fiche_IA model. Each widget paired with a model
 * control by lie is redrawn by montre from that control's text, enabled and visible state, and
 * champ_modifie redraws whatever a changed field names; edite sends typed text back to the model.
 * Three stock grids, filled from the stock tables and filtered through their combos, feed a row
 * choice to forecast::choisit_action. mise_a_jour_ marks the window's own writes, so the signals
 * they raise do not flow back into the model.
 */
#include "app/fiche_ia_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDialog>
#include <algorithm>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/app_path.h"
#include "app/reliability_panel_view.h"
#include "app/laboratoire_window.h"
#include "app/period_check.h"
#include "app/picture_loader.h"
#include "app/window_parts.h"
#include "forecast/forecast_run.h"
#include "forecast/method_setting.h"
#include "forecast/forecasts_view.h"
#include "forecast/range_view.h"
#include "forecast/parameter_file.h"
#include "forecast/stock_choice.h"
#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/stock_table.h"
#include "quotes/readers.h"
#include "base/process_settings.h"

namespace kestrane::app {

using forecast::ControleFiche;

namespace {

using Actions = std::vector<std::pair<std::string, std::string>>;

// The forecasts grid's design width, in twips.
constexpr double kLargeurGrid1 = 5200;

QLabel* etiquette(QWidget* parent, const QString& texte, bool gras = false) {
    auto* label = new QLabel(texte, parent);
    if (gras) {
        QFont police = label->font();
        police.setBold(true);
        label->setFont(police);
    }
    return label;
}

QLabel* valeur(QWidget* parent) {
    auto* label = new QLabel(parent);
    // The label's own sheet: its object name stays free for the control's name.
    label->setStyleSheet(
        QStringLiteral("QLabel { background: white; border: 1px solid rgb(150, 160, 190); padding: 0 4px; }"));
    return label;
}

// Two read-only columns, code then name, with one whole row selectable at a time; the name column
// takes whatever width is left.
QTableWidget* grille_actions(QWidget* parent) {
    auto* grille = new QTableWidget(0, 2, parent);
    grille->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Nom de l'action")});
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->verticalHeader()->hide();
    grille->horizontalHeader()->setStretchLastSection(true);
    grille->verticalHeader()->setDefaultSectionSize(20);
    return grille;
}

// Any row type with CodeSicoVam and NomAction members reduces to (code, name) pairs, which are all
// the grids show.
template <class Ligne>
Actions en_actions(const std::vector<Ligne>& lignes) {
    Actions actions;
    for (const auto& l : lignes) actions.emplace_back(l.CodeSicoVam, l.NomAction);
    return actions;
}

// The full, unfiltered stock list; DBGrid1 and DBGrid3 start from it, and txtMarche_Click uses it
// to check that any stock exists.
Actions toutes_les_actions(const std::filesystem::path& dossier) {
    return en_actions(quotes::lit_table_actions(dossier, quotes::TypeBase::ListesActions, "ListesActions"));
}

// A combo refill: with rows, the list is replaced; without, it is kept.
void remplit_combo(QComboBox* combo, const std::vector<std::string>& noms) {
    // The previous choice is restored only when the new list still holds that exact text.
    if (noms.empty()) return;
    const QString choisi = combo->currentText();
    combo->clear();
    for (const auto& nom : noms) combo->addItem(QString::fromStdString(nom));
    const int index = combo->findText(choisi);
    if (index >= 0) combo->setCurrentIndex(index);
}

}  // namespace

FicheIAWindow::FicheIAWindow(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent,
                             std::int32_t iterations)
    : VelmoraWindow(reglages, parent, Qt::Dialog), messages_(messages) {
    setObjectName(QStringLiteral("Fiche_IA"));
    setWindowTitle(QStringLiteral("Velmora"));
    setModal(true);
    forecast::ContexteFiche contexte;
    contexte.dossier_application = reglages.dossier_application;
    contexte.messages = &messages_;
    contexte.pompe = &pompe_;
    contexte.lNbIterations = iterations;
    // The model is built before any widget, since the reliability panel, the chart tab and every
    // lie call use it; the message service and pompe_ go in by address, so both must outlive the
    // model.
    modele_ = std::make_unique<forecast::Fiche_IA>(contexte);
    Prepare_fenetre();

    // Tabs and the way back to the home window.
    auto onglet = [this](const QString& texte, double gauche) {
        auto* bouton = new QPushButton(texte, this);
        bouton->setCheckable(true);
        bouton->setAutoExclusive(true);
        placer(bouton, gauche, 420, 1700, 380);
        return bouton;
    };
    // The tab buttons are checkable and auto-exclusive, so checking one unchecks the others that
    // share this window as parent.
    LabelongletA = onglet(QStringLiteral("Paramètres"), 300);
    LabelongletA->setObjectName(QStringLiteral("LabelongletA"));
    LabelongletB = onglet(QStringLiteral("Prévisions"), 2050);
    LabelongletB->setObjectName(QStringLiteral("LabelongletB"));
    LabelongletC = onglet(QStringLiteral("Graphique"), 3800);
    LabelongletC->setObjectName(QStringLiteral("LabelongletC"));
    LabelongletA->setChecked(true);
    Bouton_quitter = bouton_retour_accueil(*this);
    placer(Bouton_quitter, 8850, 380, 450, 450);
    BoutonLaboratoire = new QPushButton(QStringLiteral("Laboratoire"), this);
    BoutonLaboratoire->setObjectName(QStringLiteral("BoutonLaboratoire"));
    placer(BoutonLaboratoire, 5650, 420, 1700, 380);

    // PanneauA, B and C share one rectangle; which one shows follows the visible state of the
    // model's panel controls, applied by montre.
    auto panneau = [this](const char* nom) {
        auto* p = panneau_clair(this, QString::fromLatin1(nom));
        placer(p, 300, 900, 9000, 5750);
        return p;
    };
    PanneauA = panneau("PanneauA");
    // "Prévisions" and "Graphique" wear a skin picture each time they show.
    auto panneau_peau = [this](const char* nom) {
        // PanneauB and PanneauC get their skin picture from champ_modifie when the model shows
        // them.
        auto* p = new PanneauPeau(this);
        p->setObjectName(QString::fromLatin1(nom));
        p->setStyleSheet(QStringLiteral("#%1 { border: 1px solid rgb(120, 134, 180); border-radius: 5px; }")
                             .arg(QString::fromLatin1(nom)));
        placer(p, 300, 900, 9000, 5750);
        return p;
    };
    PanneauB = panneau_peau("PanneauB");
    PanneauC = panneau_peau("PanneauC");

    // "Paramètres": the pickers on the left.
    placer(etiquette(PanneauA, QStringLiteral("Choix d'une action"), true), 150, 100, 4000, 300);
    onglets_choix = new QTabWidget(PanneauA);
    onglets_choix->setObjectName(QStringLiteral("onglets_choix"));
    placer(onglets_choix, 150, 450, 4100, 5150);
    // Builds one picker page: a combo on top with any extra buttons beside it, and a stock grid
    // filling the rest. combo and grille are out parameters that set the caller's members, and the
    // page is reparented into the tab widget by addTab.
    auto page = [this](const QString& titre, RefillingComboBox*& combo, QTableWidget*& grille,
                       std::initializer_list<QWidget*> extras) {
        auto* p = new PanneauPeau;
        auto* disposition = new QVBoxLayout(p);
        disposition->setContentsMargins(6, 6, 6, 6);
        auto* haut = new QHBoxLayout;
        combo = new RefillingComboBox(p);
        haut->addWidget(combo, 1);
        for (QWidget* extra : extras) haut->addWidget(extra);
        disposition->addLayout(haut);
        grille = grille_actions(p);
        disposition->addWidget(grille, 1);
        onglets_choix->addTab(p, titre);
        return p;
    };
    Panneau1 = page(QStringLiteral("Marché"), txtMarche, DBGrid1, {});
    Panneau1->setObjectName(QStringLiteral("Panneau1"));
    // Created without a parent; the page's layout reparents them into Panneau2.
    Command9 = new QPushButton(QStringLiteral("Tous"));
    Command9->setObjectName(QStringLiteral("Command9"));
    Petitselect = new QPushButton(QStringLiteral("- - -"));
    Petitselect->setObjectName(QStringLiteral("Petitselect"));
    Panneau2 = page(QStringLiteral("Sélection"), txtNomSelection, DBGrid4, {Command9, Petitselect});
    Panneau2->setObjectName(QStringLiteral("Panneau2"));
    Panneau3 = page(QStringLiteral("Secteur"), txtSecteur, DBGrid3, {});
    Panneau3->setObjectName(QStringLiteral("Panneau3"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    txtMarche->setObjectName(QStringLiteral("txtMarche"));
    txtNomSelection->setObjectName(QStringLiteral("txtNomSelection"));
    txtSecteur->setObjectName(QStringLiteral("txtSecteur"));
    // Hidden boxes that hold the code and name of each grid's current row (see boites_liees); they
    // are never shown.
    auto cachee = [this] {
        auto* boite = new QLineEdit(this);
        boite->hide();
        return boite;
    };
    txtCodeSico2 = cachee();
    txtCodeSico2->setObjectName(QStringLiteral("txtCodeSico2"));
    txtNomAction2 = cachee();
    txtNomAction2->setObjectName(QStringLiteral("txtNomAction2"));
    txtCodeSico3 = cachee();
    txtCodeSico3->setObjectName(QStringLiteral("txtCodeSico3"));
    txtNomAction3 = cachee();
    txtNomAction3->setObjectName(QStringLiteral("txtNomAction3"));
    txtCodeSico4 = cachee();
    txtCodeSico4->setObjectName(QStringLiteral("txtCodeSico4"));
    txtNomAction4 = cachee();
    txtNomAction4->setObjectName(QStringLiteral("txtNomAction4"));

    // The chosen stock and the settings on the right.
    // The captions' column is wide enough for the longest one at the design size.
    const double x = 4500, xv = 7900;
    placer(etiquette(PanneauA, QStringLiteral("Nom de l'action :")), x, 100, 1700, 300);
    lblNomAction = etiquette(PanneauA, QString(), true);
    lblNomAction->setObjectName(QStringLiteral("lblNomAction"));
    placer(lblNomAction, 6200, 100, 2700, 300);
    placer(etiquette(PanneauA, QStringLiteral("Code sicovam :")), x, 420, 1700, 300);
    lblCodeSico = etiquette(PanneauA, QString(), true);
    lblCodeSico->setObjectName(QStringLiteral("lblCodeSico"));
    placer(lblCodeSico, 6200, 420, 2700, 300);

    placer(etiquette(PanneauA, QStringLiteral("Période d'apprentissage"), true), x, 840, 4000, 300);
    placer(etiquette(PanneauA, QStringLiteral("du :")), x, 1200, 400, 300);
    txtdate1 = new DateBox(PanneauA);
    txtdate1->setObjectName(QStringLiteral("txtdate1"));
    placer(txtdate1, 4900, 1170, 1350, 330);
    Command4 = new QPushButton(QStringLiteral("--"), PanneauA);
    Command4->setObjectName(QStringLiteral("Command4"));
    placer(Command4, 6280, 1170, 330, 330);
    placer(etiquette(PanneauA, QStringLiteral("au :")), 6750, 1200, 400, 300);
    txtDate2 = new DateBox(PanneauA);
    txtDate2->setObjectName(QStringLiteral("txtDate2"));
    placer(txtDate2, 7150, 1170, 1350, 330);
    Command2 = new QPushButton(QStringLiteral("--"), PanneauA);
    Command2->setObjectName(QStringLiteral("Command2"));
    placer(Command2, 8530, 1170, 330, 330);

    // One settings row: a caption from x up to 50 twips before the value column, the field at xv,
    // and an optional unit 800 twips past xv. For example, the caption width is 7900 − 4500 − 50 =
    // 3350 twips.
    auto ligne = [&](const QString& libelle, double haut, QWidget* champ, const QString& unite = QString()) {
        placer(etiquette(PanneauA, libelle), x, haut + 30, xv - x - 50, 300);
        placer(champ, xv, haut, 750, 330);
        if (!unite.isEmpty()) placer(etiquette(PanneauA, unite), xv + 800, haut + 30, 250, 300);
    };
    txtNbreCour = valeur(PanneauA);
    txtNbreCour->setObjectName(QStringLiteral("txtNbreCour"));
    ligne(QStringLiteral("Nbre de jour sur la période :"), 1600, txtNbreCour);
    txtNbrNeuronesEntree = new QLineEdit(PanneauA);
    txtNbrNeuronesEntree->setObjectName(QStringLiteral("txtNbrNeuronesEntree"));
    ligne(QStringLiteral("Nombre de neurones en entrée :"), 2000, txtNbrNeuronesEntree);
    txtNbrNeurones = new QLineEdit(PanneauA);
    txtNbrNeurones->setObjectName(QStringLiteral("txtNbrNeurones"));
    ligne(QStringLiteral("Nombre de neurones intermédiaire :"), 2400, txtNbrNeurones);
    txtTauxresultatMin = new QLineEdit(PanneauA);
    txtTauxresultatMin->setObjectName(QStringLiteral("txtTauxresultatMin"));
    ligne(QStringLiteral("Taux de résultat minimum :"), 2800, txtTauxresultatMin, QStringLiteral("%"));
    txtToleranceErr = new QLineEdit(PanneauA);
    txtToleranceErr->setObjectName(QStringLiteral("txtToleranceErr"));
    ligne(QStringLiteral("Tolérance d'erreur :"), 3200, txtToleranceErr, QStringLiteral("%"));
    for (QLineEdit* boite : {txtNbrNeuronesEntree, txtNbrNeurones, txtTauxresultatMin, txtToleranceErr})
        boite->setAlignment(Qt::AlignRight);

    placer(etiquette(PanneauA, QStringLiteral("Horizon de prévision :")), x, 3650, 2900, 300);
    // The group, owned by this window, holds the four horizon buttons.
    auto* horizons = new QButtonGroup(this);
    J1 = new QRadioButton(QStringLiteral("1 jour"), PanneauA);
    J1->setObjectName(QStringLiteral("J1"));
    J5 = new QRadioButton(QStringLiteral("5 jours"), PanneauA);
    J5->setObjectName(QStringLiteral("J5"));
    J15 = new QRadioButton(QStringLiteral("15 jours"), PanneauA);
    J15->setObjectName(QStringLiteral("J15"));
    J30 = new QRadioButton(QStringLiteral("30 jours"), PanneauA);
    J30->setObjectName(QStringLiteral("J30"));
    double gauche = x;
    // Each horizon sits 1125 twips to the right of the previous one: 4500, 5625, 6750, 7875.
    for (QRadioButton* option : {J1, J5, J15, J30}) {
        horizons->addButton(option);
        placer(option, gauche, 3980, 1120, 320);
        gauche += 1125;
    }

    placer(etiquette(PanneauA, QStringLiteral("Méthode :")), 6650, 3650, 1050, 300);
    cboMethode = new QComboBox(PanneauA);
    cboMethode->setObjectName(QStringLiteral("cboMethode"));
    // The item texts are the model's method names; the activated handler maps them back with
    // methode_de_nom, so each name must map back to its method.
    for (const auto methode : {forecast::MethodePrevision::Niveaux, forecast::MethodePrevision::Variations})
        cboMethode->addItem(QString::fromStdString(forecast::nom_methode(methode)));
    placer(cboMethode, xv - 150, 3620, 1050, 330);

    Command1 = new QPushButton(QStringLiteral("Prévision"), PanneauA);
    Command1->setObjectName(QStringLiteral("Command1"));
    placer(Command1, x, 4450, 1900, 420);
    Command3 = new QPushButton(QStringLiteral("Nouveau"), PanneauA);
    Command3->setObjectName(QStringLiteral("Command3"));
    placer(Command3, 6600, 4450, 1700, 420);

    auto panneau_modele = [&](const QString& texte, const QString& couleur) {
        auto* p = new QFrame(PanneauA);
        p->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(couleur));
        auto* l = new QLabel(texte, p);
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
        l->setAlignment(Qt::AlignCenter);
        auto* d = new QVBoxLayout(p);
        d->setContentsMargins(2, 0, 2, 0);
        d->addWidget(l);
        placer(p, x, 4950, 4400, 330);
        return p;
    };
    // One coloured strip per answer at the same place; the model's poui and pnon controls decide
    // which one is visible.
    poui =
        panneau_modele(QStringLiteral("Modèle d'apprentissage  disponible : oui"), QStringLiteral("rgb(40, 140, 80)"));
    poui->setObjectName(QStringLiteral("poui"));
    pnon = panneau_modele(QStringLiteral("Modèle d'apprentissage  disponible : non"),
                          QStringLiteral("rgb(120, 126, 150)"));
    pnon->setObjectName(QStringLiteral("pnon"));

    placer(etiquette(PanneauA, QStringLiteral("Performance :")), x, 5370, 1400, 300);
    txtResultat = valeur(PanneauA);
    txtResultat->setObjectName(QStringLiteral("txtResultat"));
    placer(txtResultat, 5900, 5350, 900, 300);
    placer(etiquette(PanneauA, QStringLiteral("Echec :")), 7000, 5370, 800, 300);
    txtErreur = valeur(PanneauA);
    txtErreur->setObjectName(QStringLiteral("txtErreur"));
    placer(txtErreur, 7800, 5350, 900, 300);

    // Below the panels: the run's progress.
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // The gauge runs from 0 to 800; champ_modifie clamps the model's value into that range.
    Gauge1->setRange(0, 800);
    Gauge1->setTextVisible(false);
    placer(Gauge1, 300, 6760, 3000, 220);
    LblAvancement = new QtProgressLabel(this);
    LblAvancement->setObjectName(QStringLiteral("LblAvancement"));
    placer(LblAvancement, 3450, 6730, 5850, 280);
    // Handed to the network; the window keeps them out of sight.
    ListResultats = new QtReportList(this);
    ListResultats->setObjectName(QStringLiteral("ListResultats"));
    ListResultats->hide();
    PicboxGraphique = new PictureBox(this);
    PicboxGraphique->setObjectName(QStringLiteral("PicboxGraphique"));
    PicboxGraphique->resize(300, 200);
    PicboxGraphique->hide();

    // "Prévisions": the grid of closes and forecasts, and the summary.
    Grid1 = new QTableWidget(0, 5, PanneauB);
    // Five columns by design; montre_fourchette adds a sixth and seventh while a range is
    // available.
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    placer(Grid1, 150, 150, kLargeurGrid1, 3500);
    placer(etiquette(PanneauB, QStringLiteral("Prévisions à n jours"), true), 5600, 150, 3200, 300);
    const QString libelles[] = {QStringLiteral("Sur 1 jour :"), QStringLiteral("Sur 5 jours :"),
                                QStringLiteral("Sur 15 jours :"), QStringLiteral("Sur 30 jours :")};
    // Nine value boxes: for horizon h (1, 5, 15, 30 days) the pair 2h and 2h + 1, and box 8 for
    // the last close. For example, h = 2, the 15-day row, uses boxes 4 and 5 at top 1000 + 800 =
    // 1800.
    CoursPrevision.resize(9);
    for (std::size_t i = 0; i < CoursPrevision.size(); ++i) {
        CoursPrevision[i] = valeur(PanneauB);
        CoursPrevision[i]->setObjectName(QStringLiteral("CoursPrevision(%1)").arg(i));
    }
    placer(etiquette(PanneauB, QStringLiteral("Dernier cours :")), 5600, 560, 1500, 300);
    placer(CoursPrevision[8], 7000, 540, 1000, 300);
    for (int h = 0; h < 4; ++h) {
        const double haut = 1000 + 400 * h;
        placer(etiquette(PanneauB, libelles[h]), 5600, haut + 20, 1400, 300);
        placer(CoursPrevision[static_cast<std::size_t>(2 * h)], 7000, haut, 1000, 300);
        placer(CoursPrevision[static_cast<std::size_t>(2 * h + 1)], 8050, haut, 850, 300);
    }
    placer(etiquette(PanneauB, QStringLiteral("Tendances"), true), 5600, 2800, 3200, 300);
    placer(etiquette(PanneauB, QStringLiteral("Sur 5 jours :")), 5600, 3230, 1500, 300);
    ImVariation2 = new QLabel(PanneauB);
    ImVariation2->setObjectName(QStringLiteral("ImVariation2"));
    placer(ImVariation2, 7000, 3180, 360, 360);
    placer(etiquette(PanneauB, QStringLiteral("Sur 15 jours :")), 5600, 3690, 1500, 300);
    ImVariation3 = new QLabel(PanneauB);
    ImVariation3->setObjectName(QStringLiteral("ImVariation3"));
    placer(ImVariation3, 7000, 3640, 360, 360);
    for (QLabel* image : {ImVariation2, ImVariation3}) image->setScaledContents(true);
    // How the forecast would have done, under the grid.
    Fiabilite = new VuePanneauFiabilite(*this, *modele_, PanneauB);
    placer(Fiabilite, 150, 3750, 5200, 1850);
    // The range, under the trends: from the kept test, or in its place the
    // sentence that says there is none and how to get one.
    FourchetteTitre = etiquette(PanneauB, QStringLiteral("Fourchette à 80 %"), true);
    FourchetteTitre->setObjectName(QStringLiteral("FourchetteTitre"));
    placer(FourchetteTitre, 5600, 4080, 3200, 300);
    // Four rows of range bounds, one per horizon, placed over the same area as the Fourchette
    // sentence; montre_fourchette shows one or the other.
    FourchettePrevision.resize(4);
    for (int h = 0; h < 4; ++h) {
        const double haut = 4400 + 300 * h;
        FourchetteLibelles[static_cast<std::size_t>(h)] = etiquette(PanneauB, libelles[h]);
        placer(FourchetteLibelles[static_cast<std::size_t>(h)], 5600, haut + 10, 1400, 280);
        FourchettePrevision[static_cast<std::size_t>(h)] = valeur(PanneauB);
        FourchettePrevision[static_cast<std::size_t>(h)]->setObjectName(QStringLiteral("Fourchette(%1)").arg(h));
        placer(FourchettePrevision[static_cast<std::size_t>(h)], 7000, haut, 1900, 280);
    }
    Fourchette = new QLabel(PanneauB);
    Fourchette->setObjectName(QStringLiteral("Fourchette"));
    Fourchette->setWordWrap(true);
    Fourchette->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placer(Fourchette, 5600, 4400, 3300, 1180);
    // When the reliability panel reports the end of its test, the range part is redrawn.
    connect(Fiabilite, &VuePanneauFiabilite::termine, this, [this] { montre_fourchette(); });

    // "Graphique": the chart tab fills its panel.
    graphique = new GraphiqueTab(*modele_, messages_, PanneauC);
    graphique->installe_dans(PanneauC);

    // Model links: each control follows its model counterpart.
    lie(modele_->lblNomAction, lblNomAction);
    // Each lie keeps the pair in liens_ and shows it at once, so each widget reflects its control
    // from construction on; the later redraws walk liens_.
    lie(modele_->lblCodeSico, lblCodeSico);
    lie(modele_->txtdate1, txtdate1);
    lie(modele_->txtDate2, txtDate2);
    lie(modele_->Command1, Command1);
    lie(modele_->Command2, Command2);
    lie(modele_->Command3, Command3);
    lie(modele_->Command4, Command4);
    lie(modele_->txtNbreCour, txtNbreCour);
    lie(modele_->txtNbrNeuronesEntree, txtNbrNeuronesEntree);
    lie(modele_->txtNbrNeurones, txtNbrNeurones);
    lie(modele_->txtTauxresultatMin, txtTauxresultatMin);
    lie(modele_->txtToleranceErr, txtToleranceErr);
    lie(modele_->cboMethode, cboMethode);
    lie(modele_->poui, poui);
    lie(modele_->pnon, pnon);
    lie(modele_->txtResultat, txtResultat);
    lie(modele_->txtErreur, txtErreur);
    lie(modele_->LblAvancement, LblAvancement);
    lie(modele_->PanneauA, PanneauA);
    lie(modele_->PanneauB, PanneauB);
    lie(modele_->PanneauC, PanneauC);
    for (std::size_t i = 0; i < CoursPrevision.size(); ++i) lie(modele_->CoursPrevision[i], CoursPrevision[i]);
    // From here the model may call back into this window; the destructor clears the observer
    // again.
    modele_->set_observateur(this);

    // Only these six boxes write back to the model when typed in; the value labels and the buttons
    // are display-only.
    edite(txtNbrNeurones, modele_->txtNbrNeurones);
    edite(txtTauxresultatMin, modele_->txtTauxresultatMin);
    edite(txtToleranceErr, modele_->txtToleranceErr);
    edite(txtNbrNeuronesEntree, modele_->txtNbrNeuronesEntree);
    edite(txtdate1, modele_->txtdate1);
    edite(txtDate2, modele_->txtDate2);
    // Losing focus on the two date boxes runs the period check in eventFilter; on the input-neuron
    // box it runs the model's LostFocus handler.
    for (QWidget* boite : {static_cast<QWidget*>(txtdate1), static_cast<QWidget*>(txtDate2),
                           static_cast<QWidget*>(txtNbrNeuronesEntree)})
        boite->installEventFilter(this);

    connect(J1, &QRadioButton::clicked, this, [this] { modele_->clic_horizon(forecast::OptionHorizon::J1); });
    connect(J5, &QRadioButton::clicked, this, [this] { modele_->clic_horizon(forecast::OptionHorizon::J5); });
    connect(J15, &QRadioButton::clicked, this, [this] { modele_->clic_horizon(forecast::OptionHorizon::J15); });
    connect(J30, &QRadioButton::clicked, this, [this] { modele_->clic_horizon(forecast::OptionHorizon::J30); });
    // Ignored while montre writes the combo or when no item is chosen. The method's linked control
    // is redrawn afterwards either way, so a refused choice shows the stock's method again.
    connect(cboMethode, &QComboBox::activated, this, [this](int index) {
        if (mise_a_jour_ || index < 0) return;
        const auto methode = forecast::methode_de_nom(cboMethode->itemText(index).toStdString());
        if (methode) forecast::choisit_methode(*modele_, *methode);
        // A refused choice shows the stock's method again.
        for (const Lien& lien : liens_)
            if (lien.controle == &modele_->cboMethode) montre(lien);
    });
    connect(Command1, &QPushButton::clicked, this, [this] { forecast::Command1_Click(*modele_); });
    connect(Command3, &QPushButton::clicked, this, [this] { forecast::Command3_Click(*modele_); });
    connect(LabelongletA, &QPushButton::clicked, this, [this] { forecast::LabelongletA_Click(*modele_); });
    connect(LabelongletB, &QPushButton::clicked, this, [this] { forecast::LabelongletB_Click(*modele_); });
    connect(LabelongletC, &QPushButton::clicked, this, [this] { forecast::LabelongletC_Click(*modele_); });
    connect(Bouton_quitter, &ImageButton::clicked, this, &QWidget::close);
    // Not opened while a calculation runs; the lab dialog is modal and works on this window's
    // model.
    connect(BoutonLaboratoire, &QPushButton::clicked, this, [this] {
        if (modele_->bCalculEnCours()) return;
        LaboratoireWindow labo(this->reglages(), *modele_, this);
        labo.Form_Load();
        labo.exec();
    });

    connect(txtMarche, &RefillingComboBox::aboutToDropDown, this, &FicheIAWindow::txtMarche_DropDown);
    connect(txtMarche, &QComboBox::activated, this, &FicheIAWindow::txtMarche_Click);
    connect(txtNomSelection, &RefillingComboBox::aboutToDropDown, this, &FicheIAWindow::txtNomSelection_DropDown);
    connect(txtNomSelection, &QComboBox::activated, this, &FicheIAWindow::txtNomSelection_Click);
    connect(txtSecteur, &RefillingComboBox::aboutToDropDown, this, &FicheIAWindow::txtSecteur_DropDown);
    connect(txtSecteur, &QComboBox::activated, this, &FicheIAWindow::txtSecteur_Click);
    connect(Command9, &QPushButton::clicked, this, &FicheIAWindow::Command9_Click);
    connect(Petitselect, &QPushButton::clicked, this, &FicheIAWindow::Petitselect_Click);
    // Switching picker tabs loads the skin picture of the page that now shows.
    connect(onglets_choix, &QTabWidget::currentChanged, this, &FicheIAWindow::montre_panneau_choix);
    connect(Command4, &QPushButton::clicked, this, [this] { choisit_date(txtdate1); });
    connect(Command2, &QPushButton::clicked, this, [this] { choisit_date(txtDate2); });
    // A click chooses its row even when that row is already current; a current-row move, by
    // keyboard too, updates the bound boxes and chooses only a row different from the previous
    // one.
    for (QTableWidget* grille : {DBGrid1, DBGrid4, DBGrid3}) {
        connect(grille, &QTableWidget::cellClicked, this, [this, grille](int l, int) { choisit_ligne(grille, l); });
        connect(grille, &QTableWidget::currentCellChanged, this, [this, grille](int l, int, int precedente, int) {
            suit_ligne_courante(grille);
            if (l >= 0 && l != precedente) choisit_ligne(grille, l);
        });
    }
}

// Detached first, so no notification reaches a window whose widgets are being destroyed.
FicheIAWindow::~FicheIAWindow() { modele_->set_observateur(nullptr); }

void FicheIAWindow::lie(forecast::Controle& controle, QWidget* widget) {
    liens_.push_back({&controle, widget});
    montre(liens_.back());
}

// textEdited fires only on user edits, not on setText; the mise_a_jour_ check also drops any edit
// raised during a redraw. A DateBox gives its masked dd/mm/yyyy text through texte(), blanks
// included.
void FicheIAWindow::edite(QLineEdit* boite, forecast::Controle& controle) {
    connect(boite, &QLineEdit::textEdited, this, [this, boite, &controle] {
        if (mise_a_jour_) return;
        auto* date = qobject_cast<DateBox*>(boite);
        controle.set_texte(date != nullptr ? date->texte() : boite->text().toStdString());
    });
}

// Saves and restores mise_a_jour_ instead of clearing it, because montre can run inside another
// redraw that already holds the flag.
void FicheIAWindow::montre(const Lien& lien) {
    const bool avant = mise_a_jour_;
    mise_a_jour_ = true;
    const QString texte = QString::fromStdString(lien.controle->texte());
    // The DateBox test comes before QLineEdit, since a DateBox is a QLineEdit. Text is written
    // only when it differs, so the caret and selection of a box being typed in are not reset.
    if (auto* date = qobject_cast<DateBox*>(lien.widget)) {
        if (date->texte() != lien.controle->texte()) date->set_texte(lien.controle->texte());
    } else if (auto* boite = qobject_cast<QLineEdit*>(lien.widget)) {
        if (boite->text() != texte) boite->setText(texte);
    } else if (auto* bouton = qobject_cast<QPushButton*>(lien.widget)) {
        // An empty text keeps the button's own caption.
        if (!texte.isEmpty()) bouton->setText(texte);
    } else if (auto* label = qobject_cast<QLabel*>(lien.widget)) {
        label->setText(texte);
    } else if (auto* liste = qobject_cast<QComboBox*>(lien.widget)) {
        // A text missing from the list leaves the current choice unchanged.
        const int index = liste->findText(texte);
        if (index >= 0 && liste->currentIndex() != index) liste->setCurrentIndex(index);
    }
    // Every kind of widget takes the control's enabled and visible state, whatever its text.
    lien.widget->setEnabled(lien.controle->actif());
    lien.widget->setVisible(lien.controle->visible());
    mise_a_jour_ = avant;
}

void FicheIAWindow::montre_image(QLabel* image, const forecast::Controle& controle) {
    image->setVisible(controle.visible());
    std::filesystem::path chemin(controle.texte());
    // A path that starts with a backslash, or any relative path, is resolved under the application
    // folder; an absolute path is used as it is.
    if (!controle.texte().empty() && (controle.texte()[0] == '\\' || chemin.is_relative()))
        chemin = chemin_application(reglages().dossier_application, controle.texte());
    const QImage picture = charge_image(chemin);
    // A missing picture leaves the control empty.
    image->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

// Rebuilds the five forecast columns from the model's rows, then montre_fourchette refills the
// range columns and the summary for the new row count.
void FicheIAWindow::montre_grille_previsions() {
    const auto& lignes = modele_->Grid1();
    Grid1->setRowCount(static_cast<int>(lignes.size()));
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(
                QString::fromStdString(lignes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(r, c, item);
        }
    }
    // The dates and changes do not fit every column at the program's font.
    elargit_au_contenu(Grid1);
    montre_fourchette();
}

void FicheIAWindow::montre_fourchette() {
    const forecast::VueFourchette vue = forecast::vue_fourchette(*modele_);
    // Two more columns only while a kept range serves the forecasts.
    Grid1->setColumnCount(vue.disponible() ? 7 : 5);
    if (vue.disponible()) {
        Grid1->setHorizontalHeaderItem(5, new QTableWidgetItem(QStringLiteral("Basse")));
        Grid1->setHorizontalHeaderItem(6, new QTableWidgetItem(QStringLiteral("Haute")));
        // A zero horizontal scale counts as 1, so the range columns never collapse to zero width.
        const double ex = reglages().EchelleX == 0 ? 1.0 : reglages().EchelleX;
        for (int c : {5, 6}) Grid1->setColumnWidth(c, twips_en_pixels(650 * ex, par_pixel()));
        // Stops at the shorter of the grid and the range rows, so when vue.grille is short the
        // lower range cells stay empty.
        for (int r = 0; r < Grid1->rowCount() && static_cast<std::size_t>(r) < vue.grille.size(); ++r) {
            for (int c = 0; c < 2; ++c) {
                auto* item = new QTableWidgetItem(
                    QString::fromStdString(vue.grille[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                Grid1->setItem(r, 5 + c, item);
            }
        }
        elargit_au_contenu(Grid1);
    }
    ajuste_largeur_grille();
    for (std::size_t h = 0; h < FourchettePrevision.size(); ++h) {
        const auto& bornes = vue.resume[h];
        // An empty low bound shows "Aucune"; otherwise the bounds read "low à high".
        FourchettePrevision[h]->setText(bornes[0].empty() ? QStringLiteral("Aucune")
                                                          : QString::fromStdString(bornes[0] + " à " + bornes[1]));
        FourchettePrevision[h]->setVisible(vue.disponible());
        FourchetteLibelles[h]->setVisible(vue.disponible());
    }
    // With a range the sentence (its source, its coverage) is the box's tip;
    // without one it takes the rows' place.
    const QString phrase = QString::fromStdString(vue.phrase);
    Fourchette->setText(phrase);
    Fourchette->setVisible(!vue.disponible());
    FourchetteTitre->setToolTip(phrase);
    for (QLabel* l : FourchettePrevision) l->setToolTip(phrase);
}

void FicheIAWindow::ajuste_largeur_grille() {
    // The range's two columns need a little more than the grid's design
    // width: it grows into the gap before the boxes on its right, never over them.
    const double ex = reglages().EchelleX == 0 ? 1.0 : reglages().EchelleX;
    // The grid never gets narrower than its design width at the current scale.
    const int conception = twips_en_pixels(kLargeurGrid1 * ex, par_pixel());
    // The needed width is both frame sides, room for a vertical scroll bar, and every column.
    int besoin = 2 * Grid1->frameWidth() + Grid1->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Grid1->columnCount(); ++c) besoin += Grid1->columnWidth(c);
    // The limit stops 60 twips before the range title, measured from the grid's left edge.
    const int limite = FourchetteTitre->geometry().left() - twips_en_pixels(60 * ex, par_pixel()) - Grid1->x();
    // For example, design 400 px and limit 440: a need of 460 gives 440, a need of 380 gives 400;
    // with a limit under 400 the width stays 400.
    Grid1->resize(std::clamp(besoin, conception, std::max(conception, limite)), Grid1->height());
}

void FicheIAWindow::montre_horizon() {
    switch (modele_->horizon()) {
        case forecast::OptionHorizon::J1: J1->setChecked(true); break;
        case forecast::OptionHorizon::J5: J5->setChecked(true); break;
        case forecast::OptionHorizon::J15: J15->setChecked(true); break;
        case forecast::OptionHorizon::J30: J30->setChecked(true); break;
        // No horizon: each button's auto-exclusivity is lifted so that it can be unchecked, then
        // restored.
        case forecast::OptionHorizon::Aucune:
            for (QRadioButton* o : {J1, J5, J15, J30}) {
                o->setAutoExclusive(false);
                o->setChecked(false);
                o->setAutoExclusive(true);
            }
            break;
    }
}

// Fields with their own widgets (gauge, horizon, grid, trend pictures, busy state, focus) are
// handled and return. Any other field redraws every linked control, except CoursPrevision, which
// redraws only the box at index, in the range 0 to 8.
void FicheIAWindow::champ_modifie(ControleFiche champ, int index) {
    switch (champ) {
        case ControleFiche::Gauge1: Gauge1->setValue(std::clamp(modele_->Gauge1(), 0, 800)); return;
        case ControleFiche::Horizon: montre_horizon(); return;
        case ControleFiche::Grid1: montre_grille_previsions(); return;
        case ControleFiche::ImVariation2: montre_image(ImVariation2, modele_->ImVariation2); return;
        case ControleFiche::ImVariation3: montre_image(ImVariation3, modele_->ImVariation3); return;
        case ControleFiche::CalculEnCours:
            if (modele_->bCalculEnCours()) {
                setCursor(Qt::BusyCursor);
            } else {
                setCursor(Qt::ArrowCursor);
            }
            // The pickers rest while a forecast works on the chosen stock.
            onglets_choix->setEnabled(!modele_->bPrevisionEnCours() && !modele_->bCalculEnCours());
            return;
        case ControleFiche::Focus:
            // Focus goes to the date box whose control the model names as focused; if the model
            // names neither date, nothing moves.
            for (const Lien& lien : liens_) {
                if (lien.controle == &modele_->txtdate1 && modele_->focus() == ControleFiche::txtdate1)
                    lien.widget->setFocus();
                if (lien.controle == &modele_->txtDate2 && modele_->focus() == ControleFiche::txtDate2)
                    lien.widget->setFocus();
            }
            return;
        default: break;
    }
    for (const Lien& lien : liens_) {
        if (champ == ControleFiche::CoursPrevision) {
            if (lien.controle == &modele_->CoursPrevision[static_cast<std::size_t>(index)]) montre(lien);
        } else if (lien.widget != nullptr && lien.controle != nullptr) {
            // Controls are few: refreshing the ones of that field is cheap.
            montre(lien);
        }
    }
    if (champ == ControleFiche::PanneauA || champ == ControleFiche::PanneauB || champ == ControleFiche::PanneauC) {
        // A panel that becomes visible (B or C) gets its skin picture again; PanneauA never takes
        // one here.
        PanneauPeau* montre_peau = champ == ControleFiche::PanneauB && modele_->PanneauB.visible()   ? PanneauB
                                   : champ == ControleFiche::PanneauC && modele_->PanneauC.visible() ? PanneauC
                                                                                                     : nullptr;
        if (montre_peau != nullptr)
            montre_peau->set_peau(
                charge_image(chemin_application(reglages().dossier_application, "\\inters\\pan3.cd")));
        // The tab buttons follow the model's panels, so a panel switched by the model also moves
        // the checked tab.
        LabelongletA->setChecked(modele_->PanneauA.visible());
        LabelongletB->setChecked(modele_->PanneauB.visible());
        LabelongletC->setChecked(modele_->PanneauC.visible());
    }
}

void FicheIAWindow::Form_Load() {
    // Order matters: the grids are filled before the default stock is looked up in DBGrid1, and
    // the scale is applied before the column widths in twips are set.
    remplit_grille(DBGrid1, toutes_les_actions(reglages().dossier_application));
    remplit_grille(DBGrid3, toutes_les_actions(reglages().dossier_application));
    // Like the other two, the table as stored until a filter is chosen.
    remplit_grille(DBGrid4, en_actions(quotes::lit_table_actions(reglages().dossier_application,
                                                                 quotes::TypeBase::ListeSelection, "ListeSelection")));
    Panneau1->set_peau(charge_image(chemin_application(reglages().dossier_application, "\\inters\\pan1.cd")));
    // The model starts in state Non, with the period dates from the process settings, and gets the
    // hidden report list and picture box to write into.
    modele_->passe_etat_modele(forecast::EtatModele::Non);
    modele_->txtdate1.set_texte(base::reglages_processus().DateDebut);
    modele_->txtDate2.set_texte(base::reglages_processus().DateDuJour);
    modele_->remplace_ListResultats(ListResultats);
    modele_->remplace_PicboxGraphique(PicboxGraphique);
    modele_->remplit_ListDemo();
    Grid1->setHorizontalHeaderLabels(
        {QString::fromUtf8(forecast::kEntetesGrid1[0]), QString::fromUtf8(forecast::kEntetesGrid1[1]),
         QString::fromUtf8(forecast::kEntetesGrid1[2]), QString::fromUtf8(forecast::kEntetesGrid1[3]),
         QString::fromUtf8(forecast::kEntetesGrid1[4])});
    montre_horizon();
    // The window's default stock stands chosen in the market grid.
    const int ligne = [&] {
        for (int r = 0; r < DBGrid1->rowCount(); ++r)
            if (DBGrid1->item(r, 0)->text().toStdString() == modele_->txtCodeSicovam.texte()) return r;
        return -1;
    }();
    if (ligne >= 0) {
        // Signals are blocked so that setCurrentCell does not choose the row through
        // currentCellChanged; choisit_ligne then chooses it once.
        const QSignalBlocker silence(DBGrid1);
        DBGrid1->setCurrentCell(ligne, 0);
        choisit_ligne(DBGrid1, ligne);
    }
    sans_bouton_par_defaut();
    Appliquer_echelle();
    const double ex = reglages().EchelleX == 0 ? 1.0 : reglages().EchelleX;
    for (QTableWidget* grille : {DBGrid1, DBGrid4, DBGrid3}) {
        grille->setColumnWidth(0, twips_en_pixels(600 * ex, par_pixel()));
        grille->setColumnWidth(1, twips_en_pixels(1500 * ex, par_pixel()));
        // A longer code than the column holds widens it; the names take the
        // rest of the grid rather than be cut at 1500 twips.
        elargit_au_contenu(grille);
    }
    // Grid1's five column widths in twips, scaled by EchelleX.
    largeurs_colonnes(Grid1, {900, 700, 500, 800, 700}, reglages().EchelleX, par_pixel());
    Prepare_barre_titre();
}

void FicheIAWindow::remplit_grille(QTableWidget* grille, const Actions& actions) {
    {
        // Signals are blocked while the rows and current cell change, so no row counts as chosen;
        // the bound boxes are then updated once, after the block ends.
        const QSignalBlocker silence(grille);
        grille->setRowCount(static_cast<int>(actions.size()));
        for (int r = 0; r < grille->rowCount(); ++r) {
            grille->setItem(r, 0,
                            new QTableWidgetItem(QString::fromStdString(actions[static_cast<std::size_t>(r)].first)));
            grille->setItem(r, 1,
                            new QTableWidgetItem(QString::fromStdString(actions[static_cast<std::size_t>(r)].second)));
        }
        // Like a refreshed data source, the grid stands on its first row;
        // standing there is not a choice of that stock.
        grille->setCurrentCell(grille->rowCount() > 0 ? 0 : -1, grille->rowCount() > 0 ? 0 : -1);
        elargit_au_contenu(grille);
    }
    suit_ligne_courante(grille);
}

// Any grid other than DBGrid1 and DBGrid4 maps to the DBGrid3 boxes.
std::pair<QLineEdit*, QLineEdit*> FicheIAWindow::boites_liees(const QTableWidget* grille) const {
    if (grille == DBGrid1) return {txtCodeSico2, txtNomAction2};
    if (grille == DBGrid4) return {txtCodeSico3, txtNomAction3};
    return {txtCodeSico4, txtNomAction4};
}

// Copies the current row's code and name into the grid's hidden boxes, or blanks when no row is
// current. For DBGrid1, the code also goes to the model's txtCodeSicovamGraph.
void FicheIAWindow::suit_ligne_courante(QTableWidget* grille) {
    const int ligne = grille->currentRow();
    const auto texte = [&](int colonne) {
        const QTableWidgetItem* item = ligne >= 0 ? grille->item(ligne, colonne) : nullptr;
        return item != nullptr ? item->text() : QString();
    };
    const auto [code, nom] = boites_liees(grille);
    code->setText(texte(0));
    nom->setText(texte(1));
    if (grille == DBGrid1) modele_->txtCodeSicovamGraph.set_texte(code->text().toStdString());
}

// Only the Sélection (1) and Secteur (2) pages get a skin here; the Marché page gets its skin in
// Form_Load.
void FicheIAWindow::montre_panneau_choix(int index) {
    PanneauPeau* panneau = index == 1 ? Panneau2 : index == 2 ? Panneau3 : nullptr;
    if (panneau == nullptr) return;
    panneau->set_peau(charge_image(chemin_application(reglages().dossier_application, "\\inters\\pan1.cd")));
}

void FicheIAWindow::txtMarche_DropDown() {
    std::vector<std::string> noms;
    // A failed read yields no names, and remplit_combo then keeps the old list.
    if (auto marches = quotes::lit_marches(reglages().dossier_application))
        for (const auto& m : *marches) noms.push_back(m.Nom);
    remplit_combo(txtMarche, noms);
}

void FicheIAWindow::txtMarche_Click() {
    const auto& dossier = reglages().dossier_application;
    // An unknown market, or one without a code, leaves code empty.
    std::string code;
    if (auto trouve = quotes::lit_code_marche(dossier, txtMarche->currentText().toStdString()); trouve && *trouve)
        code = **trouve;
    // With no stock at all in the full list, DBGrid1 is left as it is; a failed read of the
    // market's stocks keeps it too.
    if (toutes_les_actions(dossier).empty()) return;
    if (auto actions = quotes::lit_actions_du_marche(dossier, code)) remplit_grille(DBGrid1, en_actions(*actions));
}

void FicheIAWindow::txtNomSelection_DropDown() {
    if (auto selections = quotes::lit_selections(reglages().dossier_application))
        remplit_combo(txtNomSelection, *selections);
}

void FicheIAWindow::txtNomSelection_Click() {
    const auto& dossier = reglages().dossier_application;
    auto toutes = quotes::lit_actions_selectionnees(dossier);
    // Nothing happens while no stock is selected anywhere; a failed read of the chosen selection
    // also keeps DBGrid4.
    if (!toutes || toutes->empty()) return;
    if (auto actions = quotes::lit_actions_de_la_selection(dossier, txtNomSelection->currentText().toStdString()))
        remplit_grille(DBGrid4, en_actions(*actions));
}

void FicheIAWindow::txtSecteur_DropDown() {
    if (auto secteurs = quotes::lit_secteurs(reglages().dossier_application)) remplit_combo(txtSecteur, *secteurs);
}

void FicheIAWindow::txtSecteur_Click() {
    const auto& dossier = reglages().dossier_application;
    auto secteurs = quotes::lit_secteurs(dossier);
    // Nothing happens while there is no sector; a failed read of the sector's stocks keeps
    // DBGrid3.
    if (!secteurs || secteurs->empty()) return;
    if (auto actions = quotes::lit_actions_du_secteur(dossier, txtSecteur->currentText().toStdString()))
        remplit_grille(DBGrid3, en_actions(*actions));
}

// Only empties the combo's items; DBGrid4 keeps its rows.
void FicheIAWindow::Petitselect_Click() { txtNomSelection->clear(); }

// Refills DBGrid4 with every selected stock, whatever the combo shows; an empty or failed read
// keeps the grid.
void FicheIAWindow::Command9_Click() {
    auto toutes = quotes::lit_actions_selectionnees(reglages().dossier_application);
    if (toutes && !toutes->empty()) remplit_grille(DBGrid4, en_actions(*toutes));
}

void FicheIAWindow::choisit_ligne(QTableWidget* grille, int ligne) {
    // Rows out of range, or without a code cell, are ignored; a missing name cell gives an empty
    // name.
    if (ligne < 0 || ligne >= grille->rowCount() || grille->item(ligne, 0) == nullptr) return;
    const std::string code = grille->item(ligne, 0)->text().toStdString();
    const std::string nom = grille->item(ligne, 1) != nullptr ? grille->item(ligne, 1)->text().toStdString() : "";
    // The model may refuse the choice, and then the grid's highlight and bound boxes are left as
    // they were.
    if (!forecast::choisit_action(*modele_, code, nom, grille == DBGrid1)) return;
    // The grid stands on the chosen row and its bound boxes hold it.
    if (grille->currentRow() != ligne) {
        // Blocked so that moving the current cell does not call choisit_ligne again through
        // currentCellChanged.
        const QSignalBlocker silence(grille);
        grille->setCurrentCell(ligne, 0);
    }
    suit_ligne_courante(grille);
    graphique->actualise_titre();
}

void FicheIAWindow::choisit_date(DateBox* boite) {
    // A popup calendar under the box; a click outside closes it as rejected and leaves the date
    // unchanged.
    QDialog calendrier(this, Qt::Popup);
    auto* choix = new QCalendarWidget(&calendrier);
    choix->setGridVisible(true);
    choix->setLocale(QLocale(QLocale::French, QLocale::France));
    // The calendar opens on the box's date only when that text parses as dd/MM/yyyy; a date with
    // blanks leaves the calendar's own default.
    const QDate actuelle = QDate::fromString(QString::fromStdString(boite->texte()), QStringLiteral("dd/MM/yyyy"));
    if (actuelle.isValid()) choix->setSelectedDate(actuelle);
    auto* disposition = new QVBoxLayout(&calendrier);
    disposition->setContentsMargins(1, 1, 1, 1);
    disposition->addWidget(choix);
    connect(choix, &QCalendarWidget::activated, &calendrier, &QDialog::accept);
    connect(choix, &QCalendarWidget::clicked, &calendrier, &QDialog::accept);
    calendrier.move(boite->mapToGlobal(QPoint(0, boite->height())));
    if (calendrier.exec() != QDialog::Accepted) return;
    // The picked date is written to the model's control, not to the box.
    const std::string date = choix->selectedDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    (boite == txtdate1 ? modele_->txtdate1 : modele_->txtDate2).set_texte(date);
}

// Runs after a date box loses focus. A bad date, or an end before the start, shows a message,
// empties both the control and the box, and puts the focus back on that box.
void FicheIAWindow::date_perdue(DateBox* boite) {
    const bool debut = boite == txtdate1;
    forecast::Controle& controle = debut ? modele_->txtdate1 : modele_->txtDate2;
    // Both dates are checked together; debut tells which box was left.
    switch (verifie_date_periode(txtdate1->texte(), txtDate2->texte(), debut)) {
        case VerdictDate::Acceptee: return;
        case VerdictDate::FinAvantDebut:
            messages_.affiche_message("Attention date de fin ", "inférieur à date de début");
            break;
        case VerdictDate::Invalide: messages_.affiche_message("La date n'est pas correct", ""); break;
    }
    modele_->vide_boite_date(controle);
    boite->vider();
    // The model and the widget are both told, so the model's focus field agrees with the real
    // focus.
    modele_->donne_focus(debut ? ControleFiche::txtdate1 : ControleFiche::txtDate2);
    boite->setFocus();
}

bool FicheIAWindow::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving for another program is no leave of the box: no window of
        // this program takes the focus, so nothing is checked.
        const bool vers_autre_programme = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
                                          QApplication::activeWindow() == nullptr;
        // A FocusOut for ActiveWindowFocusReason with no active window means the user switched to
        // another program.
        if ((objet == txtdate1 || objet == txtDate2) && !vers_autre_programme) {
            // The message window takes the focus too: check once per leave.
            auto* boite = static_cast<DateBox*>(objet);
            // The property guards against re-entry: the message shown by date_perdue takes the
            // focus and raises a second FocusOut on the same box.
            if (!boite->property("verification").toBool()) {
                boite->setProperty("verification", true);
                date_perdue(boite);
                boite->setProperty("verification", false);
            }
        } else if (objet == txtNbrNeuronesEntree) {
            modele_->txtNbrNeuronesEntree_LostFocus();
        }
    }
    return VelmoraWindow::eventFilter(objet, event);
}

bool FicheIAWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        // Only a window of this program (message, question, calendar,
        // another form) may have changed the stock's files; a switch to
        // another program leaves the active window empty.
        QWidget* suivante = QApplication::activeWindow();
        // Stays true until the next activation, so a visit to any other window of this program
        // makes the next WindowActivate reload.
        retour_de_fenetre_ = retour_de_fenetre_ || (suivante != nullptr && suivante != this);
    } else if (event->type() == QEvent::WindowActivate) {
        // First show, or back from one of the program's windows: the chosen
        // stock's stored settings. Back from another program, the screen
        // keeps what the last run showed. A run in progress sets the state
        // itself when it ends.
        const bool recharge = !deja_active_ || retour_de_fenetre_;
        // For example, at first show deja_active_ is false, so it reloads; after a switch to
        // another program and back, both flags are false and nothing reloads.
        deja_active_ = true;
        retour_de_fenetre_ = false;
        if (recharge && !modele_->bPrevisionEnCours() && !modele_->bCalculEnCours())
            forecast::affiche_parametre(*modele_);
    }
    return VelmoraWindow::event(event);
}

void FicheIAWindow::closeEvent(QCloseEvent* event) {
    // A reliability test runs inside this window's event loop: stop it first.
    if (Fiabilite->modele().en_cours()) {
        // Asks the test to stop and refuses this close; the window stays open until it is closed
        // again.
        Fiabilite->modele().arrete();
        event->ignore();
        return;
    }
    // During a run the window stays open and the run is told to stop.
    if (!modele_->Form_Unload()) {
        event->ignore();
        return;
    }
    VelmoraWindow::closeEvent(event);
}

}  // namespace kestrane::app
