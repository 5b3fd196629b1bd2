#include "fenetres/shell/MDIFrmLesMenus.h"

#include "fenetres/common/Arret.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/Commandes.h"
#include "fenetres/shell/ImagesPartagees.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/Unites.h"
#include "noyau/shell/DispositionPrincipale.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QColor kFondPrincipal(1, 71, 107);
const QColor kFondBarreHaute(218, 227, 232);
const QColor kSelectionMenu(105, 147, 169);
// Until the settings give a placement (a first run), the window takes the
// screen's available area less this share of it on each side.
constexpr int kFractionMarge = 40;
constexpr int kHauteurBarreHaute = 360;
constexpr int kHauteurTitreMenu = 300;
constexpr int kHauteurItemMenu = 420;
constexpr int kTailleIcone = 330;

} // namespace

MDIFrmLesMenus::MDIFrmLesMenus(QWidget* parent)
    : QMainWindow(parent), zone_(new QMdiArea), commandes_(new Commandes(*this))
{
    setObjectName(QStringLiteral("MDIFrmLesMenus"));
    auto* centre = new QWidget(this);
    auto* vertical = new QVBoxLayout(centre);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    ConstruireBarreHaute();
    vertical->addWidget(Picture1);
    auto* horizontal = new QHBoxLayout;
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->setSpacing(0);
    ConstruireMenuLateral();
    horizontal->addWidget(Conteneur_Menus);
    horizontal->addWidget(zone_, 1);
    vertical->addLayout(horizontal, 1);
    setCentralWidget(centre);
    zone_->setObjectName(QStringLiteral("ZoneFenetresFilles"));
    // Closing a child window goes back to the one used just before it, as
    // in the other programs of its desktop, not to the first one opened.
    zone_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    zone_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    zone_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Panel 1 keeps the width of its text; the help takes what is left and
    // is cut at its end where it does not fit, never pushing panel 1 aside.
    Panneau1 = new EtiquetteAbregee(this);
    Panneau1->setObjectName(QStringLiteral("StatusBar1_Panneau1"));
    Panneau2 = new EtiquetteAbregee(this);
    Panneau2->setObjectName(QLatin1String(kNomPanneauAide));
    Panneau2->setAlignment(Qt::AlignCenter);
    Panneau2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(Panneau1);
    statusBar()->addWidget(Panneau2, 1);

    ConstruireBarreMenus();
    DefinirFenetrePrincipale(this, zone_);
}

MDIFrmLesMenus::~MDIFrmLesMenus()
{
    DefinirFenetrePrincipale(nullptr, nullptr);
}

