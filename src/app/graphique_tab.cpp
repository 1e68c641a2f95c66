#include "app/graphique_tab.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/image_canvas.h"
#include "charts/chart_colours.h"
#include "charts/cursor_readout.h"
#include "quotes/readers.h"
#include "ui/number_text.h"

namespace kestrane::app {

namespace {

QString rgb(ui::Colour c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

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

QComboBox* liste(const char* nom, const auto& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    for (const auto& item : items) c->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    return c;
}

QString texte_reglage(double valeur) { return QString::fromStdString(ui::texte_nombre(valeur)); }

}  // namespace

GraphiqueTab::GraphiqueTab(forecast::Fiche_IA& fiche, ui::MessageService& messages, QWidget* parent)
    : QWidget(parent),
      fiche_(fiche),
      messages_(messages),
      jours_(std::make_unique<charts::DaySeries>()),
      indicateurs_(std::make_unique<charts::IndicatorSeries>()) {
    setObjectName(QStringLiteral("GraphiqueTab"));
    // The display record's colours; the chart's own when the record cannot be read.
    if (auto lu = quotes::lit_parametres_affichage(fiche_.contexte().dossier_application); lu && lu.valeur()) {
        couleurs_ = charts::couleurs_graphique(*lu.valeur());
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
    txtNbreCour->setMinimumWidth(txtNbreCour->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    titre->addWidget(txtNomAction, 1);
    titre->addWidget(libelle(QStringLiteral("Nbre de jour sur la période :"), Picture2));
    titre->addWidget(txtNbreCour);
    titre->addSpacing(10);
    titre->addWidget(libelle(QStringLiteral("+ haut"), Picture2));
    titre->addWidget(txtleplushaut);
    titre->addSpacing(10);
    titre->addWidget(libelle(QStringLiteral("+ bas"), Picture2));
    titre->addWidget(txtleplusbas);
    titre->addSpacing(20);
    titre->addWidget(Affichage_Date_du_jour);
    principal->addWidget(Picture2);

    // The scale strip beside the chart, in the window's proportions (975 to 7095).
    auto* zones = new QHBoxLayout;
    zones->setSpacing(0);
    // A picture box draws with the font its parent has when it is made: the
    // scale's digits are sized to stand close on their label columns.
    QFont police_echelle = font();
    police_echelle.setPixelSize(15);
    setFont(police_echelle);
    echelle1 = new PictureBox(this);
    setFont(QFont());
    echelle1->setObjectName(QStringLiteral("echelle1"));
    GraphPicture = new PictureBox(this);
    GraphPicture->setObjectName(QStringLiteral("GraphPicture"));
    for (PictureBox* zone : {echelle1, GraphPicture}) {
        zone->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        zone->setMinimumSize(20, 120);
        zone->installEventFilter(this);
    }
    GraphPicture->setMouseTracking(true);
    GraphPicture->setCursor(Qt::CrossCursor);
    zones->addWidget(echelle1, 975);
    zones->addWidget(GraphPicture, 7095);
    principal->addLayout(zones, 1);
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
    txtPF = boite_reglage(QStringLiteral("txtPF"), 4, charts::NatureReglage::TailleCase, &reglages_.txtPF, nullptr);
    txtPFretournement = boite_reglage(QStringLiteral("txtPFretournement"), 3, charts::NatureReglage::Retournement,
                                      nullptr, &reglages_.txtPFretournement);
    Calcul = new QPushButton(QStringLiteral("Affichage"), this);
    Calcul->setObjectName(QStringLiteral("Calcul"));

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
        b->setToolTip(QStringLiteral("La Stochastique montre ainsi la position relative du cours situé dans un écart "
                                     "historique.si STOCK. <20 alors achat (1) sinon si >80 alors vente (-1): neutre "
                                     "(0)"));
    }
    txtRWilliam->setToolTip(QStringLiteral("Le %R de Williams est un indicateur qui mesure les niveaux de sur-achat et "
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
    auto* ligne1 = new QHBoxLayout;
    groupe(ligne1, QStringLiteral("Type :"), {txtTypeGraphique});
    groupe(ligne1, QStringLiteral("Quadrillage :"), {txtTypeQuadrillage});
    groupe(ligne1, QStringLiteral("Echelle :"), {txtEchelle});
    ligne1->addStretch(1);
    ligne1->addWidget(Calcul);
    auto* ligne2 = new QHBoxLayout;
    groupe(ligne2, QStringLiteral("Graphique 2:"), {txtGraph1, ValeurGraph2});
    groupe(ligne2, QStringLiteral("Points et figures"), {txtPF});
    groupe(ligne2, QStringLiteral("Retournement"), {txtPFretournement});
    groupe(ligne2, QStringLiteral("Stoch."), {txtStoch1, txtStoch2});
    ligne2->addStretch(1);
    auto* ligne3 = new QHBoxLayout;
    groupe(ligne3, QStringLiteral("DMI"), {txtDMI});
    groupe(ligne3, QStringLiteral("CCI"), {txtCCI});
    groupe(ligne3, QStringLiteral("RSI"), {txtNrejourRSI});
    groupe(ligne3, QStringLiteral("%R"), {txtRWilliam});
    groupe(ligne3, QStringLiteral("MACD"), {txtMoyMACD1, txtMoyMACD2, txtMoyMACD3});
    groupe(ligne3, QStringLiteral("Momentum"), {txtmomentum});
    groupe(ligne3, QStringLiteral("ROC"), {txtROC});
    ligne3->addStretch(1);
    int rang = 0;
    for (auto* ligne : {ligne1, ligne2, ligne3}) {
        ligne->setSpacing(3);
        reglages->addLayout(ligne, rang++, 0);
    }
    principal->addLayout(reglages);

    connect(Calcul, &QPushButton::clicked, this, [this] { Calcul_Click(); });
    for (QComboBox* c : {txtTypeGraphique, txtTypeQuadrillage, txtEchelle, txtGraph1}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this] { liste_choisie(); });
    }
    montre_reglages();
    applique_couleurs();
}

GraphiqueTab::~GraphiqueTab() = default;

QLineEdit* GraphiqueTab::boite_reglage(const QString& nom, int longueur, charts::NatureReglage nature,
                                       double* decimal, int* entier) {
    auto* b = new QLineEdit(this);
    b->setObjectName(nom);
    b->setMaxLength(longueur);
    b->setAlignment(Qt::AlignRight);
    b->setFixedWidth(longueur * b->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 14);
    boites_.push_back({b, nature, decimal, entier});
    const BoiteReglage reglage = boites_.back();
    connect(b, &QLineEdit::editingFinished, this, [this, reglage] { reglage_saisi(reglage); });
    return b;
}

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
    Picture2->setStyleSheet(QStringLiteral("QFrame#Picture2 { background: %1; } QFrame#Picture2 QLabel { color: %2; }")
                                .arg(rgb(c.Bordures), rgb(c.Colcaractere)));
    const QString boite = QStringLiteral("QLabel#%1 { background: %2; color: %3; border: 1px solid %4; }");
    for (QLabel* l : {txtleplushaut, txtleplusbas, Affichage_Date_du_jour, Calcul_Cours, ValeurGraph2}) {
        l->setStyleSheet(boite.arg(l->objectName(), rgb(c.PetitBordure), rgb(c.Colcaractere), rgb(c.Bordures)));
    }
    echelle1->set_background(c.Bordures);
    echelle1->clear();
    GraphPicture->set_background(c.Fond);
    GraphPicture->clear();
}

void GraphiqueTab::actualise_titre() {
    const std::string& nom = fiche_.txtNomAction.texte().empty() ? fiche_.lblNomAction.texte()
                                                                  : fiche_.txtNomAction.texte();
    txtNomAction->setText(QString::fromStdString(nom));
}

bool GraphiqueTab::Calcul_Click() {
    actualise_titre();
    charts::AffichageEntrees e;
    e.Prevision_de_courbe = fiche_.Prevision_de_courbe();
    e.txtCodeSicovamGraph = fiche_.txtCodeSicovamGraph.texte();
    e.TxtCodeSicovam = fiche_.txtCodeSicovam.texte();
    e.txtdate1 = fiche_.txtdate1.texte();
    e.txtDate2 = fiche_.txtDate2.texte();
    e.txtNbrejourPeriode = fiche_.txtNbrejourPeriode.texte();
    charts::SourceFichiers source(fiche_.contexte().dossier_application, messages_);
    charts::AffichageResultat resultat;
    const auto cadre = charts::Calcul_Click(e, reglages_, *jours_, *indicateurs_, source, messages_,
                                            {*GraphPicture, *echelle1}, couleurs_, &resultat);
    if (resultat.a_vider != charts::BoiteDate::Aucune) {
        const bool debut = resultat.a_vider == charts::BoiteDate::txtdate1;
        fiche_.vide_boite_date(debut ? fiche_.txtdate1 : fiche_.txtDate2);
        fiche_.donne_focus(debut ? forecast::Champ::txtdate1 : forecast::Champ::txtDate2);
    }
    if (!cadre) return false;
    cadre_ = cadre;
    resultat_ = resultat;
    type_dessine_ = reglages_.txtTypeGraphique;
    graphe2_dessine_ = reglages_.txtGraph1;
    const QString jours = QString::number(resultat.L);
    txtNbreCour->setText(jours);
    fiche_.txtNbreCour.set_texte(jours.toStdString());
    txtleplushaut->setText(QString::fromStdString(ui::texte_nombre(cadre->plus_haut)));
    txtleplusbas->setText(QString::fromStdString(ui::texte_nombre(cadre->plus_bas)));
    // The drawing selects the rounded scale, and for point-and-figure the grid.
    montre_reglages();
    return true;
}

void GraphiqueTab::redessine() {
    if (!cadre_) return;
    cadre_ = charts::Dessinetablo1({*GraphPicture, *echelle1}, *jours_, reglages_, couleurs_, resultat_.L);
}

void GraphiqueTab::GraphPicture_MouseMove(double x, double y) {
    const charts::ChartFrame cadre = cadre_.value_or(charts::ChartFrame{});
    const charts::CursorReadout lecture = charts::lecture_curseur(x, y, cadre, *jours_, type_dessine_, graphe2_dessine_);
    if (lecture.date) Affichage_Date_du_jour->setText(QString::fromStdString(*lecture.date));
    if (lecture.valeur_graphe2) ValeurGraph2->setText(QString::fromStdString(*lecture.valeur_graphe2));
    Calcul_Cours->setText(QString::fromStdString(lecture.texte_cours));
}

void GraphiqueTab::montre_reglages() {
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
    reglages_.txtTypeGraphique = static_cast<charts::TypeGraphique>(txtTypeGraphique->currentIndex());
    reglages_.txtTypeQuadrillage = static_cast<charts::TypeQuadrillage>(txtTypeQuadrillage->currentIndex());
    reglages_.txtEchelle = static_cast<charts::Echelle>(txtEchelle->currentIndex());
    reglages_.txtGraph1 = static_cast<charts::Graphe2>(txtGraph1->currentIndex());
    // A chart on display follows its settings, as if "Affichage" were pressed again.
    if (cadre_) Calcul_Click();
}

void GraphiqueTab::reglage_saisi(const BoiteReglage& reglage) {
    if (mise_a_jour_) return;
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
    std::string nombre = texte;
    for (char& c : nombre) {
        if (c == ',') c = '.';
    }
    const double valeur = ui::valeur_nombre(nombre);
    if (reglage.decimal) *reglage.decimal = valeur;
    if (reglage.entier) *reglage.entier = static_cast<int>(std::lround(valeur));
    mise_a_jour_ = true;
    reglage.boite->setText(reglage.decimal ? texte_reglage(*reglage.decimal) : QString::number(*reglage.entier));
    mise_a_jour_ = false;
    if (cadre_) Calcul_Click();
}

bool GraphiqueTab::eventFilter(QObject* objet, QEvent* event) {
    if (objet == GraphPicture && event->type() == QEvent::MouseMove) {
        const QPointF position = static_cast<QMouseEvent*>(event)->position();
        const QSize taille = GraphPicture->size();
        if (taille.width() > 0 && taille.height() > 0) {
            const double x = position.x() * charts::kLargeurGraphique / taille.width();
            const double y = (taille.height() - position.y()) * charts::kLargeurGraphique / taille.height();
            GraphPicture_MouseMove(std::clamp(x, 0.0, charts::kLargeurGraphique),
                                   std::clamp(y, 0.0, charts::kLargeurGraphique));
        }
    } else if ((objet == GraphPicture || objet == echelle1) && event->type() == QEvent::Resize) {
        // A new size loses the drawing: draw it again once both areas have their size.
        if (cadre_) QMetaObject::invokeMethod(this, [this] { redessine(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(objet, event);
}

void GraphiqueTab::showEvent(QShowEvent* event) {
    actualise_titre();
    QWidget::showEvent(event);
}

}  // namespace kestrane::app
