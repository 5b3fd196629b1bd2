/*
 * Shows the staff of the open dossier in a child window of the main window, one instance at a time
 * through OuvrirListePersonnel. Each activation refills the grid from LignesListePersonnel,
 * limited to present staff while the first check box is ticked, and keeps the current employee's
 * code current. RowChange sets the Modify and new-payslip commands from the current row. Adding
 * and modifying go through the employees editor, with a refill after it returns; a new payslip
 * goes through the payslip hand-off. Rows sort on the code or on a hidden month column, and the
 * name and job columns share the width the other columns leave.
 */
#include "fenetres/reference/liste_personnel.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ImpressionGrille.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/reference/VoisinsReference.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/Etat.h"
#include "noyau/reference/DrapeauxSaisie.h"
#include "noyau/reference/ListePersonnel.h"
#include "noyau/reference/Salaries.h"
#include "noyau/platform/Unites.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Data columns of the grid. Cell rows start at 1, so list row i is read at cell row i + 1.
constexpr int kColonneCode = 1;
constexpr int kColonneNom = 2;
constexpr int kColonneEmploi = 3;
constexpr int kColonneEntree = 4;
constexpr int kColonneSortie = 5;
// Column count handed to ImprimerGrille when printing.
constexpr int kColonnesImprimees = 6;
// Floor of the window's width in twips, kept when the commands and the wanted list width need
// less.
constexpr double kLargeurSouhaitee = 10900;
constexpr double kLargeurColonnes = 1200;   // code, entry and leaving dates
// The list's wanted width: its four date and code columns and 2800 twips
// for each of the name and the job, the scroll bar included.
constexpr double kLargeurListeSouhaitee = kLargeurColonnes * 3 + 1700 + 2 * 2800 + 350;
// Minimum width and height passed to TailleMinimaleFeuille on each resize.
constexpr int kLargeurMini = 10290;
constexpr int kHauteurMini = 6540;
// Floor of the last-payslip column's width.
constexpr double kLargeurDernierBulletin = 1500;
// Sort keys: kCleCode sits on the code column and kCleMois on hidden column 7. Check_TriMois
// chooses between them.
const QString kCleCode = QStringLiteral("Code");
const QString kCleMois = QStringLiteral("Mois");
// The same colour values as CouleurSections, used for the code column.
const QColor kFondCode(247, 242, 181);

// Command buttons are not auto-default. Only Cmd_Modifier becomes the default button, set by
// TListSalaries_RowChange.
QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    return b;
}
} // namespace

liste_personnel::liste_personnel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liste_personnel"));
    setWindowTitle(QStringLiteral("Liste du personnel"));
    TListSalaries = new Grille(this);
    TListSalaries->setObjectName(QStringLiteral("TListSalaries"));
    FrameCommandes = new QFrame(this);
    Cmd_AjoutSalarie = Bouton(FrameCommandes, "Cmd_AjoutSalarie", QString::fromUtf8("Ajouter un salarié"));
    Cmd_Modifier = Bouton(FrameCommandes, "Cmd_Modifier", QStringLiteral("&Modifier"));
    Cmd_nouveau_bulletin = Bouton(FrameCommandes, "Cmd_nouveau_bulletin", QStringLiteral("Lui ajouter un bulletin"));
    Cmd_imprimer = Bouton(FrameCommandes, "Cmd_imprimer", QStringLiteral("Imprimer"));
    Quitter = Bouton(FrameCommandes, "Quitter", QStringLiteral("&Fermer"));
    Check_personnel_present = new QCheckBox(QStringLiteral("Seulement le personnel présent"), FrameCommandes);
    Check_personnel_present->setText(QString::fromUtf8("Seulement le personnel présent"));
    Check_TriMois = new QCheckBox(QString::fromUtf8("Trier sur le dernier mois rémunéré"), FrameCommandes);
    Picture1 = new QLabel(FrameCommandes);
    Picture1->setPixmap(FrmImages::Instance().IconeSalarie);
    Picture1->setAlignment(Qt::AlignCenter);

    auto* commandes = new QVBoxLayout(FrameCommandes);
    commandes->addWidget(Picture1);
    // The commands stack down beside the list, and the stretch pushes the close button to the
    // bottom.
    for (QWidget* w : std::initializer_list<QWidget*>{Cmd_AjoutSalarie, Cmd_Modifier, Cmd_nouveau_bulletin,
                                                     Cmd_imprimer, Check_personnel_present, Check_TriMois})
        commandes->addWidget(w);
    commandes->addStretch();
    commandes->addWidget(Quitter);
    auto* mise = new QHBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    // The grid takes all the width the command frame leaves.
    mise->addWidget(TListSalaries, 1);
    mise->addWidget(FrameCommandes);

    connect(Cmd_AjoutSalarie, &QPushButton::clicked, this, &liste_personnel::Cmd_AjoutSalarie_Click);
    connect(Cmd_Modifier, &QPushButton::clicked, this, &liste_personnel::Cmd_Modifier_Click);
    connect(Cmd_nouveau_bulletin, &QPushButton::clicked, this, &liste_personnel::Cmd_nouveau_bulletin_Click);
    connect(Cmd_imprimer, &QPushButton::clicked, this, &liste_personnel::Cmd_imprimer_Click);
    connect(Quitter, &QPushButton::clicked, this, &liste_personnel::Quitter_Click);
    connect(Check_personnel_present, &QCheckBox::clicked, this, &liste_personnel::RemplirListePersonnel);
    connect(Check_TriMois, &QCheckBox::clicked, this, &liste_personnel::Check_TriMois_Click);
    connect(TListSalaries, &Grille::RowChange, this, &liste_personnel::TListSalaries_RowChange);
    connect(TListSalaries, &Grille::DoubleClick, this, &liste_personnel::TListSalaries_DoubleClick);
    connect(TListSalaries, &Grille::CellClick, this, &liste_personnel::TListSalaries_CellClick);
    connect(TListSalaries, &Grille::MouseDown, this, &liste_personnel::TListSalaries_MouseDown);
    connect(TListSalaries, &Grille::MouseMove, this, &liste_personnel::TListSalaries_MouseMove);
    connect(TListSalaries, &Grille::KeyDown, this, &liste_personnel::TListSalaries_KeyDown);
    connect(TListSalaries, &Grille::KeyPress, this, &liste_personnel::TListSalaries_KeyPress);
    // Refilled each time it becomes the active child window.
    SuivreActivationFille(this, [this] { Form_Activate(); });
    // Form_Load runs last, once the grid and the commands exist.
    Form_Load();
}

