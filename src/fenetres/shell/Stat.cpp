/*
 * Builds the dashboard child window: four coloured tiles of command links, a grid of dossier
 * information beside them, and below them an optional step-by-step guide with blinking icons plus
 * a start-up checkbox. The tiles pass their commands to the main window's command list, which runs
 * them after the current event. Each activation rebuilds the grid from LignesTableauDeBord for the
 * open dossier. Timer1 drives the guide's blinking, timed from the moment the current step was
 * shown. The checkbox and the guide toggle are stored as options 1 and 2 of
 * LesParametres().OptionsAffichage.
 */
#include "fenetres/shell/Stat.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/Commandes.h"
#include "fenetres/shell/ImagesPartagees.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Horloge.h"
#include "noyau/platform/Unites.h"
#include "noyau/shell/CommandesMenus.h"
#include "noyau/shell/TableauDeBord.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kGrisSurvol(210, 210, 210);
const QColor kFondTitreListe(79, 129, 188);
const QColor kFondInfo(247, 242, 181);
const QColor kTexteInfo(1, 71, 107);
// kLargeur, kHauteurItem and kMargeCase are in twips and go through TwipsVersPixels with the
// widget's logical DPI.
constexpr int kLargeur = 10800;
constexpr int kHauteurItem = 330;
constexpr int kHauteurEspace = 100;
constexpr int kMargeCase = 360;

void Colorer(QWidget* w, const QColor& fond)
{
    // Skips resetting the palette when the box already has this colour and fills its background,
    // since mouse moves call this for every box again and again.
    if (w->palette().color(QPalette::Window) == fond && w->autoFillBackground())
        return;
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, fond);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

Commandes* LesCommandesPrincipales()
{
    auto* principale = qobject_cast<MDIFrmLesMenus*>(FenetrePrincipale());
    // Null when the main window is not an MDIFrmLesMenus, and the command is then dropped.
    return principale ? &principale->LesCommandes() : nullptr;
}

// Commands asked from this window run once its own event is over: some of
// them close every child window, this one included.
void ExecuterPlusTard(Commande commande)
{
    if (Commandes* commandes = LesCommandesPrincipales())
        commandes->ExecuterPlusTard(commande);
}

} // namespace

Stat::Stat(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Stat"));
    setWindowTitle(QStringLiteral("Tableau de bord"));
    setMouseTracking(true);
    auto* racine = new QVBoxLayout(this);
    // The bottom margin is kMargeCase + 60 twips, 60 more than the offset resizeEvent uses to
    // place Check_demarrage. The checkbox sits in that strip, outside the layouts.
    const int marge = TwipsVersPixels(120, DpiLogique(this));
    racine->setContentsMargins(marge, marge, marge, TwipsVersPixels(kMargeCase + 60, DpiLogique(this)));
    auto* haut = new QHBoxLayout;
    haut->addWidget(ConstruireVignettes(), 3);
    ListeDonnees = new Grille(this);
    ListeDonnees->setObjectName(QStringLiteral("ListeDonnees"));
    haut->addWidget(ListeDonnees, 2);
    racine->addLayout(haut, 1);
    auto* bascule = new QHBoxLayout;
    Cmd_Affich_Prise_En_Main = new QPushButton(this);
    Cmd_Affich_Prise_En_Main->setObjectName(QStringLiteral("Cmd_Affich_Prise_En_Main"));
    bascule->addWidget(Cmd_Affich_Prise_En_Main);
    bascule->addStretch(1);
    racine->addLayout(bascule);
    // ConstruireGuide creates the step buttons, so it must run before they are connected below.
    guide_ = ConstruireGuide();
    racine->addWidget(guide_);
    Check_demarrage = new QCheckBox(QStringLiteral("Afficher au démarrage - Toujours afficher"), this);
    Check_demarrage->setObjectName(QStringLiteral("Check_demarrage"));
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &Stat::Timer1_Timer);
    connect(ListeDonnees, &Grille::CellClick, this, &Stat::ListeDonnees_CellClick);
    // A move over the grid puts back the dashboard help if the status bar was emptied, and lets
    // CurseurSurLien set the cursor for the cell under the pointer.
    connect(ListeDonnees, &Grille::MouseMove, this, [this](int, int, double x, double y) {
        AfficherAideSiVide();
        CurseurSurLien(*ListeDonnees, x, y);
    });
    connect(Check_demarrage, &QCheckBox::clicked, this, &Stat::Check_demarrage_Click);
    connect(Cmd_EtapePrecedente, &QPushButton::clicked, this, &Stat::Cmd_EtapePrecedente_Click);
    connect(Command2Cmd_EtapeSuivante, &QPushButton::clicked, this, &Stat::Command2Cmd_EtapeSuivante_Click);
    connect(Cmd_Affich_Prise_En_Main, &QPushButton::clicked, this, &Stat::Cmd_Affich_Prise_En_Main_Click);
    // Deactivation is acted on only after an activation, so the status bar is not cleared by a
    // window that never wrote to it.
    SuivreActivationFille(this, [this] { Form_Activate(); }, [this] {
        if (actif_)
            Form_Deactivate();
    });
    // Form_Load comes last because it reads and sets the controls built above.
    Form_Load();
}

