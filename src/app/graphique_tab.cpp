/*
 * Draws the chart tab of the forecasting window: a title panel, a grid of picture areas (the main
 * chart and its scale, the second graph and its scale, the date axis) and four rows of settings. A
 * drawing collects the stock code, dates and forecast range from the Fiche_IA model and passes
 * them, with the settings, to charts::Calcul_Click. The frame kept in cadre_ and the result kept
 * in resultat_ are what later redraws, cursor read-outs and picture saving reuse; with no frame,
 * these do nothing or say that nothing is drawn. The settings boxes write straight into reglages_
 * through pointers held in boites_, and mise_a_jour_ stops the tab's own writes to widgets from
 * being taken as user edits. Resizes and the opening of the tab schedule their drawing through
 * queued calls, so that the areas have their final size first.
 */
#include "app/graphique_tab.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/image_canvas.h"
#include "charts/chart_colours.h"
#include "charts/chart_picture.h"
#include "charts/cursor_readout.h"
#include "drawing/chart_file.h"
#include "forecast/range_file.h"
#include "quotes/readers.h"
#include "base/number_text.h"

namespace kestrane::app {

namespace {

// Turns a colour into the rgb() form a Qt style sheet accepts.
QString rgb(base::Colour c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

// Captions are right-aligned so they sit against the box that follows them.
QLabel* libelle(const QString& texte, QWidget* parent) {
    auto* l = new QLabel(texte, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A small value box of the title panel.
QLabel* petite_boite(const char* nom, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(60);
    return l;
}

// Takes any range of string-like items with data and size, read as UTF-8. The item index is used
// as the enum value in montre_reglages and liste_choisie, so the items must be in enum order.
QComboBox* liste(const char* nom, const auto& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    for (const auto& item : items) c->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    return c;
}

// Settings are shown as base::texte_nombre writes them, so reglage_saisi can compare the box's
// text with this form to see whether anything changed.
QString texte_reglage(double valeur) { return QString::fromStdString(base::texte_nombre(valeur)); }

// The chart drawn when the tab opens runs the checks of "Affichage" without a
// word: a period being typed is no reason to interrupt the user.
class MessagesMuets : public ui::MessageService {
public:
    void affiche_message(const std::string&, const std::string&) override {}
    // Every confirmation is answered no, so a silent drawing never goes ahead on a question it did
    // not show.
    bool demande_confirmation(const std::string&, const std::string&) override { return false; }
    void affiche_boite_message(const std::string&, const std::string&, ui::IconeBoite) override {}
};

// A saved picture is never smaller than this, so that its texts keep room.
constexpr int kLargeurImageMin = 1000;
constexpr int kHauteurImageMin = 640;

}  // namespace

// The day and indicator series are created empty, then handed to each drawing and to the cursor
// read-out.
GraphiqueTab::GraphiqueTab(forecast::Fiche_IA& fiche, ui::MessageService& messages, QWidget* parent)
    : QWidget(parent),
      fiche_(fiche),
      messages_(messages),
      jours_(std::make_unique<charts::DaySeries>()),
      indicateurs_(std::make_unique<charts::IndicatorSeries>()) {
    setObjectName(QStringLiteral("GraphiqueTab"));
    // The display record's colours; the chart's own when the record cannot be read.
    if (auto lu = quotes::lit_parametres_affichage(fiche_.contexte().dossier_application); lu && lu.valeur()) {
        couleurs_ = quotes::affichage_de(*lu.valeur());
    }

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(6, 6, 6, 6);
    principal->setSpacing(4);

    // Title panel: stock name, "+ haut", "+ bas", date under the cursor.
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* titre = new QHBoxLayout(Picture2);
    titre->setContentsMargins(8, 3, 8, 3);
    txtNomAction = new QLabel(Picture2);
    txtNomAction->setObjectName(QStringLiteral("txtNomAction"));
    QFont grasse = txtNomAction->font();
    grasse.setBold(true);
    txtNomAction->setFont(grasse);
    txtleplushaut = petite_boite("txtleplushaut", Picture2);
    txtleplusbas = petite_boite("txtleplusbas", Picture2);
    Affichage_Date_du_jour = petite_boite("Affichage_Date_du_jour", Picture2);
    Affichage_Date_du_jour->setMinimumWidth(80);
    txtNbreCour = new QLabel(QStringLiteral("0"), Picture2);
    txtNbreCour->setObjectName(QStringLiteral("txtNbreCour"));
    // Room for five digits keeps the title row from shifting when the day count grows.
    txtNbreCour->setMinimumWidth(txtNbreCour->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    // Two lines, so that every caption fits the smallest window: the stock
    // and the date under the cursor, then the period's figures.
    auto* lignes_titre = new QVBoxLayout;
    lignes_titre->setSpacing(2);
    auto* haut_titre = new QHBoxLayout;
    haut_titre->addWidget(txtNomAction, 1);
    haut_titre->addWidget(Affichage_Date_du_jour);
    auto* bas_titre = new QHBoxLayout;
    bas_titre->addWidget(libelle(QStringLiteral("Nbre de jour sur la période :"), Picture2));
    bas_titre->addWidget(txtNbreCour);
    bas_titre->addStretch(1);
    bas_titre->addWidget(libelle(QStringLiteral("+ haut"), Picture2));
    bas_titre->addWidget(txtleplushaut);
    bas_titre->addSpacing(10);
    bas_titre->addWidget(libelle(QStringLiteral("+ bas"), Picture2));
    bas_titre->addWidget(txtleplusbas);
    lignes_titre->addLayout(haut_titre);
    lignes_titre->addLayout(bas_titre);
    titre->addLayout(lignes_titre);
    principal->addWidget(Picture2);

    // The scale strips beside the chart and the second graph's pane, in the
    // window's proportions (975 to 7095), the time axis under them.
    auto* zones = new QGridLayout;
    // The grid is kept so that montre_volet can later change the stretch of the pane's row.
    zones_ = zones;
    zones->setSpacing(0);
    // A picture box draws with the font its parent has when it is made: the
    // scale's digits are sized to stand close on their label columns.
    QFont police_echelle = font();
    police_echelle.setPixelSize(15);
    // Only echelle1 is made under the 15-pixel font; the tab's font is reset at once, so the other
    // areas and the settings keep the normal font.
    setFont(police_echelle);
    echelle1 = new PictureBox(this);
    setFont(QFont());
    echelle1->setObjectName(QStringLiteral("echelle1"));
    GraphPicture = new PictureBox(this);
    GraphPicture->setObjectName(QStringLiteral("GraphPicture"));
    echelle2 = new PictureBox(this);
    echelle2->setObjectName(QStringLiteral("echelle2"));
    GraphPictureBis1 = new PictureBox(this);
    GraphPictureBis1->setObjectName(QStringLiteral("GraphPictureBis1"));
    AxeDates = new PictureBox(this);
    AxeDates->setObjectName(QStringLiteral("AxeDates"));
    auto* coin = new QWidget(this);
    coin->setObjectName(QStringLiteral("coinDates"));
    coin->setAutoFillBackground(true);
    for (PictureBox* zone : {echelle1, GraphPicture, echelle2, GraphPictureBis1, AxeDates}) {
        zone->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        zone->setMinimumSize(20, 40);
        zone->installEventFilter(this);
    }
    // The second graph's areas and the date axis draw with the tab's normal font, not the scale
    // font given to echelle1.
    for (PictureBox* zone : {echelle2, GraphPictureBis1, AxeDates}) zone->set_font(font());
    GraphPicture->setMinimumHeight(120);
    // The date axis is one text line plus 8 pixels high, and the empty corner beside it matches,
    // so the axis row lines up under both columns.
    const int hauteur_axe = fontMetrics().height() + 8;
    AxeDates->setMinimumHeight(hauteur_axe);
    AxeDates->setMaximumHeight(hauteur_axe);
    coin->setFixedHeight(hauteur_axe);
    for (PictureBox* zone : {GraphPicture, GraphPictureBis1}) {
        zone->setMouseTracking(true);
        zone->setCursor(Qt::CrossCursor);
    }
    zones->addWidget(echelle1, 0, 0);
    zones->addWidget(GraphPicture, 0, 1);
    zones->addWidget(echelle2, 1, 0);
    zones->addWidget(GraphPictureBis1, 1, 1);
    zones->addWidget(coin, 2, 0);
    zones->addWidget(AxeDates, 2, 1);
    // With stretches of 975 and 7095, a grid 1000 pixels wide gives the scale column about 121
    // pixels (975 / 8070 of the width) and the chart about 879.
    zones->setColumnStretch(0, 975);
    zones->setColumnStretch(1, 7095);
    // The main chart gets three times the pane's height; the axis row has a fixed height and takes
    // no stretch.
    zones->setRowStretch(0, 3);
    zones->setRowStretch(1, 1);
    principal->addLayout(zones, 1);
    // The price read-out is a child of the chart itself, so it floats over its top-left corner
    // instead of taking a cell of the grid.
    Calcul_Cours = new QLabel(GraphPicture);
    Calcul_Cours->setObjectName(QStringLiteral("Calcul_Cours"));
    Calcul_Cours->setAlignment(Qt::AlignCenter);
    Calcul_Cours->setGeometry(2, 2, 64, 18);

    // Settings: chart type, grid, scale, second graph, point-and-figure box and reversal.
    auto* reglages = new QGridLayout;
    reglages->setHorizontalSpacing(4);
    reglages->setVerticalSpacing(3);
    txtTypeGraphique = liste("txtTypeGraphique", charts::kItemsTypeGraphique, this);
    txtTypeQuadrillage = liste("txtTypeQuadrillage", charts::kItemsQuadrillage, this);
    txtEchelle = liste("txtEchelle", charts::kItemsEchelle, this);
    txtGraph1 = liste("txtGraph1", charts::kItemsGraphe2, this);
    ValeurGraph2 = petite_boite("ValeurGraph2", this);
    // Wide enough for two signed values such as "-000.0 / -000.0", plus a margin.
    ValeurGraph2->setMinimumWidth(ValeurGraph2->fontMetrics().horizontalAdvance(QStringLiteral("-000.0 / -000.0")) + 8);
    // Each settings box gets exactly one target: the box size reads into a double, the reversal
    // and the periods into integers.
    txtPF = boite_reglage(QStringLiteral("txtPF"), 4, charts::NatureReglage::TailleCase, &reglages_.txtPF, nullptr);
    txtPFretournement = boite_reglage(QStringLiteral("txtPFretournement"), 3, charts::NatureReglage::Retournement,
                                      nullptr, &reglages_.txtPFretournement);
    Calcul = new QPushButton(QStringLiteral("Affichage"), this);
    Calcul->setObjectName(QStringLiteral("Calcul"));
    Enregistrer = new QPushButton(QStringLiteral("Enregistrer l'image..."), this);
    Enregistrer->setObjectName(QStringLiteral("Enregistrer"));

    // Indicator periods, with the indicators' own explanations as tooltips.
    auto& p = reglages_.periodes;
    using N = charts::NatureReglage;
    txtDMI = boite_reglage(QStringLiteral("txtDMI"), 3, N::Periode, nullptr, &p.txtDMI);
    txtCCI = boite_reglage(QStringLiteral("txtCCI"), 3, N::Periode, nullptr, &p.txtCCI);
    txtNrejourRSI = boite_reglage(QStringLiteral("txtNrejourRSI"), 3, N::Periode, nullptr, &p.txtNrejourRSI);
    txtRWilliam = boite_reglage(QStringLiteral("txtRWilliam"), 3, N::Periode, nullptr, &p.txtRWilliam);
    txtStoch1 = boite_reglage(QStringLiteral("txtStoch1"), 3, N::Periode, nullptr, &p.txtStoch1);
    txtStoch2 = boite_reglage(QStringLiteral("txtStoch2"), 3, N::Periode, nullptr, &p.txtStoch2);
    txtMoyMACD1 = boite_reglage(QStringLiteral("txtMoyMACD1"), 3, N::Periode, nullptr, &p.txtMoyMACD1);
    txtMoyMACD2 = boite_reglage(QStringLiteral("txtMoyMACD2"), 3, N::Periode, nullptr, &p.txtMoyMACD2);
    txtMoyMACD3 = boite_reglage(QStringLiteral("txtMoyMACD3"), 3, N::Periode, nullptr, &p.txtMoyMACD3);
    txtmomentum = boite_reglage(QStringLiteral("txtmomentum"), 3, N::Periode, nullptr, &p.txtmomentum);
    txtROC = boite_reglage(QStringLiteral("txtROC"), 3, N::Periode, nullptr, &p.txtROC);
    txtCCI->setToolTip(QStringLiteral("Indicateur surachat/survente si <=-100 alors achat si >=100 alors vente"));
    txtDMI->setToolTip(QStringLiteral("Si DI+ franchit à la hausse DI- alors achat,l'inverse=vente"));
    for (QLineEdit* b : {txtStoch1, txtStoch2}) {
        b->setToolTip(
            QStringLiteral("La Stochastique montre ainsi la position relative du cours situé dans un écart "
                           "historique.si STOCK. <20 alors achat (1) sinon si >80 alors vente (-1): neutre "
                           "(0)"));
    }
    txtRWilliam->setToolTip(
        QStringLiteral("Le %R de Williams est un indicateur qui mesure les niveaux de sur-achat et "
                       "de sur-vente;si R%.>-20 alors vente (-1) sinon si <-80 alors achat (1): "
                       "neutre (0)"));
    for (QLineEdit* b : {txtmomentum, txtROC}) b->setToolTip(QStringLiteral("Surachat>10 Survente<-10"));

    // Three rows that fit the window's panel: chart, second graph and
    // point-and-figure, indicator periods.
    auto groupe = [this](QHBoxLayout* ligne, const QString& nom, std::initializer_list<QWidget*> controles) {
        ligne->addWidget(libelle(nom, this));
        for (QWidget* c : controles) ligne->addWidget(c);
        ligne->addSpacing(6);
    };
    // Four rows: each fits the panel of the smallest window (screen factor 1).
    auto* ligne1 = new QHBoxLayout;
    groupe(ligne1, QStringLiteral("Type :"), {txtTypeGraphique});
    groupe(ligne1, QStringLiteral("Quadrillage :"), {txtTypeQuadrillage});
    groupe(ligne1, QStringLiteral("Echelle :"), {txtEchelle});
    ligne1->addStretch(1);
    auto* ligne2 = new QHBoxLayout;
    groupe(ligne2, QStringLiteral("Graphique 2:"), {txtGraph1, ValeurGraph2});
    groupe(ligne2, QStringLiteral("Points et figures"), {txtPF});
    groupe(ligne2, QStringLiteral("Retournement"), {txtPFretournement});
    ligne2->addStretch(1);
    auto* ligne3 = new QHBoxLayout;
    groupe(ligne3, QStringLiteral("Stoch."), {txtStoch1, txtStoch2});
    groupe(ligne3, QStringLiteral("DMI"), {txtDMI});
    groupe(ligne3, QStringLiteral("CCI"), {txtCCI});
    groupe(ligne3, QStringLiteral("RSI"), {txtNrejourRSI});
    groupe(ligne3, QStringLiteral("%R"), {txtRWilliam});
    ligne3->addStretch(1);
    ligne3->addWidget(Calcul);
    auto* ligne4 = new QHBoxLayout;
    groupe(ligne4, QStringLiteral("MACD"), {txtMoyMACD1, txtMoyMACD2, txtMoyMACD3});
    groupe(ligne4, QStringLiteral("Momentum"), {txtmomentum});
    groupe(ligne4, QStringLiteral("ROC"), {txtROC});
    ligne4->addStretch(1);
    ligne4->addWidget(Enregistrer);
    int rang = 0;
    for (auto* ligne : {ligne1, ligne2, ligne3, ligne4}) {
        ligne->setSpacing(3);
        reglages->addLayout(ligne, rang++, 0);
    }
    principal->addLayout(reglages);

    connect(Calcul, &QPushButton::clicked, this, [this] { Calcul_Click(); });
    connect(Enregistrer, &QPushButton::clicked, this, [this] { Enregistrer_Click(); });
    for (QComboBox* c : {txtTypeGraphique, txtTypeQuadrillage, txtEchelle, txtGraph1}) {
        // setCurrentIndex in montre_reglages also emits this signal; liste_choisie ignores those
        // emissions through mise_a_jour_.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { liste_choisie(); });
    }
    // The combos and boxes show the defaults of reglages_ before the first drawing.
    montre_reglages();
    applique_couleurs();
}

GraphiqueTab::~GraphiqueTab() = default;

QLineEdit* GraphiqueTab::boite_reglage(const QString& nom, int longueur, charts::NatureReglage nature, double* decimal,
                                       int* entier) {
    auto* b = new QLineEdit(this);
    b->setObjectName(nom);
    b->setMaxLength(longueur);
    b->setAlignment(Qt::AlignRight);
    // The width fits the allowed number of digits: three digits with an 8-pixel zero give 3 × 8 +
    // 14 = 38 pixels.
    b->setFixedWidth(longueur * b->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 14);
    boites_.push_back({b, nature, decimal, entier});
    // The lambda captures a copy, because boites_ may reallocate as later boxes are added and a
    // reference into it would not survive; the pointers inside point into reglages_, a member that
    // does not move.
    const BoiteReglage reglage = boites_.back();
    connect(b, &QLineEdit::editingFinished, this, [this, reglage] { reglage_saisi(reglage); });
    return b;
}

// The tab is moved into the panel, which gets a margin-less vertical layout when it has none yet.
void GraphiqueTab::installe_dans(QWidget* panneau) {
    setParent(panneau);
    auto* disposition = panneau->layout();
    if (disposition == nullptr) {
        disposition = new QVBoxLayout(panneau);
        disposition->setContentsMargins(0, 0, 0, 0);
    }
    disposition->addWidget(this);
    show();
}

void GraphiqueTab::applique_couleurs() {
    const auto& c = couleurs_;
    // The title panel takes the border colour and every label inside it the text colour; the value
    // boxes are styled below by object name, so each rule reaches only its own label.
    Picture2->setStyleSheet(QStringLiteral("QFrame#Picture2 { background: %1; } QFrame#Picture2 QLabel { color: %2; }")
                                .arg(rgb(c.Bordures), rgb(c.Colcaractere)));
    const QString boite = QStringLiteral("QLabel#%1 { background: %2; color: %3; border: 1px solid %4; }");
    for (QLabel* l : {txtleplushaut, txtleplusbas, Affichage_Date_du_jour, Calcul_Cours, ValeurGraph2}) {
        l->setStyleSheet(boite.arg(l->objectName(), rgb(c.PetitBordure), rgb(c.Colcaractere), rgb(c.Bordures)));
    }
    // clear repaints each area with its new background at once, ahead of any drawing.
    for (PictureBox* zone : {echelle1, echelle2, AxeDates}) {
        zone->set_background(c.Bordures);
        zone->clear();
    }
    for (PictureBox* zone : {GraphPicture, GraphPictureBis1}) {
        zone->set_background(c.Fond);
        zone->clear();
    }
    // The corner is a plain widget that fills its background, so it takes the colour through its
    // palette rather than a style sheet.
    if (auto* coin = findChild<QWidget*>(QStringLiteral("coinDates"))) {
        QPalette palette = coin->palette();
        palette.setColor(QPalette::Window, drawing::en_qcolor(c.Bordures));
        coin->setPalette(palette);
    }
}

void GraphiqueTab::montre_volet(bool volet) {
    // A change of size draws the chart again at its new height.
    for (QWidget* zone : std::initializer_list<QWidget*>{echelle2, GraphPictureBis1, AxeDates}) zone->setVisible(volet);
    if (auto* coin = findChild<QWidget*>(QStringLiteral("coinDates"))) coin->setVisible(volet);
    // An empty row keeps its stretch: the pane's row gives it up while hidden.
    zones_->setRowStretch(1, volet ? 1 : 0);
}

charts::ChartSurfaces GraphiqueTab::surfaces() {
    // These are the drawing targets in the order charts::ChartSurfaces takes them: the main chart
    // and its scale, then the pane's two areas and the date axis.
    return {*GraphPicture, *echelle1, GraphPictureBis1, echelle2, AxeDates};
}

void GraphiqueTab::actualise_titre() {
    // The model's stock name is used when set; otherwise the name label's text is shown.
    const std::string& nom =
        fiche_.txtNomAction.texte().empty() ? fiche_.lblNomAction.texte() : fiche_.txtNomAction.texte();
    txtNomAction->setText(QString::fromStdString(nom));
}

// Pressing Affichage uses the window's message service and counts as a user request, so the checks
// speak and may empty a rejected date box.
bool GraphiqueTab::Calcul_Click() { return affiche(messages_, false); }

bool GraphiqueTab::affiche(ui::MessageService& messages, bool a_l_ouverture) {
    actualise_titre();
    charts::AffichageEntrees e;
    e.Prevision_de_courbe = fiche_.Prevision_de_courbe();
    e.txtCodeSicovamGraph = fiche_.txtCodeSicovamGraph.texte();
    e.TxtCodeSicovam = fiche_.txtCodeSicovam.texte();
    e.txtdate1 = fiche_.txtdate1.texte();
    e.txtDate2 = fiche_.txtDate2.texte();
    e.txtNbrejourPeriode = fiche_.txtNbrejourPeriode.texte();
    e.fourchette = forecast::fourchette_des_fichiers(fiche_);
    charts::SourceFichiers source(fiche_.contexte().dossier_application, messages);
    charts::AffichageResultat resultat;
    const auto cadre =
        charts::Calcul_Click(e, reglages_, *jours_, *indicateurs_, source, messages, surfaces(), couleurs_, &resultat);
    // a_vider names the date box the checks rejected. Only a drawing asked for by the user empties
    // that box in the model and gives it the focus; at opening, the period being typed stays as it
    // is.
    if (resultat.a_vider != charts::BoiteDate::Aucune && !a_l_ouverture) {
        const bool debut = resultat.a_vider == charts::BoiteDate::txtdate1;
        fiche_.vide_boite_date(debut ? fiche_.txtdate1 : fiche_.txtDate2);
        fiche_.donne_focus(debut ? forecast::ControleFiche::txtdate1 : forecast::ControleFiche::txtDate2);
    }
    // On failure, cadre_ and resultat_ keep the previous chart, so redraws, the cursor and saving
    // go on using it.
    if (!cadre) return false;
    cadre_ = cadre;
    resultat_ = resultat;
    // The type and second graph actually drawn are kept apart from the settings, for the cursor
    // read-out and the saved picture.
    type_dessine_ = reglages_.txtTypeGraphique;
    graphe2_dessine_ = reglages_.txtGraph1;
    montre_volet(charts::a_un_volet(type_dessine_));
    // L, the number of days drawn, goes both to the tab's box and to the model's.
    const QString jours = QString::number(resultat.L);
    txtNbreCour->setText(jours);
    fiche_.txtNbreCour.set_texte(jours.toStdString());
    txtleplushaut->setText(QString::fromStdString(base::texte_nombre(cadre->plus_haut)));
    txtleplusbas->setText(QString::fromStdString(base::texte_nombre(cadre->plus_bas)));
    // The drawing selects the rounded scale, and for point-and-figure the grid.
    montre_reglages();
    return true;
}

void GraphiqueTab::redessine() {
    if (!cadre_) return;
    // A redraw reuses the stored series and the L and R of the last result without reading the
    // files again; with no chart yet, it does nothing.
    cadre_ = charts::Dessine_graphique(surfaces(), *jours_, reglages_, couleurs_, resultat_.L, resultat_.R);
}

void GraphiqueTab::Enregistrer_Click() {
    if (!cadre_) {
        messages_.affiche_message("Aucun graphique", "à enregistrer : appuyez sur Affichage");
        return;
    }
    const QString dossier = QString::fromStdString(fiche_.contexte().dossier_application.string());
    // The proposed name is the stock code with a .png suffix, in the application folder.
    const QString propose =
        dossier + QLatin1Char('/') + QString::fromStdString(fiche_.txtCodeSicovam.texte()) + QStringLiteral(".png");
    const QString png = QStringLiteral("Image PNG (*.png)");
    const QString pdf = QStringLiteral("Document PDF (*.pdf)");
    QString filtre = png;
    QString fichier = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer l'image"), propose,
                                                   png + QStringLiteral(";;") + pdf, &filtre);
    if (fichier.isEmpty()) return;
    // A name typed without a suffix takes the chosen filter's: "cours" with the PDF filter becomes
    // "cours.pdf".
    if (QFileInfo(fichier).suffix().isEmpty())
        fichier += filtre == pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    enregistre_image(fichier);
}

bool GraphiqueTab::enregistre_image(const QString& fichier) {
    if (!cadre_) {
        messages_.affiche_message("Aucun graphique", "à enregistrer : appuyez sur Affichage");
        return false;
    }
    // The format follows the name's suffix; an unrecognised suffix gives PNG.
    const charts::FormatImage format = charts::format_image(fichier.toStdString()).value_or(charts::FormatImage::Png);
    // The picture of what the tab shows, at its size on screen or larger.
    const int largeur = std::max(kLargeurImageMin, echelle1->QWidget::width() + GraphPicture->QWidget::width());
    const int hauteur =
        std::max(kHauteurImageMin, Picture2->height() + GraphPicture->QWidget::height() +
                                       GraphPictureBis1->QWidget::height() + AxeDates->QWidget::height());
    const std::string nom = txtNomAction->text().toStdString();
    const bool volet = charts::a_un_volet(type_dessine_);
    const bool ecrit =
        drawing::enregistre_image_graphique(fichier, format, largeur, hauteur, volet, [&](charts::SurfacesImage s) {
            // The drawing works on a copy, so saving cannot change the settings the tab shows.
            charts::ChartSettings reglages = reglages_;
            charts::DessineImage(s, nom, *jours_, reglages, couleurs_, resultat_.L, resultat_.R);
        });
    if (!ecrit) {
        messages_.affiche_message("Impossible d'enregistrer l'image", QFileInfo(fichier).fileName().toStdString());
        return false;
    }
    return true;
}

void GraphiqueTab::GraphPictureBis1_MouseMove(double x) {
    // Without a chart, the read-out works on an empty frame. Only the pane's x counts here, so y
    // is passed as 0.
    const charts::ChartFrame cadre = cadre_.value_or(charts::ChartFrame{});
    const charts::CursorReadout lecture =
        charts::lecture_curseur(x, 0, cadre, *jours_, type_dessine_, graphe2_dessine_);
    // The date and the second graph's value change only when the read-out gives them, so the last
    // values stay shown otherwise.
    if (lecture.date) Affichage_Date_du_jour->setText(QString::fromStdString(*lecture.date));
    if (lecture.valeur_graphe2) ValeurGraph2->setText(QString::fromStdString(*lecture.valeur_graphe2));
}

void GraphiqueTab::GraphPicture_MouseMove(double x, double y) {
    const charts::ChartFrame cadre = cadre_.value_or(charts::ChartFrame{});
    const charts::CursorReadout lecture =
        charts::lecture_curseur(x, y, cadre, *jours_, type_dessine_, graphe2_dessine_);
    if (lecture.date) Affichage_Date_du_jour->setText(QString::fromStdString(*lecture.date));
    if (lecture.valeur_graphe2) ValeurGraph2->setText(QString::fromStdString(*lecture.valeur_graphe2));
    // Unlike the pane, the main chart always rewrites the price under the cursor.
    Calcul_Cours->setText(QString::fromStdString(lecture.texte_cours));
}

void GraphiqueTab::montre_reglages() {
    // The flag makes liste_choisie and reglage_saisi ignore the signals raised by these writes.
    mise_a_jour_ = true;
    txtTypeGraphique->setCurrentIndex(static_cast<int>(reglages_.txtTypeGraphique));
    txtTypeQuadrillage->setCurrentIndex(static_cast<int>(reglages_.txtTypeQuadrillage));
    txtEchelle->setCurrentIndex(static_cast<int>(reglages_.txtEchelle));
    txtGraph1->setCurrentIndex(static_cast<int>(reglages_.txtGraph1));
    for (const BoiteReglage& r : boites_) {
        r.boite->setText(r.decimal ? texte_reglage(*r.decimal) : QString::number(*r.entier));
    }
    mise_a_jour_ = false;
}

void GraphiqueTab::liste_choisie() {
    if (mise_a_jour_) return;
    // All four combos are read at once, so a change in one also takes the others as they stand.
    reglages_.txtTypeGraphique = static_cast<charts::TypeGraphique>(txtTypeGraphique->currentIndex());
    reglages_.txtTypeQuadrillage = static_cast<charts::TypeQuadrillage>(txtTypeQuadrillage->currentIndex());
    reglages_.txtEchelle = static_cast<charts::Echelle>(txtEchelle->currentIndex());
    reglages_.txtGraph1 = static_cast<charts::Graphe2>(txtGraph1->currentIndex());
    // A chart on display follows its settings, as if "Affichage" were pressed again.
    if (cadre_) Calcul_Click();
}

void GraphiqueTab::reglage_saisi(const BoiteReglage& reglage) {
    if (mise_a_jour_) return;
    // editingFinished fires on Enter and again on the loss of focus, so the same text can arrive
    // twice; text equal to the shown value is ignored.
    const std::string texte = reglage.boite->text().toStdString();
    const QString precedent = reglage.decimal ? texte_reglage(*reglage.decimal) : QString::number(*reglage.entier);
    if (reglage.boite->text() == precedent) return;
    if (const auto refus = charts::verifie_reglage(texte, reglage.nature)) {
        // The previous value stays, in the box too, before the message takes the focus.
        mise_a_jour_ = true;
        reglage.boite->setText(precedent);
        mise_a_jour_ = false;
        messages_.affiche_message(refus->ligne1, refus->ligne2);
        return;
    }
    // Integer settings are rounded, so a value of 2.6 would be kept as 3, and the box is rewritten
    // in the normal form of the stored value.
    const double valeur = charts::valeur_reglage(texte, reglage.nature).value_or(0.0);
    if (reglage.decimal) *reglage.decimal = valeur;
    if (reglage.entier) *reglage.entier = static_cast<int>(std::lround(valeur));
    mise_a_jour_ = true;
    reglage.boite->setText(reglage.decimal ? texte_reglage(*reglage.decimal) : QString::number(*reglage.entier));
    mise_a_jour_ = false;
    // A chart on display is drawn again with the new value; with none, the value waits for
    // Affichage.
    if (cadre_) Calcul_Click();
}

bool GraphiqueTab::position_graphique(QObject* zone, QEvent* event, double& x, double& y) const {
    auto* widget = qobject_cast<QWidget*>(zone);
    if (widget == nullptr || event->type() != QEvent::MouseMove) return false;
    const QPointF position = static_cast<QMouseEvent*>(event)->position();
    const QSize taille = widget->size();
    if (taille.width() <= 0 || taille.height() <= 0) return false;
    // Both coordinates are scaled to 0 to kLargeurGraphique, with y counted upward from the
    // bottom: the middle of a 500 × 200 area reads as half of kLargeurGraphique on each axis.
    x = std::clamp(position.x() * charts::kLargeurGraphique / taille.width(), 0.0, charts::kLargeurGraphique);
    y = std::clamp((taille.height() - position.y()) * charts::kLargeurGraphique / taille.height(), 0.0,
                   charts::kLargeurGraphique);
    return true;
}

bool GraphiqueTab::eventFilter(QObject* objet, QEvent* event) {
    double x = 0;
    double y = 0;
    const bool zone = objet == GraphPicture || objet == echelle1 || objet == GraphPictureBis1 || objet == echelle2 ||
                      objet == AxeDates;
    // Mouse moves on the two charts feed the read-outs, and a resize of any area queues a redraw;
    // every event still goes on to the base filter.
    if (objet == GraphPicture && position_graphique(objet, event, x, y)) {
        GraphPicture_MouseMove(x, y);
    } else if (objet == GraphPictureBis1 && position_graphique(objet, event, x, y)) {
        GraphPictureBis1_MouseMove(x);
    } else if (zone && event->type() == QEvent::Resize) {
        // A new size loses the drawing: draw it again once both areas have their size.
        if (cadre_)
            QMetaObject::invokeMethod(
                this, [this] { redessine(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(objet, event);
}

void GraphiqueTab::showEvent(QShowEvent* event) {
    // The title changes at once; the drawing is queued so that it runs after the layout has given
    // the areas their size.
    actualise_titre();
    QWidget::showEvent(event);
    // The chart of the chosen stock is drawn as the tab opens, once the areas have their size.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The tab may have been hidden again before the queued call runs; the silent drawing
            // is then skipped.
            if (!isVisible()) return;
            MessagesMuets muets;
            affiche(muets, true);
        },
        Qt::QueuedConnection);
}

}  // namespace kestrane::app
