/*
 * Builds the installation window and keeps the model as the only holder of state. Every action
 * runs through commande: lit copies the combo texts and the list's row into the model, the model's
 * handler runs, then montre rebuilds every widget from the model. While montre runs, mise_a_jour_
 * is set, so signals raised by the refill start no new command. Form_Load must follow
 * construction: it loads the skins and the model's data, fills the widgets, and sets the scale and
 * column widths. Progress and the busy pointer reach the model through the gauge and pointer
 * objects it is given.
 */
#include "app/installation_window.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>

#include "app/drop_down_view.h"
#include "app/app_path.h"
#include "app/fiche_import_csv_window.h"
#include "app/picture_loader.h"
#include "app/window_parts.h"

namespace kestrane::app {

namespace {

// The size is passed explicitly, so the view needs no terminating zero; bytes are read as UTF-8.
QString q(std::string_view texte) { return QString::fromUtf8(texte.data(), static_cast<int>(texte.size())); }

// Code in column 0, name in column 1; one whole row is selected at a time, cells cannot be edited,
// and rows are 20 pixels high.
QTableWidget* grille_actions(QWidget* parent, const char* nom) {
    auto* grille = new QTableWidget(0, 2, parent);
    grille->setObjectName(QString::fromLatin1(nom));
    grille->setHorizontalHeaderLabels({QStringLiteral("CodeSicoVam"), QStringLiteral("NomAction")});
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->verticalHeader()->hide();
    grille->horizontalHeader()->setStretchLastSection(true);
    grille->verticalHeader()->setDefaultSectionSize(20);
    return grille;
}

void remplit_grille(QTableWidget* grille, const std::vector<setup::LigneAction>& actions) {
    // Signals are blocked while the grid is rebuilt, so no handler sees a half-filled grid; an
    // empty vector leaves no rows.
    const QSignalBlocker silence(grille);
    grille->setRowCount(static_cast<int>(actions.size()));
    for (int r = 0; r < grille->rowCount(); ++r) {
        const auto& action = actions[static_cast<std::size_t>(r)];
        grille->setItem(r, 0, new QTableWidgetItem(q(action.CodeSicoVam)));
        grille->setItem(r, 1, new QTableWidgetItem(q(action.NomAction)));
    }
}

QLabel* etiquette(QWidget* parent, const QString& texte, bool gras) {
    auto* label = new QLabel(texte, parent);
    QFont police = label->font();
    police.setBold(gras);
    label->setFont(police);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// A negative maximum becomes 0; with the minimum 0 this makes QProgressBar show its busy
// indicator.
void QtProgressGauge::set_maximum(int maximum) { barre_->setMaximum(std::max(maximum, 0)); }

void QtProgressGauge::set_value(int valeur) {
    barre_->setValue(valeur);
    // repaint draws at once instead of scheduling an update, so the bar moves even while the
    // caller keeps the event loop busy.
    barre_->repaint();
}

void QtPointeurSouris::occupe(bool oui) {
    // Qt's override cursors stack, so the flag makes each call change the cursor only when the
    // state changes and keeps sets and restores paired.
    if (oui == occupe_) return;
    occupe_ = oui;
    if (oui) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// A pointer still busy at destruction is restored.
QtPointeurSouris::~QtPointeurSouris() { occupe(false); }

InstallationWindow::InstallationWindow(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent)
    : VelmoraWindow(reglages, parent, Qt::Window),
      modele_(reglages.dossier_application, messages),
      messages_(messages) {
    setObjectName(QStringLiteral("Installation"));
    setWindowTitle(QStringLiteral("Velmora"));
    Prepare_fenetre();

    // Each button's object name is its member name.
    auto bouton = [this](QWidget* parent, const QString& texte, const char* nom) {
        auto* b = new QPushButton(texte, parent);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };

    // The stock pickers on the left, two tabs over one place.
    placer(etiquette(this, QStringLiteral("Installation des cotations"), true), 300, 420, 4300, 300);
    // Each tab is a caption over its picture; the chosen one is drawn flat.
    onglet1 = new PanneauPeau(this);
    onglet1->setObjectName(QStringLiteral("onglet1"));
    onglet2 = new PanneauPeau(this);
    onglet2->setObjectName(QStringLiteral("onglet2"));
    placer(onglet1, 300, 780, 1500, 350);
    placer(onglet2, 1850, 780, 1500, 350);
    Labelonglet1 = bouton(onglet1, QStringLiteral("Marché"), "Labelonglet1");
    labelonglet2 = bouton(onglet2, QStringLiteral("Sélection"), "labelonglet2");
    // The tabs are checkable but not auto-exclusive: montre_onglet sets both check states itself,
    // and the checked one is drawn without a border and in bold.
    for (QPushButton* onglet : {Labelonglet1, labelonglet2}) {
        onglet->setCheckable(true);
        onglet->setAutoExclusive(false);
        onglet->setFlat(true);
        onglet->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: 1px solid rgb(120, 134, 180); "
                           "border-radius: 3px; } QPushButton:checked { border: none; font-weight: bold; }"));
        placer(onglet, 0, 0, 1500, 350);
    }
    // Both panels share one rectangle; montre_onglet shows one at a time.
    auto panneau = [this](const char* nom) {
        auto* p = new PanneauPeau(this);
        p->setObjectName(QString::fromLatin1(nom));
        placer(p, 300, 1180, 4300, 3620);
        return p;
    };
    Panneau1 = panneau("Panneau1");
    Panneau2 = panneau("Panneau2");
    txtMarche = new RefillingComboBox(Panneau1);
    txtMarche->setObjectName(QStringLiteral("txtMarche"));
    placer(txtMarche, 120, 120, 2500, 330, true);
    BtajoutMarche = bouton(Panneau1, QStringLiteral("Ajoute le marché"), "BtajoutMarche");
    placer(BtajoutMarche, 2700, 110, 1480, 350);
    DBGrid1 = grille_actions(Panneau1, "DBGrid1");
    placer(DBGrid1, 120, 560, 4060, 2940);
    txtNomSelection = new RefillingComboBox(Panneau2);
    txtNomSelection->setObjectName(QStringLiteral("txtNomSelection"));
    placer(txtNomSelection, 120, 120, 1900, 330, true);
    Command9 = bouton(Panneau2, QStringLiteral("Tous"), "Command9");
    placer(Command9, 2080, 110, 650, 350);
    Petitselect = bouton(Panneau2, QStringLiteral("- - -"), "Petitselect");
    placer(Petitselect, 2760, 110, 450, 350);
    Command1 = bouton(Panneau2, QStringLiteral("Ajoute la sélection"), "Command1");
    // 3560 − 350 − 60 = 3150, so the button ends at 3500, 120 above the panel's 3620 bottom, and
    // the shortened grid (560 + 2520 = 3080) stops 70 above it.
    placer(Command1, 2760, 3560 - 350 - 60, 1420, 350);
    DBGrid4 = grille_actions(Panneau2, "DBGrid4");
    placer(DBGrid4, 120, 560, 4060, 2940 - 420);

    // The install list and the quote installations on the right.
    placer(etiquette(this, QStringLiteral("Actions à installer"), true), 4800, 420, 3000, 300);
    ListeDesInstall = new QListWidget(this);
    ListeDesInstall->setObjectName(QStringLiteral("ListeDesInstall"));
    placer(ListeDesInstall, 4800, 780, 3000, 2550);
    btsupprime = bouton(this, QStringLiteral("Supprime"), "btsupprime");
    placer(btsupprime, 7900, 780, 1400, 350);
    btsupprimetout = bouton(this, QStringLiteral("Supprime tout"), "btsupprimetout");
    placer(btsupprimetout, 7900, 1200, 1400, 350);
    Bouton_quitter = bouton_retour_accueil(*this);
    placer(Bouton_quitter, 8850, 2880, 450, 450);
    placer(etiquette(this, QStringLiteral("Les cotations"), true), 4800, 3480, 3000, 300);
    BtInstall = bouton(this, QStringLiteral("Installation de la liste"), "BtInstall");
    placer(BtInstall, 4800, 3830, 2150, 400);
    BtInstall2 = bouton(this, QStringLiteral("Installation complète (450 Mo)"), "BtInstall2");
    placer(BtInstall2, 7050, 3830, 2250, 400);
    CommandCsv = bouton(this, QStringLiteral("Importer un fichier CSV"), "CommandCsv");
    placer(CommandCsv, 4800, 4350, 2150, 400);
    Command8 = bouton(this, QStringLiteral("Importation fichier ONLINE"), "Command8");
    placer(Command8, 7050, 4350, 2250, 400);

    // The source root: a folder whose tree mirrors the application folder's.
    placer(etiquette(this, QStringLiteral("Lecteur d'installation"), true), 300, 5000, 2000, 300);
    txtCheminOrigine = new QLineEdit(this);
    txtCheminOrigine->setObjectName(QStringLiteral("txtCheminOrigine"));
    txtCheminOrigine->setReadOnly(true);
    txtCheminOrigine->setPlaceholderText(QStringLiteral("Aucun dossier choisi"));
    placer(txtCheminOrigine, 2300, 4970, 5200, 330);
    Drive2 = bouton(this, QStringLiteral("Choisir…"), "Drive2");
    placer(Drive2, 7600, 4960, 1700, 350);

    // The four folder installations.
    const std::pair<QString, QPushButton**> dossiers[] = {{QStringLiteral("Fonds d'écran pour graphiques"), &Command4},
                                                          {QStringLiteral("L'aide électronique"), &Command3},
                                                          {QStringLiteral("Les logos des sociétés"), &Command2},
                                                          {QStringLiteral("Les interfaces"), &btInterface}};
    const char* noms[] = {"Command4", "Command3", "Command2", "btInterface"};
    for (int i = 0; i < 4; ++i) {
        // Columns at 300, 2580, 4860 and 7140, each 2150 wide with 130 between; the last ends at
        // 9290, inside the gauge's 9300.
        const double gauche = 300 + 2280 * i;
        placer(etiquette(this, dossiers[i].first, true), gauche, 5420, 2150, 420);
        *dossiers[i].second = bouton(this, QStringLiteral("Installation complète"), noms[i]);
        placer(*dossiers[i].second, gauche, 5870, 2150, 380);
    }

    // The archive conversions, shown in distribution mode.
    Command5 = bouton(this, QStringLiteral("---> arch"), "Command5");
    Command6 = bouton(this, QStringLiteral("arch ---> txt"), "Command6");
    Command7 = bouton(this, QStringLiteral("arch ---> nro"), "Command7");
    placer(Command5, 300, 6380, 1500, 350);
    placer(Command6, 1900, 6380, 1500, 350);
    placer(Command7, 3500, 6380, 1500, 350);
    // Hidden from the start; montre shows them when the model says distribution mode is on.
    for (QPushButton* b : {Command5, Command6, Command7}) b->hide();

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(false);
    // setRange(0, 0) then setMaximum(1) leaves a range of 0..1 with value 0, an empty bar instead
    // of the busy indicator.
    Gauge1->setRange(0, 0);
    Gauge1->setMaximum(1);
    Gauge1->setValue(0);
    placer(Gauge1, 300, 6830, 9000, 200);
    // The window owns the gauge adapter and the pointer; the model only receives their addresses.
    jauge_ = std::make_unique<QtProgressGauge>(Gauge1);
    modele_.set_jauge(jauge_.get());
    modele_.set_pointeur(&pointeur_);
    // A run that replaces the list shows it before its question.
    modele_.set_liste_changee([this] {
        montre_liste_installation();
        ListeDesInstall->repaint();
    });

    // Tab clicks skip commande: they switch panels without touching the model.
    connect(Labelonglet1, &QPushButton::clicked, this, [this] { montre_onglet(true); });
    connect(labelonglet2, &QPushButton::clicked, this, [this] { montre_onglet(false); });
    // aboutToDropDown lets the model refill the list just before it opens; activated follows a
    // choice by the user.
    connect(txtMarche, &RefillingComboBox::aboutToDropDown, this,
            [this] { commande([this] { modele_.txtMarche_DropDown(); }); });
    connect(txtMarche, &QComboBox::activated, this, [this] { commande([this] { modele_.txtMarche_Click(); }); });
    connect(txtNomSelection, &RefillingComboBox::aboutToDropDown, this,
            [this] { commande([this] { modele_.txtNomSelection_DropDown(); }); });
    connect(txtNomSelection, &QComboBox::activated, this,
            [this] { commande([this] { modele_.txtNomSelection_Click(); }); });
    // The clicked row goes to the model; the column is ignored.
    connect(DBGrid1, &QTableWidget::cellClicked, this,
            [this](int ligne, int) { commande([this, ligne] { modele_.DBGrid1_choisit(ligne); }); });
    connect(Command9, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command9_Click(); }); });
    connect(Petitselect, &QPushButton::clicked, this, [this] { commande([this] { modele_.Petitselect_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command1_Click(); }); });
    connect(BtajoutMarche, &QPushButton::clicked, this,
            [this] { commande([this] { modele_.BtajoutMarche_Click(); }); });
    connect(btsupprime, &QPushButton::clicked, this, [this] { commande([this] { modele_.btsupprime_Click(); }); });
    connect(btsupprimetout, &QPushButton::clicked, this,
            [this] { commande([this] { modele_.btsupprimetout_Click(); }); });
    connect(BtInstall, &QPushButton::clicked, this, [this] { commande([this] { modele_.BtInstall_Click(); }); });
    connect(BtInstall2, &QPushButton::clicked, this, [this] { commande([this] { modele_.BtInstall2_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command4_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command3_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command2_Click(); }); });
    connect(btInterface, &QPushButton::clicked, this, [this] { commande([this] { modele_.btInterface_Click(); }); });
    connect(Command8, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command8_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command5_Click(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command6_Click(); }); });
    connect(Command7, &QPushButton::clicked, this, [this] { commande([this] { modele_.Command7_Click(); }); });
    // These two open a dialog first and call commande themselves afterwards.
    connect(CommandCsv, &QPushButton::clicked, this, &InstallationWindow::CommandCsv_Click);
    connect(Drive2, &QPushButton::clicked, this, &InstallationWindow::choisit_dossier);
    connect(Bouton_quitter, &ImageButton::clicked, this, &QWidget::close);
}

