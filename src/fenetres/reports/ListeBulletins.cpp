/*
 * Lists the stored payslips of a period, for one or all employees, in a multi-select grid ending
 * with a TOTAUX row. From that grid the payslips can be printed or opened for modification or
 * deletion. The constructor builds the period and employee selectors, the buttons and the grid;
 * Form_Load, run once by the base class, fills the selectors, sets the grid's columns and sort,
 * and positions the current year. A period change only empties the grid and makes Lister the
 * default button, an employee change lists at once, and activation lists whenever the grid is
 * empty. Selected rows give payslip numbers, which the context menu, a double-click or printing
 * hand to the payslip window or the printed view.
 */
#include "fenetres/reports/ListeBulletins.h"

#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ImpressionGrille.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/payslips/ApercuBulletins.h"
#include "fenetres/platform/Sablier.h"
#include "fenetres/reports/OutilsRapports.h"
#include "fenetres/reports/VoisinsRapports.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/CodesClavier.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/Etat.h"
#include "noyau/reports/ListeBulletinsDonnees.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPalette>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {


// Number of the status-bar help message shown on activation.
constexpr int kTexteAide = 56;
// Grid column numbers of the name and the first name, the two columns AjusterColonnes sizes apart
// from the others.
constexpr int kColonneNom = 2;
constexpr int kColonnePrenom = 3;
constexpr int kAucunBulletinChoisi = 58;   // message box
// Also used as the background of the employee's name label.
const QColor kFondTotaux(247, 242, 181);
const QColor kTexteNom(1, 71, 107);

bool SaisieBulletinEnCours()
{
    // The fifth character of DrapeauxSaisie is "O" while a payslip entry is in progress; opening a
    // payslip from the list is then refused.
    return LaSession().DrapeauxSaisie.mid(4, 1) == QLatin1String("O");
}

} // namespace