void MDIFrmLesMenus::ConstruireBarreMenus()
{
    const auto item = [this](QMenu* menu, const char* nom, const char* libelle, Commande commande,
                             const QKeySequence& raccourci = QKeySequence()) {
        QAction* action = menu->addAction(QString::fromUtf8(libelle));
        action->setObjectName(QLatin1String(nom));
        action->setShortcut(raccourci);
        connect(action, &QAction::triggered, commandes_, [this, commande] { commandes_->Executer(commande); });
        return action;
    };
    const auto menu = [this](const char* nom, const char* libelle) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(libelle));
        m->setObjectName(QLatin1String(nom));
        return m;
    };

    QMenu* initialisation = menu("Initialisation", "Dossiers et options");
    item(initialisation, "Gestion_Dossiers", "&Gérer les dossiers", Commande::Gestion_Dossiers);
    initialisation->addSeparator();
    item(initialisation, "Association_Employeur", "Données sur l'employeur - Paramètres généraux",
         Commande::Association_Employeur, QKeySequence(Qt::CTRL | Qt::Key_E));
    item(initialisation, "StatistiquesDossier", "Tableau de bord - Statistiques du dossier",
         Commande::StatistiquesDossier, QKeySequence(Qt::Key_F9));
    item(initialisation, "ReparationCompressionFichier", "Réparation / compression de fichiers",
         Commande::ReparationCompressionFichier);
    initialisation->addSeparator();
    item(initialisation, "Config_euro", "Configuration de l'&euro", Commande::Config_euro);
    item(initialisation, "Config_impression", "Configuration de l'&impression", Commande::Config_impression);
    initialisation->addSeparator();
    Quitter_MIRTO_KTZ = item(initialisation, "Quitter_MIRTO_KTZ", "&Quitter", Commande::Quitter_MIRTO_KTZ,
                             QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* fichiers = menu("Fichiers", "&Fichiers");
    item(fichiers, "Personnel_remunere", "&Personnel rémunéré", Commande::Personnel_remunere,
         QKeySequence(Qt::CTRL | Qt::Key_P));
    item(fichiers, "Liste_personnel_remunere", "Liste du personnel rémunéré", Commande::Liste_personnel_remunere,
         QKeySequence(Qt::Key_F2));
    fichiers->addSeparator();
    item(fichiers, "Gestion_des_caisses", "&Caisses de recouvrement", Commande::Gestion_des_caisses,
         QKeySequence(Qt::CTRL | Qt::Key_C));
    fichiers->addSeparator();
    item(fichiers, "GestionDesCotisations", "&Lignes de bulletins", Commande::GestionDesCotisations,
         QKeySequence(Qt::CTRL | Qt::Key_L));
    item(fichiers, "Liste_Lignes_Bulletins", "Liste des lignes de bulletins", Commande::Liste_Lignes_Bulletins,
         QKeySequence(Qt::Key_F4));
    fichiers->addSeparator();
    QMenu* tables = fichiers->addMenu(QStringLiteral("&Tables"));
    tables->setObjectName(QStringLiteral("Mnu_Tables"));
    item(tables, "Mnu_Assiette_Formateurs", "Assiette forfaitaire des formateurs occasionnels",
         Commande::Mnu_Assiette_Formateurs);
    fichiers->addSeparator();
    item(fichiers, "Mnu_ModelesBulletin", "Modèles de bulletins", Commande::Mnu_ModelesBulletin,
         QKeySequence(Qt::CTRL | Qt::Key_M));

    QMenu* bulletins = menu("Bulletins", "&Bulletins de rémunération");
    item(bulletins, "Gestion_des_bulletins", "&Gestion les bulletins", Commande::Gestion_des_bulletins,
         QKeySequence(Qt::CTRL | Qt::Key_B));
    item(bulletins, "Liste_des_Bulletins", "&Lister, imprimer les bulletins", Commande::Liste_des_Bulletins,
         QKeySequence(Qt::Key_F5));
    bulletins->addSeparator();
    item(bulletins, "Recapitulatifs", "&Récapitulatif par caisse et par salarié", Commande::Recapitulatifs,
         QKeySequence(Qt::CTRL | Qt::Key_R));

    QMenu* divers = menu("mnu_divers", "Divers");
    item(divers, "mnu_divers_exportations", "Exportations au format TXT", Commande::mnu_divers_exportations);

    Fenetres = menu("Fenetres", "Fe&nêtres");
    connect(Fenetres, &QMenu::aboutToShow, this, &MDIFrmLesMenus::RemplirMenuFenetres);
    RemplirMenuFenetres();

    QMenu* questions = menu("Questions", "&?");
    QAction* aide = item(questions, "Aide_MIRTO_PAYE", "Aide", Commande::Aide_MIRTO_PAYE);
    // F1 as well, the key every desktop program answers with its help.
    aide->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::Key_F1)});
    item(questions, "Mnu_AideInternet", "Aide et compléments sur Internet", Commande::Mnu_AideInternet);
    questions->addSeparator();
    A_propos_de = item(questions, "A_propos_de", "A propos de", Commande::A_propos_de);
}

// The window menu: its two commands, then the open child windows, the
// active one ticked.
void MDIFrmLesMenus::RemplirMenuFenetres()
{
    Fenetres->clear();
    const auto item = [this](const char* nom, const char* libelle, Commande commande) {
        QAction* action = Fenetres->addAction(QString::fromUtf8(libelle));
        action->setObjectName(QLatin1String(nom));
        connect(action, &QAction::triggered, commandes_, [this, commande] { commandes_->Executer(commande); });
    };
    item("EnCascade", "En &cascade", Commande::EnCascade);
    item("ToutFermer", "&Tout fermer", Commande::ToutFermer);
    const QList<QMdiSubWindow*> filles = zone_->subWindowList();
    if (filles.isEmpty())
        return;
    Fenetres->addSeparator();
    for (int i = 0; i < filles.size(); ++i) {
        QMdiSubWindow* sous = filles[i];
        QAction* action = Fenetres->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sous->windowTitle()));
        action->setCheckable(true);
        action->setChecked(sous == zone_->activeSubWindow());
        connect(action, &QAction::triggered, zone_, [this, sous] { zone_->setActiveSubWindow(sous); });
    }
}