// Both tabs share one skin; Panneau2 gets its skin when the selection tab is shown.
void InstallationWindow::Form_Load() {
    const QImage onglet = charge_image(chemin_application(reglages().dossier_application, "\\inters\\onglet.cd"));
    onglet1->set_peau(onglet);
    onglet2->set_peau(onglet);
    Panneau1->set_peau(charge_image(chemin_application(reglages().dossier_application, "\\inters\\pan1.cd")));
    // The model loads before montre so the widgets are filled from its data.
    modele_.Form_Load();
    montre();
    montre_onglet(true);
    sans_bouton_par_defaut();
    Couleurs_grilles(4);
    Appliquer_echelle();
    for (QTableWidget* grille : {DBGrid1, DBGrid4})
        largeurs_colonnes(grille, {600, 1500}, reglages().EchelleX, par_pixel());
    Prepare_barre_titre();
}

void InstallationWindow::montre_onglet(bool marche) {
    Labelonglet1->setChecked(marche);
    labelonglet2->setChecked(!marche);
    // The selection panel's skin is read again each time that tab is shown.
    if (!marche)
        Panneau2->set_peau(charge_image(chemin_application(reglages().dossier_application, "\\inters\\pan1.cd")));
    Panneau1->setVisible(marche);
    Panneau2->setVisible(!marche);
}

