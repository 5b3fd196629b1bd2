/*
 * Offers the two exports in a two-row grid, one column naming the data and the other naming the
 * file. The constructor lays out the grid above the OK and Quitter buttons, wires OK, Quitter and
 * a double-click on the grid, then loads the grid at once. OK turns the selected row into an
 * export kind, runs the export, keeps the written path in CheminFichier and, on success only, asks
 * whether to reveal the file.
 */
#include "fenetres/reports/Exportation.h"

#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Sablier.h"
#include "fenetres/platform/Shell.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/reports/Exportations.h"

#include <QDir>
#include <QHBoxLayout>
#include <algorithm>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

Exportation::Exportation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Exportation"));
    Liste = new Grille(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    Quitter = new QPushButton(QStringLiteral("Quitter"), this);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(OK);
    boutons->addWidget(Quitter);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(Liste, 1);
    tout->addLayout(boutons);
    connect(OK, &QPushButton::clicked, this, &Exportation::OK_Click);
    connect(Quitter, &QPushButton::clicked, this, &Exportation::Quitter_Click);
    // A double-click exports the selected row, just as OK does.
    connect(Liste, &Grille::DoubleClick, this, &Exportation::OK_Click);
    resize(420, 200);
    Form_Load();
}

void Exportation::Form_Load()
{
    setWindowTitle(LireMessage(TextesExportations::Titre));
    InitialiserGrille(*Liste, 3, QStringLiteral("Exportation|Fichier"), QStringLiteral("LL"), QStringLiteral("2500"),
                      QString());
    Liste->AddRow(QStringLiteral("Salariés\tsalaries"));
    Liste->AddRow(QStringLiteral("Feuilles de rémunérations\tfeuilles_remunerations"));
    Liste->SetSelectedRow(0);
    // The file name column takes what the grid has left.
    SuivreLargeurGrille(*Liste, [this] {
        // Recomputed whenever the grid's width changes; the column never drops below 1440, so with
        // 1000 left over it still gets 1440.
        Liste->SetColumnWidth(2, std::max(1440.0, LargeurRestanteGrille(*Liste, {2})));
    });
    CentrerFeuilleSur(this, FenetrePrincipale());
}

void Exportation::OK_Click()
{
    // Row 1 gives the payslips; row 0 or any other selected row value gives the employees.
    const GenreExportation genre =
        Liste->SelectedRow() == 1 ? GenreExportation::Bulletins : GenreExportation::Salaries;
    ResultatExportation resultat;
    {
        // The inner block ends the Sablier before the question below is asked.
        Sablier sablier;
        resultat = Exporter(genre);
    }
    // The path is kept even when the export failed.
    CheminFichier = resultat.Chemin;
    // A failure has been reported: there is no file to show.
    if (!resultat.Reussi)
        return;
    if (LesDialogues().Question(LaSession().TitreApplication,
                                LireMessage(TextesExportations::Enregistre, QDir::toNativeSeparators(CheminFichier)),
                                IconeMessage::Question, true))
        RevelerFichierOuPrevenir(CheminFichier);
}

void Exportation::Quitter_Click()
{
    close();
}