void liste_personnel::Form_Load()
{
    setWindowIcon(FrmImages::Instance().IconeSalarie);
    // The window takes the height of the MDI area's viewport, when there is one.
    if (QMdiArea* zone = ZoneFenetresFilles())
        resize(width(), zone->viewport()->height());
    // Wide enough for the commands beside the list and names and jobs in full.
    const double commandes = PixelsVersTwips(FrameCommandes->sizeHint().width(), DpiLogique(this));
    // With a command frame 2000 twips wide, the wanted width is max(10900, 2000 + 11250) = 13250.
    // The list part is 3 x 1200 + 1700 + 2 x 2800 + 350 = 11250.
    AjusterFeuille(this, static_cast<int>(std::max(kLargeurSouhaitee, commandes + kLargeurListeSouhaitee)), true);
    InitialiserGrille(*TListSalaries, 8, QString::fromUtf8("Code|Nom|Emploi|Entrée|Sortie|Dernier bulletin"),
                      QStringLiteral("LLLCCC"), QStringLiteral("1200|||1200|1200|1500"), QString());
    TListSalaries->SetColumnKey(kColonneCode, kCleCode);
    // Column 7 holds the month key used for sorting and is hidden.
    TListSalaries->SetColumnKey(7, kCleMois);
    TListSalaries->SetColumnVisible(7, false);
    TListSalaries->SetColumnBackColor(kColonneCode, kFondCode);
    SuivreLargeurGrille(*TListSalaries, [this] { AjusterColonnes(); });
    // Present staff only by default. The first fill happens on activation, not here.
    Check_personnel_present->setChecked(true);
}

void liste_personnel::Form_Activate()
{
    RemplirListePersonnel();
}

QString liste_personnel::CodeCourant() const
{
    const int ligne = TListSalaries->SelectedRow();
    // Returns "" when no row is current.
    return ligne >= 0 ? TListSalaries->CellText(ligne + 1, kColonneCode) : QString();
}

void liste_personnel::RemplirListePersonnel()
{
    Grille& g = *TListSalaries;
    // The current code is read before the grid is cleared, so it can be made current again after
    // the refill.
    const QString retenu = CodeCourant();
    // The sort key is set before filling, so the single sort at SetSorted(true) uses the checked
    // order.
    g.SetSortKey(Check_TriMois->isChecked() ? kCleMois : kCleCode);
    g.SetSortDirection(1);
    // The wait cursor covers reading the staff and rebuilding the grid. It is restored only at the
    // very end, after RowChange.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QVector<LignePersonnel> lignes;
    LignesListePersonnel(Check_personnel_present->isChecked(), &lignes);
    g.SetRedraw(false);
    g.Clear();
    g.SetSorted(false);
    // Cell by cell: a name or a job stored with a Tab stays in its cell.
    const double hauteur = LaSession().HauteurLigneGrille;
    g.AjouterLignes(static_cast<int>(lignes.size()), [&](int i, LigneAAjouter& rang) {
        rang.Textes(1, lignes[i].Cellules());
        rang.Hauteur(hauteur);
        rang.Gras(kColonneCode);
        MettreEnValeurCellule(rang, kColonneCode);
    });
    g.SetSorted(true);
    // If the kept code is empty or no longer listed, no row is current and the commands end up
    // disabled.
    for (int i = 0; i < g.RowCount() && !retenu.isEmpty(); ++i) {
        if (g.CellText(i + 1, kColonneCode) == retenu) {
            g.SetSelectedRow(i);
            break;
        }
    }
    g.SetRedraw(true);
    // Sets the commands from the row made current, or from none.
    TListSalaries_RowChange();
    QApplication::restoreOverrideCursor();
}

