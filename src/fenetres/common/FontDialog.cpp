/*
 * A modal dialog that lists every font family the system offers in a sorted grid. Each row is
 * drawn in its own typeface, and the current printing font is preselected. The constructor builds
 * and lays out the widgets and runs Form_Load once to set up the grid. Every showing then refills
 * the grid through Form_Activate, under the hourglass and with the progress bar running. OK or a
 * double-click stores the selected family in LesParametres().PoliceImpression; a key typed in the
 * grid jumps to a matching initial.
 */
#include "fenetres/common/FontDialog.h"

#include "fenetres/common/CopieFichierProgression.h"
#include "noyau/common/Etat.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/platform/Sablier.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FontDialog::FontDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QString::fromUtf8("Police d'impression"));
    ListPolices = new Grille(this);
    ListPolices->setObjectName(QStringLiteral("ListPolices"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    // The bar starts hidden; AfficherProgression shows it while the list fills, and Form_Activate
    // hides it again at the end.
    InitialiserProgression(ProgressBar1);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    Annuler = new QPushButton(QStringLiteral("Annuler"), this);
    Annuler->setObjectName(QStringLiteral("Annuler"));

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(ProgressBar1, 1);
    boutons->addStretch();
    boutons->addWidget(cmdOK);
    boutons->addWidget(Annuler);
    auto* mise = new QVBoxLayout(this);
    mise->addWidget(ListPolices, 1);
    mise->addLayout(boutons);
    resize(420, 480);

    connect(cmdOK, &QPushButton::clicked, this, &FontDialog::cmdOK_Click);
    connect(Annuler, &QPushButton::clicked, this, &FontDialog::Annuler_Click);
    connect(ListPolices, &Grille::DoubleClick, this, &FontDialog::ListPolices_DblClick);
    connect(ListPolices, &Grille::KeyPress, this, &FontDialog::ListPolices_KeyPress);
    // Form_Load runs here, before any showing, so the grid's columns and sorting are set before
    // Form_Activate first fills it.
    Form_Load();
}

void FontDialog::Form_Load()
{
    InitialiserGrille(*ListPolices, 2, QString::fromUtf8("Polices de caractères disponibles"), QString(), QString(),
                      QString());
    // The grid has its size once the window's layout has placed it.
    if (layout())
        layout()->activate();
    // Column 1 takes the grid's width converted to twips, less 300. For example, 400 pixels at 15
    // twips per pixel gives 6000 - 300 = 5700.
    ListPolices->SetColumnWidth(1, ListPolices->width() * ListPolices->TwipsParPixelX() - 300);
    ListPolices->SetGridLines(Grille::TousTraits);
    ListPolices->SetSortKey(QStringLiteral("T1"));
    ListPolices->SetSortDirection(1);
    ListPolices->SetSorted(true);
    CentrerFeuilleSur(this, FenetrePrincipale());
}

void FontDialog::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    Form_Activate();
}

void FontDialog::Form_Activate()
{
    InitialiserProgression(ProgressBar1);
    const Sablier sablier;
    const QStringList polices = QFontDatabase::families();
    const int nombre = static_cast<int>(polices.size());
    ListPolices->SetRedraw(false);
    ListPolices->Clear();
    // Sorting is switched off while the rows go in and back on after the loop, so the grid sorts
    // once over the complete list.
    ListPolices->SetSorted(false);
    const double hauteur = 350;
    for (int i = 0; i < nombre; ++i) {
        AfficherProgression(0, nombre - 1, i, ProgressBar1);
        // The trailing tab leaves the second column empty; the family name sits in column 1.
        ListPolices->AddRow(polices[i] + QLatin1Char('\t'));
        // Cell rows count from 1 while row indices count from 0: the row at index 4 has its cells
        // on row 5. That is why the height is set on cellule - 1.
        const int cellule = ListPolices->LastAddedRow() + 1;
        ListPolices->SetCellFontName(cellule, 1, polices[i]);
        ListPolices->SetCellFontSize(cellule, 1, 10);
        ListPolices->SetRowHeight(cellule - 1, hauteur);
    }
    ListPolices->SetSorted(true);
    const QString police = LesParametres().PoliceImpression;
    // The search runs after sorting, so index i is a row of the sorted list.
    for (int i = 0; i < ListPolices->RowCount(); ++i) {
        AfficherProgression(0, nombre - 1, i, ProgressBar1);
        // The comparison is exact text, and the first matching row is selected before the loop
        // stops.
        if (ListPolices->CellText(i + 1, 1) == police) {
            ListPolices->SetSelectedRow(i);
            break;
        }
    }
    ListPolices->SetRedraw(true);
    ProgressBar1->hide();
}

void FontDialog::cmdOK_Click()
{
    // Without a selected row there is nothing chosen: the font stays.
    const int ligne = ListPolices->SelectedRow();
    if (ligne >= 0)
        LesParametres().PoliceImpression = ListPolices->CellText(ligne + 1, 1);
    accept();
}

void FontDialog::Annuler_Click()
{
    reject();
}

void FontDialog::ListPolices_DblClick()
{
    // A double-click acts as OK: it stores the selected family and closes the dialog.
    cmdOK_Click();
}

void FontDialog::ListPolices_KeyPress(int& caractere)
{
    // The typed character goes to RechercherInitialeGrille, which searches column 1.
    RechercherInitialeGrille(*ListPolices, caractere, 1);
}

void ChoisirPoliceImpression()
{
    // The dialog lives on the stack, parented to the main window, for the length of the modal run.
    FontDialog dialogue(FenetrePrincipale());
    ExecuterModal(dialogue);
}