ListeBulletins::ListeBulletins() : FenetreFilleRapport(QStringLiteral("ListeBulletins"))
{
    setWindowTitle(QStringLiteral("Liste des bulletins de rémunération"));

    Frame1 = new QFrame(this);
    auto* selection = new QGridLayout(Frame1);
    // Index 0 is the start of the period and index 1 its end. Each takes layout columns 3i to
    // 3i+2, so 0 to 2 and 3 to 5.
    const char* libelles[2] = {"A partir de", "jusque"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(libelles[i]), Frame1);
        MoisFeuille[i] = new QComboBox(Frame1);
        MoisFeuille[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Never narrower than the longest month: the window's minimum size
        // keeps room for it.
        MoisFeuille[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        AnneeFeuille[i] = new QComboBox(Frame1);
        selection->addWidget(Label1[i], 0, 3 * i);
        selection->addWidget(MoisFeuille[i], 0, 3 * i + 1);
        selection->addWidget(AnneeFeuille[i], 0, 3 * i + 2);
        // activated is emitted only on a user's choice, so setting the combos from code never
        // empties the grid.
        connect(MoisFeuille[i], qOverload<int>(&QComboBox::activated), this, &ListeBulletins::Periode_Click);
        connect(AnneeFeuille[i], qOverload<int>(&QComboBox::activated), this, &ListeBulletins::Periode_Click);
    }
    CodeSalarie = new QComboBox(Frame1);
    CodeSalarie->setObjectName(QStringLiteral("CodeSalarie"));
    CodeSalarie->setEditable(true);
    // Typed codes are never added as items.
    CodeSalarie->setInsertPolicy(QComboBox::NoInsert);
    CodeSalarie->setMinimumContentsLength(8);
    NomSalarie = new QLabel(Frame1);
    NomSalarie->setObjectName(QStringLiteral("NomSalarie"));
    selection->addWidget(new QLabel(QStringLiteral("Salarié"), Frame1), 1, 0);
    selection->addWidget(CodeSalarie, 1, 1, 1, 2);
    selection->addWidget(NomSalarie, 1, 3, 1, 3);
    selection->setColumnStretch(6, 1);
    // currentTextChanged fires on every edit of the editable text, so each keystroke empties the
    // grid and lists again.
    connect(CodeSalarie, &QComboBox::currentTextChanged, this, &ListeBulletins::CodeSalarie_Change);

    FrameCommandes = new QFrame(this);
    auto* commandes = new QHBoxLayout(FrameCommandes);
    Lister = new QPushButton(QStringLiteral("&Lister"), FrameCommandes);
    Cmd_imprimer = new QPushButton(QStringLiteral("Imprimer les bulletins"), FrameCommandes);
    Quitter = new QPushButton(QStringLiteral("Fermer"), FrameCommandes);
    for (QPushButton* b : {Lister, Cmd_imprimer, Quitter})
        commandes->addWidget(b);
    connect(Lister, &QPushButton::clicked, this, &ListeBulletins::Lister_Click);
    connect(Cmd_imprimer, &QPushButton::clicked, this, &ListeBulletins::Cmd_imprimer_Click);
    connect(Quitter, &QPushButton::clicked, this, &ListeBulletins::Quitter_Click);

    ListBulletins = new Grille(this);
    ListBulletins->setObjectName(QStringLiteral("ListBulletins"));
    // Several payslips can be selected and printed together.
    ListBulletins->SetMultiSelect(true);
    connect(ListBulletins, &Grille::DoubleClick, this, &ListeBulletins::ListBulletins_DblClick);
    connect(ListBulletins, &Grille::CellClick, this, &ListeBulletins::ListBulletins_CellClick);
    connect(ListBulletins, &Grille::MouseDown, this, &ListeBulletins::ListBulletins_MouseDown);
    connect(ListBulletins, &Grille::MouseMove, this, &ListeBulletins::ListBulletins_MouseMove);

    auto* haut = new QHBoxLayout;
    haut->addWidget(Frame1, 1);
    haut->addWidget(FrameCommandes);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addWidget(ListBulletins, 1);
    setWindowIcon(FrmImages::Instance().IconeListeBulletins);
}

void ListeBulletins::Form_Load()
{
    Cmd_imprimer->setToolTip(QStringLiteral("Aperçu avant impression / Impression"));
    InitialiserGrille(*ListBulletins, 11, QStringLiteral("Code|Nom|Prénom|Date|Heures|Brut|Net à payer|Imposable"),
                      QStringLiteral("LLLCRRRRII"), QString(), QString());
    SuivreLargeurGrille(*ListBulletins, [this] { AjusterColonnes(); });
    // The list is sorted on the key column named DateMois.
    ListBulletins->SetColumnKey(ColonnesListeBulletins::Cle, QStringLiteral("DateMois"));
    ListBulletins->SetSortKey(QStringLiteral("DateMois"));
    ListBulletins->SetSortDirection(1);
    ListBulletins->SetSorted(true);
    for (int i = 0; i < 2; ++i) {
        RemplirComboMois(MoisFeuille[i]);
        RemplirComboAnnees(AnneeFeuille[i]);
    }
    {
        // Filling the combo emits no change, so no listing runs before the period is positioned
        // below.
        const QSignalBlocker bloqueur(CodeSalarie);
        RemplirSalariesEtTous(CodeSalarie);
    }
    NomSalarie->setAutoFillBackground(true);
    QPalette palette = NomSalarie->palette();
    palette.setColor(QPalette::Window, kFondTotaux);
    palette.setColor(QPalette::WindowText, kTexteNom);
    NomSalarie->setPalette(palette);
    NomSalarie->setText(QStringLiteral("Tous les salariés"));
    PositionnerPeriodeCourante();
    // Printing stays off until a listing has run.
    Cmd_imprimer->setEnabled(false);
    AjusterFeuille(this, 12900, true);
    AjusterColonnes();
}

void ListeBulletins::PositionnerPeriodeCourante()
{
    const QSignalBlocker b0(MoisFeuille[0]), b1(MoisFeuille[1]);
    MoisFeuille[0]->setCurrentIndex(0);
    // The default period runs from the first to the last month entry of the current year. The year
    // is read from the last four characters of DateDuJour.
    MoisFeuille[1]->setCurrentIndex(MoisFeuille[1]->count() - 1);
    const int annee = LaSession().DateDuJour.right(4).toInt();
    for (QComboBox* annees : AnneeFeuille)
        SelectionnerAnnee(annees, annee);
}

void ListeBulletins::Form_Activate()
{
    EcrireAideBarreEtat(LireMessage(kTexteAide));
    // Only Clear leaves the grid empty, since a listing always adds the TOTAUX row. Activation
    // therefore lists again after a period change or ViderListeBulletins, and otherwise keeps the
    // rows.
    if (ListBulletins->RowCount() == 0)
        Lister_Click();
}

void ListeBulletins::Lister_Click()
{
    Cmd_imprimer->setEnabled(false);
    Lister->setDefault(true);
    const PeriodeRapport periode = PeriodeDesListes(MoisFeuille, AnneeFeuille);
    TextePeriode = periode.Texte();
    Sablier sablier;
    // Redraw is off while the grid is emptied and refilled, and back on once every row is in.
    ListBulletins->SetRedraw(false);
    ListBulletins->Clear();
    const ListeBulletinsDonnees liste = ListerBulletins(periode, NumeroSalarieChoisi);
    const double hauteur = LaSession().HauteurLigneGrille;
    const int payes = static_cast<int>(liste.Lignes.size());
    // The rows come in the grid's order, the "TOTAUX" row last: one pass
    // fills them, each with its looks.
    ListBulletins->AjouterLignes(payes + 1, [&](int i, LigneAAjouter& rang) {
        const LigneListeBulletins& ligne = i < payes ? liste.Lignes[i] : liste.Totaux;
        rang.Textes(1, ligne.Cellules);
        rang.Hauteur(hauteur);
        if (i < payes) {
            // Each payslip's period cell is highlighted; a click on it opens that payslip through
            // ListBulletins_CellClick.
            MettreEnValeurCellule(rang, ColonnesListeBulletins::Periode);
            return;
        }
        for (int j = 1; j <= 8; ++j) {
            rang.Fond(j, kFondTotaux);
            rang.Gras(j);
        }
    });
    ListBulletins->SetRedraw(true);
    // Makes the last row, TOTAUX, the top row shown.
    ListBulletins->SetTopRow(ListBulletins->RowCount() - 1);
    Cmd_imprimer->setEnabled(ListBulletins->RowCount() > 0);
}

QVector<int> ListeBulletins::BulletinsSelectionnes() const
{
    QVector<int> numeros;
    // The "TOTAUX" row is never printed.
    for (int i = 0; i < ListBulletins->RowCount() - 1; ++i)
        if (ListBulletins->IsRowSelected(i))
            numeros.append(ListBulletins->CellText(i + 1, ColonnesListeBulletins::Numero).toInt());
    return numeros;
}

void ListeBulletins::Cmd_imprimer_Click()
{
    const QVector<int> numeros = BulletinsSelectionnes();
    // An empty selection, or one holding only the TOTAUX row, is refused with a message.
    if (numeros.isEmpty()) {
        AfficherErreur(kAucunBulletinChoisi);
        return;
    }
    AfficherBulletinsImprimes(numeros, QStringLiteral("Bulletins"));
}

void ListeBulletins::CodeSalarie_Change()
{
    ListBulletins->Clear();
    // The chosen employee's number is kept for the listings that follow.
    NumeroSalarieChoisi = ChoisirSalarie(CodeSalarie, NomSalarie);
    // The frame holds the minimum last given it: the window grows for a
    // longer name, or goes back for a shorter one, once the layouts have
    // taken its measure.
    QTimer::singleShot(0, this, [this] { GarderPlaceAuxControles(true); });
    Lister_Click();
}

void ListeBulletins::GarderPlaceAuxControles(bool autourDuCentre)
{
    // Nothing is measured while the window is hidden.
    if (isVisible())
        TailleMinimaleFeuilleEtControles(this, 10290, 6540, autourDuCentre, NomSalarie);
}

void ListeBulletins::Periode_Click()
{
    // A new period only empties the grid; listing waits for Lister or Enter.
    ListBulletins->Clear();
    Lister->setDefault(true);
}

int ListeBulletins::BulletinCourant() const
{
    const int ligne = ListBulletins->SelectedRow();
    // Selection rows are 0-based and cell rows 1-based. No selection gives 0, which OuvrirBulletin
    // ignores.
    return ligne < 0 ? 0 : ListBulletins->CellText(ligne + 1, ColonnesListeBulletins::Numero).toInt();
}

void ListeBulletins::OuvrirBulletin(const QString& action, int numero)
{
    // A number of 0 means there is no payslip, and nothing opens.
    if (numero != 0)
        OuvrirBulletinDepuisListe(action, numero);
}

void ListeBulletins::ListBulletins_DblClick()
{
    if (ListBulletins->SelectedRow() < 0 || SaisieBulletinEnCours())
        return;
    OuvrirBulletin(CodesAction::Modifier, BulletinCourant());
}

void ListeBulletins::ListBulletins_CellClick(int ligne, int colonne)
{
    // Only the period cell of a payslip row acts; the last row, TOTAUX, and the other columns are
    // ignored.
    if (ligne < 0 || ligne >= ListBulletins->RowCount() - 1 || colonne != ColonnesListeBulletins::Periode)
        return;
    ListBulletins_DblClick();
}

void ListeBulletins::ListBulletins_MouseDown(int bouton, int, double, double)
{
    if (bouton != BoutonsSouris::Droit)
        return;
    const QVector<int> numeros = BulletinsSelectionnes();
    // With several rows selected, the menu acts on the last one; the number is 0 when none is
    // selected.
    const int n = numeros.isEmpty() ? 0 : numeros.last();
    FrmImages& images = FrmImages::Instance();
    images.ImprimerBulletin->setEnabled(!numeros.isEmpty());
    // Modify and delete need exactly one payslip and no entry in progress.
    const bool unSeul = numeros.size() == 1 && !SaisieBulletinEnCours();
    images.ModifierBulletin->setEnabled(unSeul);
    images.SupprimerBulletin->setEnabled(unSeul);
    const QString code = AfficherMenuSurgissant(
        images.ListeLignes, EstDernierBulletinAnnee(n) ? images.ModifierBulletin : images.ImprimerBulletin);
    for (QAction* item : {images.ImprimerBulletin, images.ModifierBulletin, images.SupprimerBulletin})
        item->setEnabled(true);
    if (code == CodesAction::Modifier || code == CodesAction::Supprimer)
        OuvrirBulletin(code, n);
    else if (code == CodesAction::InsererOuImprimer)
        Cmd_imprimer_Click();
}

void ListeBulletins::ListBulletins_MouseMove(int, int, double x, double y)
{
    CurseurSurLien(*ListBulletins, x, y);
}

void ListeBulletins::keyPressEvent(QKeyEvent* evenement)
{
    // Ctrl+K alone, with no other modifier, prints the grid titled with the code and the period
    // text of the last listing.
    if (evenement->key() == Qt::Key_K && evenement->modifiers() == Qt::ControlModifier) {
        ImprimerGrille(*ListBulletins, 8,
                       QStringLiteral("Bulletins ") + CodeEtBlanc(CodeSalarie->currentText()) + TextePeriode, true);
        return;
    }
    // Enter lists only while Lister is the default button, as after a listing or a period change.
    if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) && Lister->isDefault()) {
        Lister_Click();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void ListeBulletins::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // On resize the minimum size is kept without recentring; after an employee change it is kept
    // around the centre.
    GarderPlaceAuxControles(false);
    AjusterColonnes();
}