void Stat::AjouterVignette(QWidget* parent, const char* titre, const QColor& enTete, const QColor& items,
                           const QVector<std::pair<const char*, const char*>>& elements,
                           const QVector<Commande>& commandes)
{
    // Sets the number used in object names: the first three tiles get 1, 2 and 3. The fourth call
    // sees Vignettes.size() == 3 and gets 5, so its boxes are Picture5_0, Picture5_1 and so on.
    const int numero = Vignettes.size() == 3 ? 5 : Vignettes.size() + 1;
    Vignette v;
    v.couleurEnTete = enTete;
    v.couleurItems = items;
    v.commandes = commandes;
    auto* cadre = new QWidget(parent);
    auto* pile = new QVBoxLayout(cadre);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(1);
    const int hauteur = TwipsVersPixels(kHauteurItem, DpiLogique(this));
    // Makes one box more than there are elements. Box 0 is the coloured title, and box i shows
    // elements[i - 1] and runs commandes[i - 1].
    for (int i = 0; i <= elements.size(); ++i) {
        auto* picture = new QFrame(cadre);
        picture->setObjectName(QStringLiteral("Picture%1_%2").arg(numero).arg(i));
        picture->setFixedHeight(hauteur);
        picture->setMouseTracking(true);
        auto* ligne = new QHBoxLayout(picture);
        ligne->setContentsMargins(6, 0, 6, 0);
        auto* label = new QLabel(picture);
        label->setObjectName(QStringLiteral("Label%1_%2").arg(numero).arg(i));
        label->setMouseTracking(true);
        if (i == 0) {
            label->setText(QString::fromUtf8(titre));
            QFont police = label->font();
            police.setBold(true);
            label->setFont(police);
            label->setStyleSheet(QStringLiteral("color: white"));
        } else {
            auto* icone = new QLabel(picture);
            icone->setObjectName(QString::fromLatin1(elements[i - 1].second));
            icone->setPixmap(ImagePartagee(QString::fromLatin1(elements[i - 1].second))
                                 .scaled(hauteur - 6, hauteur - 6, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            icone->setMouseTracking(true);
            // Icons, labels and boxes all report to this window's eventFilter, which maps each one
            // back to its tile and index.
            icone->installEventFilter(this);
            ligne->addWidget(icone);
            label->setText(QString::fromUtf8(elements[i - 1].first));
        }
        ligne->addWidget(label, 1);
        picture->installEventFilter(this);
        label->installEventFilter(this);
        v.Picture.append(picture);
        v.Label.append(label);
        pile->addWidget(picture);
    }
    pile->addStretch(1);
    Vignettes.append(v);
    // The parent must already have a QGridLayout. Tiles fill two columns in call order, so tile
    // index 2 lands at row 1, column 0.
    auto* grille = static_cast<QGridLayout*>(parent->layout());
    const int rang = Vignettes.size() - 1;
    grille->addWidget(cadre, rang / 2, rang % 2);
}

QWidget* Stat::ConstruireVignettes()
{
    auto* vignettes = new QWidget(this);
    auto* grille = new QGridLayout(vignettes);
    grille->setContentsMargins(0, 0, 0, 0);
    AjouterVignette(vignettes, "Personnel", QColor(79, 129, 188), QColor(149, 179, 215),
                    {{"Personnel rémunéré", "IconeSalarie"}, {"Liste du personnel", "IconeGroupe"}},
                    {Commande::Personnel_remunere, Commande::Liste_personnel_remunere});
    AjouterVignette(vignettes, "Caisses", QColor(128, 100, 161), QColor(205, 192, 218),
                    {{"Gérer des caisses", "IconeCaisse"}}, {Commande::Gestion_des_caisses});
    AjouterVignette(vignettes, "Bulletins", QColor(192, 80, 78), QColor(220, 150, 152),
                    {{"Gérer les lignes de bulletins", "IconeTaxe"},
                     {"Gérer les bulletins", "IconeBulletin"},
                     {"Liste des bulletins", "IconeListeBulletins"},
                     {"Récapitulatifs", "Icone_Soldes"}},
                    {Commande::GestionDesCotisations, Commande::Gestion_des_bulletins, Commande::Liste_des_Bulletins,
                     Commande::Recapitulatifs});
    AjouterVignette(vignettes, "Dossiers", QColor(249, 150, 67), QColor(250, 192, 144),
                    {{"Gérer les dossiers", "IconeChgDossier"}, {"Quitter MIRTO Duvu", "IconeSortie"}},
                    {Commande::Gestion_Dossiers, Commande::Quitter_MIRTO_KTZ});
    // The tiles stay together at the top; the room left goes below them.
    grille->setRowStretch(2, 1);
    return vignettes;
}

QWidget* Stat::ConstruireGuide()
{
    auto* guide = new QWidget(this);
    auto* pile = new QVBoxLayout(guide);
    pile->setContentsMargins(0, 0, 0, 0);
    auto* titre = new QHBoxLayout;
    for (const char* nom : {"IconeSalarie", "IconeCaisse", "IconeTaxe", "IconeBulletin"}) {
        auto* icone = new QLabel(guide);
        icone->setObjectName(QStringLiteral("Etape_") + QLatin1String(nom));
        icone->setPixmap(ImagePartagee(QLatin1String(nom)));
        // A hidden icon keeps its place: the others do not move while one blinks.
        QSizePolicy politique = icone->sizePolicy();
        politique.setRetainSizeWhenHidden(true);
        icone->setSizePolicy(politique);
        IconesEtapes.append(icone);
        titre->addWidget(icone);
    }
    titre->addStretch(1);
    pile->addLayout(titre);
    Label_Intro_Prise_En_Main = new QLabel(guide);
    Label_Intro_Prise_En_Main->setObjectName(QStringLiteral("Label_Intro_Prise_En_Main"));
    QFont police = Label_Intro_Prise_En_Main->font();
    police.setBold(true);
    Label_Intro_Prise_En_Main->setFont(police);
    QSizePolicy politique = Label_Intro_Prise_En_Main->sizePolicy();
    politique.setRetainSizeWhenHidden(true);
    Label_Intro_Prise_En_Main->setSizePolicy(politique);
    pile->addWidget(Label_Intro_Prise_En_Main);
    Label_Info = new QLabel(guide);
    Label_Info->setObjectName(QStringLiteral("Label_Info"));
    Label_Info->setWordWrap(true);
    Label_Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_Info->setMargin(6);
    pile->addWidget(Label_Info, 1);
    auto* boutons = new QHBoxLayout;
    Cmd_EtapePrecedente = new QPushButton(QStringLiteral("<< Etape précédente"), guide);
    Cmd_EtapePrecedente->setObjectName(QStringLiteral("Cmd_EtapePrecedente"));
    Command2Cmd_EtapeSuivante = new QPushButton(QStringLiteral("Etape suivante >>"), guide);
    Command2Cmd_EtapeSuivante->setObjectName(QStringLiteral("Command2Cmd_EtapeSuivante"));
    boutons->addStretch(1);
    boutons->addWidget(Cmd_EtapePrecedente);
    boutons->addWidget(Command2Cmd_EtapeSuivante);
    pile->addLayout(boutons);
    return guide;
}

void Stat::Form_Load()
{
    setWindowIcon(FrmImages::Instance().Icone_Soldes);
    Check_demarrage->setAutoFillBackground(false);
    // Five columns. Below, column 3 is hidden and holds each row's key for ListeDonnees_CellClick,
    // and column 4 gets no width.
    InitialiserGrille(*ListeDonnees, 5, QString(), QString(), QString(), QString());
    ListeDonnees->horizontalHeader()->hide();
    ListeDonnees->SetGridLines(Grille::SansTraits);
    ListeDonnees->SetColumnWidth(1, 600);
    ListeDonnees->SetColumnAlignment(1, Qt::AlignHCenter);
    ListeDonnees->SetColumnAlignment(2, Qt::AlignLeft);
    ListeDonnees->SetColumnVisible(3, false);
    ListeDonnees->SetColumnWidth(4, 0);
    ListeDonnees->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListeDonnees->setFocusPolicy(Qt::NoFocus);

    const QString options = LesParametres().OptionsAffichage;
    Check_demarrage->setChecked(OptionActive(options, 1));
    // Each load starts the guide at its first step; the step is not kept between openings.
    Etape = GuidePriseEnMain::kPremiereEtape;
    setFixedWidth(TwipsVersPixels(kLargeur, DpiLogique(this)));
    // Option 2 decides whether the guide shows. If it does, the window takes the taller fixed
    // height and starts the animation.
    if (OptionActive(options, 2)) {
        Cmd_Affich_Prise_En_Main->setText(LireMessage(TextesShell::GuideAffiche));
        FixerHauteur(GuidePriseEnMain::kHauteurAvecGuide);
        AfficherEtapePriseEnMain();
    } else {
        Cmd_Affich_Prise_En_Main->setText(LireMessage(TextesShell::GuideMasque));
        FixerHauteur(GuidePriseEnMain::kHauteurSansGuide);
    }
    RestaurerCouleursVignettes();
}

void Stat::FixerHauteur(int twips)
{
    // The guide is below the fold of the short window: it is cut off, not moved.
    const int hauteur = TwipsVersPixels(twips, DpiLogique(this));
    // The guide shows only at the height that includes it; any other height hides it.
    guide_->setVisible(twips == GuidePriseEnMain::kHauteurAvecGuide);
    setFixedHeight(hauteur);
    // Inside an MDI subwindow the frame is resized too, so that it follows the new fixed height.
    if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sous->adjustSize();
}

void Stat::Form_Activate()
{
    actif_ = true;
    EcrireAideBarreEtat(LireMessage(TextesShell::AideTableauDeBord));
    Grille& g = *ListeDonnees;
    g.SetRedraw(false);
    g.Clear();
    // The label column takes the viewport width in twips less 900, but never less than 600. With a
    // 400-pixel viewport at 15 twips per pixel it gets 6000 − 900 = 5100.
    const int largeurLibelle = static_cast<int>(g.viewport()->width() * g.TwipsParPixelX()) - 900;
    g.SetColumnWidth(2, largeurLibelle > 600 ? largeurLibelle : 600);
    // The grid is cleared and refilled from the open dossier on every activation, so it shows
    // changes made in other windows.
    for (const LigneTableauDeBord& ligne : LignesTableauDeBord(LeDossier())) {
        g.AddRow(TexteLigne(ligne));
        // Title rows get their own styling and a spacer row, and skip the height, link and picture
        // steps.
        if (ligne.genre == LigneTableauDeBord::Genre::Titre) {
            MettreEnFormeListeDonnees();
            continue;
        }
        g.SetRowHeight(g.LastAddedRow(), ligne.hauteur);
        if (ligne.lienSurLibelle)
            MettreEnValeurCellule(g, 2);
        if (ligne.cle == ClesTableauDeBord::AideInternet)
            g.SetCellPicture(g.LastAddedRow() + 1, 2, FrmImages::Instance().Picture_aide);
    }
    // Runs once every row exists; redraw stays off until then so the rebuild is painted once.
    AjusterHauteursLignes();
    g.SetRedraw(true);
}

// A label that wraps, beside its picture if it has one, gets the height of
// all its lines.
void Stat::AjusterHauteursLignes()
{
    Grille& g = *ListeDonnees;
    for (int i = 0; i < g.rowCount(); ++i) {
        const QTableWidgetItem* cellule = g.item(i, 1);
        if (!cellule || cellule->text().isEmpty())
            continue;
        const QPixmap image = cellule->data(Qt::DecorationRole).value<QPixmap>();
        // The text width is the column width less the picture and 4 pixels beside it, less 8, so a
        // 200-pixel column with a 16-pixel picture leaves 172. qMax keeps the rectangle at least 1
        // wide.
        const int largeur = g.columnWidth(1) - (image.isNull() ? 0 : image.deviceIndependentSize().toSize().width() + 4) - 8;
        const QRect texte = QFontMetrics(cellule->font())
                                .boundingRect(QRect(0, 0, qMax(1, largeur), 10000), Qt::TextWordWrap, cellule->text());
        // Rows only grow, to the text height plus 4; a row that is already tall enough keeps its
        // height.
        if (texte.height() + 4 > g.rowHeight(i))
            g.setRowHeight(i, texte.height() + 4);
    }
}

void Stat::MettreEnFormeListeDonnees()
{
    Grille& g = *ListeDonnees;
    // Styles columns 1 to the last of the title row just added, then appends an empty row of
    // height kHauteurEspace as a gap below it.
    const int ligne = g.LastAddedRow() + 1;
    for (int colonne = 1; colonne <= g.ColumnCount() - 1; ++colonne) {
        g.SetCellBackColor(ligne, colonne, kFondTitreListe);
        g.SetCellForeColor(ligne, colonne, Qt::white);
        g.SetCellFontBold(ligne, colonne, true);
        g.SetCellAlignment(ligne, colonne, Qt::AlignHCenter);
    }
    // ligne - 1 is the title row in SetRowHeight's counting.
    g.SetRowHeight(ligne - 1, LaSession().HauteurLigneGrille);
    g.AddRow(QStringLiteral("\t"));
    g.SetRowHeight(g.LastAddedRow(), kHauteurEspace);
}

void Stat::Form_Deactivate()
{
    actif_ = false;
    EcrireAideBarreEtat(QString());
}

void Stat::closeEvent(QCloseEvent* evenement)
{
    // Stops the blink timer so it no longer fires for a closing window, and clears the status help
    // this window wrote.
    Timer1->stop();
    EcrireAideBarreEtat(QString());
    QWidget::closeEvent(evenement);
}

void Stat::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    const double dpi = DpiLogique(this);
    Check_demarrage->adjustSize();
    // Check_demarrage is in no layout, so each resize places it kMargeCase twips above the bottom
    // edge.
    Check_demarrage->move(TwipsVersPixels(120, dpi), height() - TwipsVersPixels(kMargeCase, dpi));
}

void Stat::AfficherAideSiVide()
{
    // Writes the dashboard help only when the status bar is empty, leaving any other text in
    // place.
    if (LireAideBarreEtat().isEmpty())
        EcrireAideBarreEtat(LireMessage(TextesShell::AideTableauDeBord));
}

void Stat::mouseMoveEvent(QMouseEvent* evenement)
{
    AfficherAideSiVide();
    // A move that reaches the window itself puts every box back to its own colour, ending any
    // hover grey.
    RestaurerCouleursVignettes();
    QWidget::mouseMoveEvent(evenement);
}

void Stat::RestaurerCouleursVignettes()
{
    const QCursor main = FrmImages::Instance().PointeurMain();
    for (const Vignette& v : Vignettes)
        for (int i = 0; i < v.Picture.size(); ++i) {
            // Box 0 takes the title colour; the other boxes take the item colour, and only they
            // get the hand cursor.
            Colorer(v.Picture[i], i == 0 ? v.couleurEnTete : v.couleurItems);
            if (i > 0)
                v.Picture[i]->setCursor(main);
        }
}

void Stat::Vignette_MouseMove(int vignette, int index)
{
    // The title box neither highlights nor runs anything.
    if (index < 1)
        return;
    QFrame* item = Vignettes[vignette].Picture[index];
    // If the box is already grey the pointer is still on it, so nothing is repainted.
    if (item->palette().color(QPalette::Window) == kGrisSurvol)
        return;
    RestaurerCouleursVignettes();
    Colorer(item, kGrisSurvol);
}

void Stat::Vignette_Click(int vignette, int index)
{
    if (index < 1)
        return;
    ExecuterPlusTard(Vignettes[vignette].commandes[index - 1]);
}

bool Stat::eventFilter(QObject* objet, QEvent* evenement)
{
    const QEvent::Type type = evenement->type();
    // Handles moves, entries and left-button releases; other events and other buttons fall
    // through.
    if (type == QEvent::MouseMove || type == QEvent::Enter ||
        (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton)) {
        // A label or an icon speaks for the picture box it lies on.
        for (int v = 0; v < Vignettes.size(); ++v)
            for (int i = 0; i < Vignettes[v].Picture.size(); ++i) {
                QFrame* picture = Vignettes[v].Picture[i];
                if (objet != picture && static_cast<QWidget*>(objet)->parentWidget() != picture)
                    continue;
                // Only the first matching box is handled. The release is consumed and goes no
                // further, while moves and entries are passed on.
                if (type == QEvent::MouseButtonRelease)
                    Vignette_Click(v, i);
                else
                    Vignette_MouseMove(v, i);
                return type == QEvent::MouseButtonRelease;
            }
    }
    return QWidget::eventFilter(objet, evenement);
}

void Stat::ListeDonnees_CellClick(int ligne, int colonne)
{
    Grille& g = *ListeDonnees;
    // Only underlined cells act as links. A click with no row selected, or on plain text, does
    // nothing.
    if (g.SelectedRow() < 0 || !g.CellFont(ligne + 1, colonne).underline())
        return;
    // The action is chosen by the key in hidden column 3 of the clicked row.
    const QString cle = g.CellText(ligne + 1, 3);
    if (cle == ClesTableauDeBord::Modeles)
        ExecuterPlusTard(Commande::Gestion_Modeles_Lien);
    else if (cle == ClesTableauDeBord::TauxCotisations)
        OuvrirAdresseOuPrevenir(LireMessage(TextesShell::TauxCotisations));
    else if (cle == ClesTableauDeBord::AideInternet)
        OuvrirAdresseOuPrevenir(LireMessage(TextesShell::AideInternet));
    // The selection is cleared after every link click, whatever the key.
    g.SetSelectedRow(-1);
}

void Stat::AfficherEtapePriseEnMain()
{
    const EtapeGuide etape = TexteEtapeGuide(Etape);
    Label_Intro_Prise_En_Main->setText(etape.intro);
    Label_Info->setText(etape.info);
    QPalette palette = Label_Info->palette();
    palette.setColor(QPalette::Window, kFondInfo);
    palette.setColor(QPalette::WindowText, kTexteInfo);
    Label_Info->setPalette(palette);
    Label_Info->setAutoFillBackground(true);
    // The buttons disable themselves at the first and last steps, so the click handlers keep Etape
    // within the guide's range.
    Cmd_EtapePrecedente->setEnabled(Etape != GuidePriseEnMain::kPremiereEtape);
    Command2Cmd_EtapeSuivante->setEnabled(Etape != GuidePriseEnMain::kDerniereEtape);
    // Restarts the blink timing from now for the step just shown.
    DebutAnimation = LHorloge().Maintenant();
    Timer1->start(GuidePriseEnMain::kIntervalleMs);
}

void Stat::Cmd_EtapePrecedente_Click()
{
    --Etape;
    AfficherEtapePriseEnMain();
}

void Stat::Command2Cmd_EtapeSuivante_Click()
{
    ++Etape;
    AfficherEtapePriseEnMain();
}

void Stat::Timer1_Timer()
{
    // On the first tick after a step change, every icon and the intro are shown again, so one that
    // was hidden by the previous step's blinking does not stay hidden.
    if (Etape != EtapeAnimee) {
        AfficherIconesEtapes();
        EtapeAnimee = Etape;
    }
    // TopGuidePour takes the time elapsed since the step was shown, in days: milliseconds divided
    // by 86,400,000.
    const double jours = DebutAnimation.msecsTo(LHorloge().Maintenant()) / 86400000.0;
    const TopGuide top = TopGuidePour(jours);
    // Blinking toggles the current step's own icon, with step 1 using the first icon, together
    // with the intro line. A step outside 1 to the number of icons blinks nothing.
    if (top.clignoter && Etape >= 1 && Etape <= IconesEtapes.size()) {
        QLabel* icone = IconesEtapes[Etape - 1];
        icone->setVisible(icone->isHidden());
        Label_Intro_Prise_En_Main->setVisible(Label_Intro_Prise_En_Main->isHidden());
    }
    if (top.toutAfficher)
        AfficherIconesEtapes();
    if (top.arreter)
        Timer1->stop();
}

void Stat::AfficherIconesEtapes()
{
    for (QLabel* icone : IconesEtapes)
        icone->show();
    Label_Intro_Prise_En_Main->show();
}

void Stat::Cmd_Affich_Prise_En_Main_Click()
{
    Parametres& p = LesParametres();
    // Flips option 2. Hiding the guide shortens the window and stops the blinking; showing it
    // makes the window tall and restarts the current step's animation.
    if (OptionActive(p.OptionsAffichage, 2)) {
        p.OptionsAffichage = OptionModifiee(p.OptionsAffichage, 2, false);
        FixerHauteur(GuidePriseEnMain::kHauteurSansGuide);
        Cmd_Affich_Prise_En_Main->setText(LireMessage(TextesShell::GuideMasque));
        Timer1->stop();
    } else {
        p.OptionsAffichage = OptionModifiee(p.OptionsAffichage, 2, true);
        FixerHauteur(GuidePriseEnMain::kHauteurAvecGuide);
        Cmd_Affich_Prise_En_Main->setText(LireMessage(TextesShell::GuideAffiche));
        AfficherEtapePriseEnMain();
    }
    // Recentres the window in the MDI area, since its height has just changed.
    CentrerFeuilleDansMDI(this);
}

void Stat::Check_demarrage_Click()
{
    // Option 1 follows the box directly and has no other effect in this window.
    LesParametres().OptionsAffichage =
        OptionModifiee(LesParametres().OptionsAffichage, 1, Check_demarrage->isChecked());
}