void liste_personnel::TListSalaries_RowChange()
{
    Cmd_Modifier->setEnabled(false);
    Cmd_nouveau_bulletin->setEnabled(false);
    Cmd_Modifier->setDefault(false);
    Cmd_Modifier->setText(QStringLiteral("Modifier"));
    const int ligne = TListSalaries->SelectedRow();
    // Nothing is enabled without a current row or while the payslip entry flag is set.
    if (ligne < 0 || DrapeauSaisie(DrapeauxSaisie::Bulletins))
        return;
    Cmd_Modifier->setEnabled(true);
    Cmd_Modifier->setDefault(true);
    // The caption names the employee: code A12 gives Modifier « A12 ».
    Cmd_Modifier->setText(QString::fromUtf8("Modifier « ") + CodeCourant() + QString::fromUtf8(" »"));
    // A new payslip is offered only to an employee whose leaving-date cell is empty.
    if (TListSalaries->CellText(ligne + 1, kColonneSortie).isEmpty())
        Cmd_nouveau_bulletin->setEnabled(true);
}

void liste_personnel::Cmd_AjoutSalarie_Click()
{
    // CodesAction::AjouterSalarie asks the employees editor for a new employee. The list is
    // refilled after OuvrirGestionSalaries returns, so the new employee shows.
    OuvrirGestionSalaries(CodesAction::AjouterSalarie);
    RemplirListePersonnel();
}

void liste_personnel::Cmd_Modifier_Click()
{
    const QString code = CodeCourant();
    if (code.isEmpty())
        return;
    // The editor opens on this employee's code, and the refill afterwards keeps that code current.
    OuvrirGestionSalaries(code);
    RemplirListePersonnel();
}

void liste_personnel::Cmd_nouveau_bulletin_Click()
{
    const QString code = CodeCourant();
    // Does nothing while no payslip window has installed its hand-off.
    if (!code.isEmpty())
        OuvrirBulletinPourSalarie(CodesAction::Ajouter, code);
}

void liste_personnel::Cmd_imprimer_Click()
{
    // The title carries the session's date of the day.
    ImprimerGrille(*TListSalaries, kColonnesImprimees,
                   QStringLiteral("Liste du personnel au ") + LaSession().DateDuJour, true);
}

void liste_personnel::Check_TriMois_Click()
{
    // Turning sorting off and on applies the new key to the rows already loaded, without reading
    // the staff again. The current row is dropped, so the commands stay disabled until a row is
    // chosen.
    TListSalaries->SetSortKey(Check_TriMois->isChecked() ? kCleMois : kCleCode);
    TListSalaries->SetSorted(false);
    TListSalaries->SetSorted(true);
    TListSalaries->SetSelectedRow(-1);
    TListSalaries_RowChange();
}

void liste_personnel::Quitter_Click()
{
    // When the list is shown inside the MDI area its parent is the subwindow, and the subwindow is
    // closed rather than the list alone.
    if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sousFenetre->close();
    else
        close();
}

void liste_personnel::TListSalaries_DoubleClick()
{
    // Follows the Modify button's state, so a payslip entry in progress blocks it too.
    if (Cmd_Modifier->isEnabled())
        Cmd_Modifier_Click();
}

void liste_personnel::TListSalaries_CellClick(int ligne, int colonne)
{
    // Only cells drawn with an underlined font act as links.
    if (ligne < 0 || !TListSalaries->CellFont(ligne + 1, colonne).underline())
        return;
    TListSalaries->SetSelectedRow(ligne);
    TListSalaries_RowChange();
    // Unlike the button, the link is not held back by a payslip entry: the
    // payslip window itself may open the employees editor meanwhile.
    Cmd_Modifier_Click();
}