void MDIFrmLesMenus::ConstruireBarreHaute()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setFixedHeight(TwipsVersPixels(kHauteurBarreHaute, DpiLogique(this)));
    Label_Notice = new QLabel(Picture1);
    Label_Notice->setObjectName(QStringLiteral("Label_Notice"));
    Label_AideInternet = new QLabel(QString::fromUtf8("Aide et compléments sur Internet"), Picture1);
    Label_AideInternet->setObjectName(QStringLiteral("Label_AideInternet"));
    Label_AideInternet->setFont(QFont(QStringLiteral("Microsoft Sans Serif")));
    Label_AideInternet->installEventFilter(this);
    Picture1->installEventFilter(this);
}

void MDIFrmLesMenus::ConstruireMenuLateral()
{
    Conteneur_Menus = new QFrame(this);
    Conteneur_Menus->setObjectName(QStringLiteral("Conteneur_Menus"));
    Conteneur_Menus->setFixedWidth(TwipsVersPixels(DispositionPrincipale::kMenuLargeurMin, DpiLogique(this)));
    auto* pile = new QVBoxLayout(Conteneur_Menus);
    pile->setContentsMargins(0, 0, 0, 0);
    ListeDesMenus = new Grille(Conteneur_Menus);
    pile->addWidget(ListeDesMenus);
    // Once the grid has its new size, its viewport included.
    connect(ListeDesMenus, &Grille::GridLayoutChange, this, &MDIFrmLesMenus::Conteneur_Menus_Resize);
    ListeDesMenus->setObjectName(QStringLiteral("ListeDesMenus"));
    ListeDesMenus->SetColumnCount(3);
    ListeDesMenus->SetColumnVisible(2, false);
    ListeDesMenus->horizontalHeader()->hide();
    ListeDesMenus->SetGridLines(Grille::SansTraits);
    ListeDesMenus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListeDesMenus->setFocusPolicy(Qt::NoFocus);
    ListeDesMenus->setIconSize(QSize(TwipsVersPixels(kTailleIcone, DpiLogique(this)), TwipsVersPixels(kTailleIcone, DpiLogique(this))));
    connect(ListeDesMenus, &Grille::RowChange, this, &MDIFrmLesMenus::ListeDesMenus_Click);
}

void MDIFrmLesMenus::AjouterTitreMenu(const QString& titre)
{
    ListeDesMenus->AddRow(titre + QLatin1Char('\t'));
    const int ligne = ListeDesMenus->LastAddedRow();
    ListeDesMenus->SetRowHeight(ligne, kHauteurTitreMenu);
    ListeDesMenus->SetCellBackColor(ligne + 1, 1, kFondBarreHaute);
    ListeDesMenus->SetCellForeColor(ligne + 1, 1, Qt::black);
    ListeDesMenus->SetCellFontBold(ligne + 1, 1, true);
}

void MDIFrmLesMenus::RemplirListeDesMenus()
{
    ListeDesMenus->SetRedraw(false);
    ListeDesMenus->Clear();
    for (const ElementMenuLateral& element : ElementsMenuLateral()) {
        if (element.EstTitre()) {
            AjouterTitreMenu(element.libelle);
            continue;
        }
        ListeDesMenus->AddRow(element.libelle + QLatin1Char('\t') + element.cle);
        const int ligne = ListeDesMenus->LastAddedRow();
        ListeDesMenus->SetRowHeight(ligne, kHauteurItemMenu);
        ListeDesMenus->SetCellPicture(ligne + 1, 1, ImagePartagee(element.icone));
        ListeDesMenus->SetCellForeColor(ligne + 1, 1, Qt::white);
    }
    ListeDesMenus->SetRedraw(true);
}