void ListeBulletins::AjusterColonnes()
{
    // The columns keep their widths, grown with the window, and the name
    // column takes what the grid has left. A first name too long for its
    // cell is cut there and pushes no other column aside; codes, months
    // and figures, of bounded width, stay whole.
    Grille& g = *ListBulletins;
    const double largeur = width() * g.TwipsParPixelX();
    // Widths are in twips and scale with the window but never shrink. A 19980-twip window doubles
    // them, taking the code column from 1000 to 2000, while any window up to 9990 keeps them as
    // given.
    const double echelle = std::max(1.0, largeur / 9990.0);
    // Index 0 is unused and the name column's 0 is never read. The first name's 0 makes that
    // column exactly the width of its title.
    const double largeurs[9] = {0, 1000, 0, 1500, 1500, 700, 1100, 1100, 1100};
    for (int j = 1; j <= 8; ++j)
        if (j == kColonnePrenom)
            g.SetColumnWidth(j, std::max(largeurs[j] * echelle, LargeurTitreColonne(g, j)));
        else if (j != kColonneNom)
            AjusterColonneAuContenu(g, j, largeurs[j] * echelle);
    // The name column is sized last, from what the other columns leave, and never below 600.
    g.SetColumnWidth(kColonneNom, std::max(600.0, LargeurRestanteGrille(g, {kColonneNom})));
}