void InstallationWindow::choisit_dossier() {
    const QString dossier =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Lecteur d'installation"), txtCheminOrigine->text());
    // A cancelled dialog returns an empty string and changes nothing.
    if (!dossier.isEmpty()) choisit_origine(dossier.toStdString());
}

void InstallationWindow::choisit_origine(const std::filesystem::path& racine) {
    // The path is captured by value, so the command owns its own copy.
    commande([this, racine] { modele_.choisit_origine(racine); });
}

template <class Commande>
void InstallationWindow::commande(Commande&& action) {
    // Order matters: without lit the handler would act on stale combo texts and row, and without
    // montre the widgets would not show what it changed.
    if (mise_a_jour_) return;
    lit();
    action();
    montre();
}

void InstallationWindow::lit() {
    modele_.txtMarche.texte = txtMarche->currentText().toStdString();
    modele_.txtNomSelection.texte = txtNomSelection->currentText().toStdString();
    // currentRow is −1 when no entry is selected.
    modele_.ListeDesInstall_index = ListeDesInstall->currentRow();
}

void InstallationWindow::montre() {
    // Set for the whole refresh, so commande and CommandCsv_Click ignore any signal the refill
    // raises.
    mise_a_jour_ = true;
    montre_liste(txtMarche, modele_.txtMarche);
    montre_liste(txtNomSelection, modele_.txtNomSelection);
    remplit_grille(DBGrid1, modele_.DBGrid1);
    remplit_grille(DBGrid4, modele_.DBGrid4);
    montre_liste_installation();
    txtCheminOrigine->setText(QString::fromStdString(modele_.txtCheminOrigine.string()));
    for (QPushButton* b : {Command5, Command6, Command7}) b->setVisible(modele_.boutons_diffusion_visibles);
    mise_a_jour_ = false;
}