void MDIFrmLesMenus::ListeDesMenus_Click()
{
    const int ligne = ListeDesMenus->SelectedRow();
    if (ligne == -1)
        return;
    const ElementMenuLateral* element = ElementDeCle(ListeDesMenus->CellText(ligne + 1, 2));
    if (element) {
        if (element->effacerAvant)
            ListeDesMenus->SetSelectedRow(-1);
        commandes_->Executer(element->commande);
    }
    ListeDesMenus->SetSelectedRow(-1);
}

void MDIFrmLesMenus::Label_AideInternet_Click()
{
    OuvrirAdresseOuPrevenir(LireMessage(TextesShell::AideInternet));
}

void MDIFrmLesMenus::MettreAJourTitre()
{
    const QString titre = LaSession().TitreApplication;
    const EtatDossier& dossier = LeDossier();
    if (dossier.CheminDossier.isEmpty())
        setWindowTitle(titre);
    else
        setWindowTitle(titre + QStringLiteral(" * ") + ChampsEnr::SansBlancsFinals(dossier.DossierCourant.Nom));
}

void MDIFrmLesMenus::MDIForm_Load()
{
    LancerProgrammeFrere(QStringLiteral("LN"));
    const QString titre = LaSession().TitreApplication;
    setWindowTitle(titre);
    Quitter_MIRTO_KTZ->setText(QStringLiteral("&Quitter ") + titre);
    A_propos_de->setText(QStringLiteral("A propos de ") + titre);
    zone_->setBackground(kFondPrincipal);
    LaSession().HauteurLigneGrille = DispositionPrincipale::kHauteurLigneDepart;

    const double dpi = DpiLogique(this);
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect r = ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(r.width() - 2 * (r.width() / kFractionMarge), r.height() - 2 * (r.height() / kFractionMarge));

    Panneau1->DefinirTexte(LireMessage(TextesShell::BarreEtat));
    Panneau2->DefinirTexte(QString());
    CentrerFeuilleEcran(this);

    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window, kFondBarreHaute);
    Picture1->setPalette(palette);

    // Before the rows come: the group titles keep a background of their own.
    ListeDesMenus->SetColumnBackColor(1, kFondPrincipal);
    RemplirListeDesMenus();
    // The grid keeps a style sheet of its own for its lines, which the
    // palette does not override: the colours go there too.
    ListeDesMenus->setStyleSheet(ListeDesMenus->styleSheet() +
                                 QStringLiteral(" QTableView { background-color: %1; selection-background-color: %2; }")
                                     .arg(kFondPrincipal.name(), kSelectionMenu.name()));
    palette = ListeDesMenus->palette();
    palette.setColor(QPalette::Base, kFondPrincipal);
    palette.setColor(QPalette::Window, kFondPrincipal);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Highlight, kSelectionMenu);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    ListeDesMenus->setPalette(palette);
    Conteneur_Menus->setAutoFillBackground(true);
    Conteneur_Menus->setPalette(palette);

    Label_AideInternet->setCursor(FrmImages::Instance().PointeurMain());
    Label_Notice->setText(QString::fromUtf8(kNoticeAuteurs));

    // The window's placement as drawn stands for the last normal one until
    // the settings give one: the settings are written back at once, and a
    // first run must not store a window of no size.
    Parametres& p = LesParametres();
    const QRect g = geometry();
    p.Gauche = PixelsVersTwips(g.x(), dpi);
    p.Haut = PixelsVersTwips(g.y(), dpi);
    p.Largeur = PixelsVersTwips(g.width(), dpi);
    p.Hauteur = PixelsVersTwips(g.height(), dpi);
    const QSize ecranEntier = TailleEcranPixels(this);
    InitialiserApplication(PixelsVersTwips(ecranEntier.width(), dpi), PixelsVersTwips(ecranEntier.height(), dpi));
    AppliquerPlacement(this);

    show();
    if (LeDossier().SuffixeDossier.isEmpty())
        AfficherErreur(TextesShell::BoitePremierDossier);
    Ouvrir(LesOuvertures().OuvrirChoixDossier);
    if (FinProgrammeDemandee())
        return;
    MettreAJourTitre();
    commandes_->TableauDeBordSelonOption();
}

