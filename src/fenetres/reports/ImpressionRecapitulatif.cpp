/*
 * Prints the summary grid. ImprimerRecapitulatif copies the grid's titles and eight columns of
 * cells into one document table and sets table-wide defaults. It then copies each cell's alignment
 * and either its bold and italic (general view) or its background (the other view), and styles the
 * title row last. EnTeteRecapitulatif draws the page header from the page's top-left corner, then
 * puts back the document's position, fill and bold state.
 */
#include "fenetres/reports/ImpressionRecapitulatif.h"

#include "fenetres/common/Documents.h"
#include "fenetres/platform/DocumentRendu.h"
#include "fenetres/platform/Grille.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Document.h"

namespace {

// Each view has eight columns whose widths add up to 19 cm: 2+6+2+1.5+2+1.5+2+2 here, and
// 2+6.5+1.5+5×1.8 on the next line.
const QString kColonnesGeneral = QStringLiteral("^2cm|^6cm|^2cm|^1.5cm|^2cm|^1.5cm|^2cm|^2cm");
const QString kColonnesParCotisation = QStringLiteral("^2cm|^6.5cm|^1.5cm|^1.8cm|^1.8cm|^1.8cm|^1.8cm|^1.8cm");
constexpr CouleurDocument kFondLigneTotaux(220, 255, 255);
constexpr CouleurDocument kFondEntete(135, 206, 235);
constexpr CouleurDocument kFondTitre(173, 216, 230);
// Grid columns 1 to 8 are copied; column 0 is never read.
constexpr int kColonnes = 8;

// Only the horizontal flag matters, and left is checked first. AlignLeft|AlignVCenter gives
// GaucheHaut, while a purely vertical alignment leaves the cell untouched.
void Alignement(Document& d, int ligne, int colonne, Qt::Alignment a)
{
    AlignementTexte alignement;
    if (a & Qt::AlignLeft)
        alignement = AlignementTexte::GaucheHaut;
    else if (a & Qt::AlignHCenter)
        alignement = AlignementTexte::CentreHaut;
    else if (a & Qt::AlignRight)
        alignement = AlignementTexte::DroiteHaut;
    else
        return;
    d.TableCell(ReglageCellule::Alignement, ligne, colonne, QVariant::fromValue(alignement));
}

// Font size, bold and alignment stay set on the document after the box is drawn.
void Titre(Document& d, const QString& texte, const char* haut, const char* hauteur, double taille, bool gras,
           AlignementTexte alignement)
{
    d.Police.Taille = taille;
    d.Police.Gras = gras;
    d.TextAlign = alignement;
    d.TextBox(texte, "10cm", haut, "10cm", hauteur);
}

} // namespace

void ImprimerRecapitulatif(Document& d, const Grille& grille, bool vueGenerale)
{
    const int lignes = grille.RowCount();
    QVector<QStringList> corps;
    // Body rows are read from 1 to RowCount, and the titles from row 0.
    for (int ligne = 1; ligne <= lignes; ++ligne) {
        QStringList rang;
        for (int colonne = 1; colonne <= kColonnes; ++colonne)
            rang.append(grille.CellText(ligne, colonne));
        corps.append(rang);
    }
    QStringList titres;
    for (int colonne = 1; colonne <= kColonnes; ++colonne)
        titres.append(grille.CellText(0, colonne));

    PreparerDocument(d, QStringLiteral("4cm"), 1, true);
    d.StartTable();
    d.AddTableFromArray(vueGenerale ? kColonnesGeneral : kColonnesParCotisation, titres.join(QLatin1Char('|')), corps);
    // These defaults cover the whole table from the title row on. They are set first so that the
    // per-cell settings below override them.
    d.TableCell(ReglageCellule::CouleurTexte, 0, 1, -1, -1, QVariant::fromValue(kNoir));
    d.TableCell(ReglageCellule::CouleurFond, 0, 1, -1, -1, QVariant::fromValue(kBlanc));
    d.TableCell(ReglageCellule::PoliceNom, 0, 1, -1, -1, LesParametres().PoliceImpression);
    for (int ligne = 1; ligne <= lignes; ++ligne) {
        for (int colonne = 1; colonne <= kColonnes; ++colonne) {
            Alignement(d, ligne, colonne, grille.CellAlignment(ligne, colonne));
            // Body cells print at 9 points, the titles at 8.
            d.TableCell(ReglageCellule::PoliceTaille, ligne, colonne, 9);
            if (vueGenerale) {
                const QFont police = grille.CellFont(ligne, colonne);
                d.TableCell(ReglageCellule::PoliceGras, ligne, colonne, police.bold());
                d.TableCell(ReglageCellule::PoliceItalique, ligne, colonne, police.italic());
            } else {
                const QColor fond = grille.CellBackColor(ligne, colonne);
                // Only cells with a background of their own in the grid get one; the others keep
                // the white default.
                if (fond.isValid())
                    d.TableCell(ReglageCellule::CouleurFond, ligne, colonne, QVariant::fromValue(EnCouleurDocument(fond)));
            }
        }
        // The funds' totals and the section rows are shaded whole.
        if (vueGenerale && grille.CellFont(ligne, 2).bold())
            d.TableCell(ReglageCellule::CouleurFond, ligne, 1, ligne, kColonnes, QVariant::fromValue(kFondLigneTotaux));
    }
    // The title row is styled last, over the table-wide defaults set above.
    d.TableCell(ReglageCellule::Alignement, 0, 1, 0, kColonnes, QVariant::fromValue(AlignementTexte::CentreHaut));
    d.TableCell(ReglageCellule::CouleurFond, 0, 1, 0, kColonnes, QVariant::fromValue(kFondEntete));
    d.TableCell(ReglageCellule::CouleurTexte, 0, 1, 0, kColonnes, QVariant::fromValue(kNoir));
    d.TableCell(ReglageCellule::PoliceTaille, 0, 1, 0, kColonnes, 8);
    d.EndTable();
    d.EndDoc();
}

void EnTeteRecapitulatif(Document& d, const QString& textePeriode, const QString& nomSalarie)
{
    // The position is saved so the header can be drawn from the page's origin without moving where
    // the table continues.
    const double x = d.CurrentX, y = d.CurrentY;
    d.CurrentX = 0;
    d.CurrentY = 0;
    ImprimerEnTeteAssociation(d);
    // Fill style and colour are restored after the rectangle so that later drawing is not filled.
    const StyleRemplissage remplissage = d.Remplissage;
    const CouleurDocument couleur = d.CouleurRemplissage;
    d.Remplissage = StyleRemplissage::Plein;
    d.CouleurRemplissage = kFondTitre;
    d.DrawRectangle("10cm", "1cm", "20cm", "2.7cm");
    d.Remplissage = remplissage;
    d.CouleurRemplissage = couleur;
    Titre(d, QStringLiteral("Récapitulatif"), "1cm", "0.7cm", 14, true, AlignementTexte::CentreHaut);
    Titre(d, textePeriode, "1.7cm", "0.5cm", 10, false, AlignementTexte::CentreHaut);
    Titre(d, nomSalarie, "2.2cm", "0.5cm", 10, true, AlignementTexte::CentreHaut);
    Titre(d, QStringLiteral("Page ") + QString::number(d.CurrentPage()), "3.5cm", "0.5cm", 10, true,
          AlignementTexte::DroiteHaut);
    // The last Titre call left bold set.
    d.Police.Gras = false;
    d.CurrentX = x;
    d.CurrentY = y;
}