void InstallationWindow::montre_liste_installation() {
    const QSignalBlocker silence(ListeDesInstall);
    ListeDesInstall->clear();
    for (const auto& entree : modele_.ListeDesInstall) ListeDesInstall->addItem(q(entree));
    // An index of −1 leaves no entry selected.
    ListeDesInstall->setCurrentRow(modele_.ListeDesInstall_index);
}

void InstallationWindow::CommandCsv_Click() {
    if (mise_a_jour_) return;
    // ouverture_csv_, when set, replaces the modal import dialog.
    if (ouverture_csv_) {
        ouverture_csv_(*this);
    } else {
        FicheImportCsvWindow fiche(reglages(), messages_, this);
        fiche.Form_Load();
        fiche.exec();
    }
    // After the import the market names are read again; the market chosen before, taken after lit,
    // stays chosen if it is still listed, and the click then reloads its grid.
    commande([this] {
        const std::string marche = modele_.txtMarche.texte;
        modele_.txtMarche_DropDown();
        const auto& marches = modele_.txtMarche.elements;
        if (std::find(marches.begin(), marches.end(), marche) != marches.end()) modele_.txtMarche.texte = marche;
        modele_.txtMarche_Click();
    });
}

void InstallationWindow::closeEvent(QCloseEvent* event) {
    // fermee is sent after the base handler, whether or not that handler accepted the event.
    VelmoraWindow::closeEvent(event);
    emit fermee();
}

}  // namespace kestrane::app