void MDIFrmLesMenus::resizeEvent(QResizeEvent* evenement)
{
    QMainWindow::resizeEvent(evenement);
    MDIForm_Resize();
}

void MDIFrmLesMenus::MDIForm_Resize()
{
    using namespace DispositionPrincipale;
    if (windowState() == Qt::WindowNoState)
        TailleMinimaleFeuille(this, kLargeurMinimale, kHauteurMinimale);

    const double dpi = DpiLogique(this);
    const TailleTwips principale{PixelsVersTwips(frameGeometry().width(), dpi),
                                 PixelsVersTwips(frameGeometry().height(), dpi)};
    const TailleTwips interieur{PixelsVersTwips(zone_->viewport()->width(), dpi),
                                PixelsVersTwips(zone_->viewport()->height(), dpi)};
    for (QMdiSubWindow* sous : zone_->subWindowList()) {
        if (sous->isMaximized() || !sous->isVisible())
            continue;
        const bool redimensionnable = sous->minimumSize() != sous->maximumSize();
        const TailleTwips avant{PixelsVersTwips(sous->width(), dpi), PixelsVersTwips(sous->height(), dpi)};
        const TailleTwips apres = TailleFilleAjustee(avant, redimensionnable, interieur, principale);
        if (apres.largeur != avant.largeur || apres.hauteur != avant.hauteur)
            sous->resize(TwipsVersPixels(apres.largeur, dpi), TwipsVersPixels(apres.hauteur, dpi));
        if (sous->widget())
            CentrerFeuilleDansMDI(sous->widget());
    }

    const EtatMenuLateral menu = MenuLateralPour(PixelsVersTwips(width(), dpi));
    if (menu.visibilite == EtatMenuLateral::Visibilite::Visible) {
        Conteneur_Menus->setFixedWidth(TwipsVersPixels(menu.largeur, dpi));
        Conteneur_Menus->show();
    } else if (menu.visibilite == EtatMenuLateral::Visibilite::Masque) {
        Conteneur_Menus->hide();
    }

    LaSession().HauteurLigneGrille = HauteurLigneGrillePour(PixelsVersTwips(zone_->height(), dpi));
}

// The grid fills the container (its layout); the caption column takes the
// grid's whole width, which puts the key column out of sight.
void MDIFrmLesMenus::Conteneur_Menus_Resize()
{
    const double largeur = ListeDesMenus->viewport()->width() * ListeDesMenus->TwipsParPixelX();
    if (qAbs(largeur - ListeDesMenus->ColumnWidth(1)) >= ListeDesMenus->TwipsParPixelX())
        ListeDesMenus->SetColumnWidth(1, largeur);
}

void MDIFrmLesMenus::Picture1_Resize()
{
    const int marge = TwipsVersPixels(180, DpiLogique(this));
    Label_Notice->adjustSize();
    Label_Notice->move(marge, (Picture1->height() - Label_Notice->height()) / 2);
    Label_AideInternet->adjustSize();
    Label_AideInternet->move(Picture1->contentsRect().width() - Label_AideInternet->width() - marge,
                             (Picture1->height() - Label_AideInternet->height()) / 2);
}

bool MDIFrmLesMenus::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Resize) {
        if (objet == Picture1)
            Picture1_Resize();
    } else if (objet == Label_AideInternet && evenement->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
        Label_AideInternet_Click();
        return true;
    }
    return QMainWindow::eventFilter(objet, evenement);
}

bool MDIFrmLesMenus::MDIForm_QueryUnload()
{
    // Refused without a word: the user validates or abandons the entry first.
    if (!SaisieLibre())
        return false;
    const QString titre = LaSession().TitreApplication;
    if (!LesDialogues().Question(titre, QStringLiteral("Quitter ") + titre, IconeMessage::Question, true))
        return false;
    commandes_->Executer(Commande::ToutFermer);
    return true;
}

void MDIFrmLesMenus::closeEvent(QCloseEvent* evenement)
{
    if (!MDIForm_QueryUnload()) {
        evenement->ignore();
        return;
    }
    evenement->accept();
    QuitterApplication();
}