void liste_personnel::TListSalaries_MouseDown(int bouton, int, double, double)
{
    // Only button 2 opens the popup. Its items mirror the two commands' enabled state, with Modify
    // as the default item, and the returned action code picks the handler.
    if (bouton != 2)
        return;
    FrmImages& images = FrmImages::Instance();
    images.Mnu_ListePersonnel_AjoutBulletin->setEnabled(Cmd_nouveau_bulletin->isEnabled());
    images.Mnu_ListePersonnel_Modifier->setEnabled(Cmd_Modifier->isEnabled());
    const QString code = AfficherMenuSurgissant(images.Mnu_ListePersonnel, images.Mnu_ListePersonnel_Modifier);
    if (code == CodesAction::Ajouter)
        Cmd_nouveau_bulletin_Click();
    else if (code == CodesAction::Modifier)
        Cmd_Modifier_Click();
    else if (code == CodesAction::AjouterSalarie)
        Cmd_AjoutSalarie_Click();
}

void liste_personnel::TListSalaries_MouseMove(int, int, double x, double y)
{
    CurseurSurLien(*TListSalaries, x, y);
}

void liste_personnel::TListSalaries_KeyDown(int& code, int majuscules)
{
    // code is cleared once a key is handled. Key 13 acts like a double click, so it too follows
    // Modify's state.
    if (code == 'K' && majuscules == 2) {
        code = 0;
        Cmd_imprimer_Click();
    } else if (code == 13) {
        code = 0;
        TListSalaries_DoubleClick();
    }
}

void liste_personnel::TListSalaries_KeyPress(int& caractere)
{
    // "+" adds an employee when that command is enabled; any other character searches the code
    // column.
    if (caractere == '+' && Cmd_AjoutSalarie->isEnabled()) {
        caractere = 0;
        Cmd_AjoutSalarie_Click();
        return;
    }
    RechercherInitialeGrille(*TListSalaries, caractere, kColonneCode);
}

void liste_personnel::keyPressEvent(QKeyEvent* evenement)
{
    // Keys that reach the window itself, outside the grid, get the same Ctrl+K and "+" handling;
    // other keys go on to QWidget.
    if (evenement->key() == Qt::Key_K && evenement->modifiers() == Qt::ControlModifier) {
        Cmd_imprimer_Click();
        return;
    }
    if (evenement->text() == QStringLiteral("+") && Cmd_AjoutSalarie->isEnabled()) {
        Cmd_AjoutSalarie_Click();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void liste_personnel::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The minimum size is applied on each resize, before the columns are recomputed.
    TailleMinimaleFeuille(this, kLargeurMini, kHauteurMini);
    AjusterColonnes();
}

// The name and job columns share what the others leave of the grid, half
// each, unless one needs more than its half and the other less: the one
// then takes from the other what it can spare (a long married name is read
// whole beside short jobs). The code and date columns keep
// their widths unless their titles or texts need more (a code of eight wide
// capitals, in bold), the last column is wide enough for its title and the
// longest month.
void liste_personnel::AjusterColonnes()
{
    Grille& g = *TListSalaries;
    for (int colonne : {kColonneCode, kColonneEntree, kColonneSortie})
        AjusterColonneAuContenu(g, colonne, kLargeurColonnes);
    g.SetColumnWidth(6, std::max({kLargeurDernierBulletin, LargeurTitreColonne(g, 6),
                                  LargeurTexteColonne(g, QStringLiteral("Septembre 0000"))}));
    const double reste = LargeurRestanteGrille(g, {kColonneNom, kColonneEmploi});
    // With no width left, the name and job columns keep their widths.
    if (reste <= 0)
        return;
    const auto besoin = [&g](int colonne) {
        return std::max(LargeurTitreColonne(g, colonne), LargeurContenuColonne(g, colonne));
    };
    const double nom = besoin(kColonneNom);
    const double emploi = besoin(kColonneEmploi);
    double largeurNom = reste / 2;
    // For example, with 6000 left, a name needing 4000 and a job needing 1500, the name gets
    // min(4000, 4500) = 4000 and the job 2000. With a job needing 5000 and a name 1000, the name
    // gets 6000 - min(5000, 5000) = 1000. When both need more than half, or both less, each gets
    // 3000.
    if (nom > reste / 2 && emploi < reste / 2)
        largeurNom = std::min(nom, reste - emploi);
    else if (emploi > reste / 2 && nom < reste / 2)
        largeurNom = reste - std::min(emploi, reste - nom);
    g.SetColumnWidth(kColonneNom, largeurNom);
    g.SetColumnWidth(kColonneEmploi, reste - largeurNom);
}

namespace {
// The one open staff list, kept across calls to OuvrirListePersonnel.
QPointer<liste_personnel> listePersonnel;
}

void OuvrirListePersonnel()
{
    const bool nouvelle = !listePersonnel;
    if (nouvelle) {
        listePersonnel = new liste_personnel;
        // Deleted on close, so listePersonnel becomes null and the next call builds a fresh list.
        listePersonnel->setAttribute(Qt::WA_DeleteOnClose);
    }
    AfficherFenetreFille(listePersonnel);
    // An open list keeps its state; it refills when it becomes active again.
    if (nouvelle)
        listePersonnel->Form_Activate();
}
