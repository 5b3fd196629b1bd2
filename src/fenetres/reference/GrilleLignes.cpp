/*
 * Shared routines of the line-type grids. PreparerGrilleLignes runs once, when a window lays out
 * its grid. RemplirGrilleLignes runs on each refill, with the rows and a callback that writes the
 * window's own data cells. CodeDeLigne and EstLien then read rows back for the window's handlers,
 * and MenuLignes2 shows the shared popup. Grid cell rows are numbered from 1, so list row i is
 * read at cell row i + 1.
 */
#include "fenetres/reference/GrilleLignes.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/Grille.h"
#include "noyau/common/Etat.h"
#include "noyau/reference/ListeLignes.h"

#include <QAction>

namespace {
// Sort key that PreparerGrilleLignes puts on the grid's last column and makes the grid's active
// sort key.
const QString kCleTri = QStringLiteral("Rgt01");
}

QColor CouleurSections()
{
    return QColor(247, 242, 181);
}

void PreparerGrilleLignes(Grille& grille, int nbColonnes, const QString& titres, const QString& alignements)
{
    InitialiserGrille(grille, nbColonnes, titres, alignements, QString(), QString());
    grille.SetColumnBackColor(1, CouleurSections());
    // The key column is the last column: with 10 columns it is column 9.
    const int cle = nbColonnes - 1;
    grille.SetColumnKey(cle, kCleTri);
    grille.SetSortKey(kCleTri);
    grille.SetSortDirection(1);
}

void RemplirGrilleLignes(Grille& grille, const QList<RangeeLignes>& rangees, CellulesRangee cellules,
                         QString codeCourant)
{
    grille.SetRedraw(false);
    grille.Clear();
    // Rows go in unsorted. SetSorted(true) then orders them once on the key, before the search for
    // codeCourant, so the row found is the row shown.
    grille.SetSorted(false);
    const int cle = grille.ColumnCount() - 1;
    const double hauteur = LaSession().HauteurLigneGrille;
    grille.AjouterLignes(static_cast<int>(rangees.size()), [&](int i, LigneAAjouter& ligne) {
        const RangeeLignes& r = rangees[i];
        ligne.Texte(1, r.code);
        ligne.Texte(2, r.libelle);
        ligne.Texte(cle, r.cle);
        // A heading row keeps only its code, label and key, on the section colour with the label
        // centred. The return skips the data cells and the bold link styling of ordinary rows.
        if (r.titre) {
            FormaterDerniereLigne(ligne, CouleurSections());
            ligne.Alignement(2, Qt::AlignHCenter);
            return;
        }
        cellules(r, ligne);
        ligne.Gras(1);
        ligne.Hauteur(hauteur);
        MettreEnValeurCellule(ligne, 1);
    });
    grille.SetSorted(true);
    // No row stays current when codeCourant is empty or matches no row.
    grille.SetSelectedRow(-1);
    if (!codeCourant.isEmpty())
        for (int i = 0; i < grille.RowCount(); ++i)
            if (grille.CellText(i + 1, 1) == codeCourant) {
                grille.SetSelectedRow(i);
                break;
            }
    grille.SetRedraw(true);
}

QString CodeDeLigne(const Grille& grille, int ligne)
{
    if (ligne < 0 || ligne >= grille.RowCount())
        return QString();
    return grille.CellText(ligne + 1, 1);
}

bool EstLien(const Grille& grille, int ligne, int colonne)
{
    return ligne >= 0 && colonne > 0 && grille.CellFont(ligne + 1, colonne).underline();
}

QString MenuLignes2(const QPushButton* modifier, const QPushButton* dupliquer, const QPushButton* ajouter,
                    bool modifierParDefaut)
{
    FrmImages& images = FrmImages::Instance();
    images.ModifierLigne2->setEnabled(modifier->isEnabled());
    images.cmd_dupliquer->setEnabled(dupliquer->isEnabled());
    images.AjouterLigne2->setEnabled(ajouter->isEnabled());
    const QString action =
        AfficherMenuSurgissant(images.Lignes2, modifierParDefaut ? images.ModifierLigne2 : nullptr);
    images.ModifierLigne2->setEnabled(true);
    images.AjouterLigne2->setEnabled(true);
    return action;
}
