/*
 * Copies a grid's header and cells to the clipboard as tab-separated text and, when asked, prints
 * the grid through the shared print preview. Each data cell keeps its alignment, font size, bold,
 * italic and colours. The column widths go to MiseEnPageColonnes, which returns the table format
 * and whether the page is portrait. The header row is then restyled bold, centred and white on
 * blue at 8 points. The title goes into the page footer, and the preview window takes it as its
 * title.
 */
#include "fenetres/common/ImpressionGrille.h"

#include "fenetres/common/Documents.h"
#include "noyau/common/Etat.h"
#include "noyau/common/ImpressionGrilleMiseEnPage.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/DocumentRendu.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Sablier.h"

#include <QApplication>
#include <QClipboard>

namespace {
// Horizontal centring wins over right alignment, and every other case prints on the left. The
// vertical part is always middle.
AlignementTexte AlignementImprime(Qt::Alignment alignement)
{
    if (alignement & Qt::AlignHCenter)
        return AlignementTexte::CentreMilieu;
    if (alignement & Qt::AlignRight)
        return AlignementTexte::DroiteMilieu;
    return AlignementTexte::GaucheMilieu;
}
}

void ImprimerGrille(Grille& grille, int nbColonnes, const QString& titre, bool imprimer)
{
    // An empty grid, or no columns, neither fills the clipboard nor prints.
    if (grille.RowCount() == 0 || nbColonnes <= 0)
        return;
    const int lignes = grille.RowCount();
    {
        // This hourglass ends with the block, before the function checks whether to print.
        Sablier sablier;
        QClipboard* pressePapiers = QApplication::clipboard();
        pressePapiers->clear();
        const QString mot = MotMonnaie();
        QString texte;
        // Row 0, the header, is included. Cells are joined by tabs and each row ends with CRLF, so
        // two columns and one data row give "A\tB\r\nx\ty\r\n". Each cell first passes through
        // TexteCelluleCopiee with the currency word.
        for (int ligne = 0; ligne <= lignes; ++ligne)
            for (int colonne = 1; colonne <= nbColonnes; ++colonne) {
                texte += TexteCelluleCopiee(grille.CellText(ligne, colonne), mot);
                texte += colonne == nbColonnes ? QStringLiteral("\r\n") : QStringLiteral("\t");
            }
        pressePapiers->setText(texte);
    }
    if (!imprimer)
        return;

    Sablier sablier;
    QVector<QStringList> cellules;
    // Only the data rows, from 1, become table cells. The header texts go separately into
    // `titres`, joined with "|".
    for (int ligne = 1; ligne <= lignes; ++ligne) {
        QStringList rang;
        for (int colonne = 1; colonne <= nbColonnes; ++colonne)
            rang.append(grille.CellText(ligne, colonne));
        cellules.append(rang);
    }
    QStringList titres;
    QVector<double> largeurs;
    for (int colonne = 1; colonne <= nbColonnes; ++colonne) {
        titres.append(grille.CellText(0, colonne));
        largeurs.append(grille.ColumnWidth(colonne));
    }
    const MiseEnPageGrille mise = MiseEnPageColonnes(largeurs);

    PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
    Document& document = *apercu.VSPrinter1;
    // The footer is set before the first page opens: it numbers the pages,
    // the preview then adds no number of its own.
    const QString police = LesParametres().PoliceImpression;
    document.PoliceEnTetePied.Nom = police;
    document.PoliceEnTetePied.Gras = true;
    document.Footer = titre + QStringLiteral("||Page %d");
    // The footer font and text are set before PreparerDocument, because PreparerDocument calls
    // StartDoc. The top margin is 2 cm, and the orientation comes from the column layout.
    PreparerDocument(document, QStringLiteral("2cm"), 0, mise.portrait);
    document.StartTable();
    document.CurrentX = ".1cm";
    document.CurrentY = ".1cm";

    document.AddTableFromArray(mise.format, titres.join(QLatin1Char('|')), cellules);
    document.TableCell(ReglageCellule::CouleurTexte, 0, 1, -1, -1, QVariant::fromValue(kNoir));
    document.TableCell(ReglageCellule::PoliceNom, 0, 1, -1, -1, police);
    for (int ligne = 1; ligne <= lignes; ++ligne)
        for (int colonne = 1; colonne <= nbColonnes; ++colonne) {
            const QFont font = grille.CellFont(ligne, colonne);
            document.TableCell(ReglageCellule::Alignement, ligne, colonne,
                               QVariant::fromValue(AlignementImprime(grille.CellAlignment(ligne, colonne))));
            // A font sized in pixels reports a point size of -1, so such a cell keeps the table's
            // size.
            if (font.pointSizeF() > 0)
                document.TableCell(ReglageCellule::PoliceTaille, ligne, colonne, font.pointSizeF());
            document.TableCell(ReglageCellule::PoliceGras, ligne, colonne, font.bold());
            document.TableCell(ReglageCellule::PoliceItalique, ligne, colonne, font.italic());
            document.TableCell(ReglageCellule::CouleurTexte, ligne, colonne,
                               QVariant::fromValue(EnCouleurDocument(grille.CellForeColor(ligne, colonne))));
            const CouleurDocument fond = EnCouleurDocument(grille.CellBackColor(ligne, colonne));
            // An invalid background colour sets no fill, and the cell keeps the table's own
            // background.
            if (fond.isValid())
                document.TableCell(ReglageCellule::CouleurFond, ligne, colonne, QVariant::fromValue(fond));
        }
    // A grid showing vertical lines only prints its frame and column lines; any other grid-line
    // setting prints every border.
    document.TableBorder = grille.GridLines() == Grille::TraitsVerticaux ? BordureTableau::CadreEtColonnes
                                                                         : BordureTableau::Toutes;
    // The header styling comes after the cell settings above, so on row 0 it overrides the black
    // text set earlier for the whole table.
    document.TableCell(ReglageCellule::PoliceGras, 0, 1, 0, -1, true);
    document.TableCell(ReglageCellule::Alignement, 0, 1, 0, -1, QVariant::fromValue(AlignementTexte::CentreMilieu));
    document.TableCell(ReglageCellule::CouleurFond, 0, 1, 0, -1, QVariant::fromValue(CouleurDocument(18, 92, 216)));
    document.TableCell(ReglageCellule::CouleurTexte, 0, 1, 0, -1, QVariant::fromValue(kBlanc));
    document.TableCell(ReglageCellule::PoliceTaille, 0, 1, 0, -1, 8);
    document.EndTable();
    // The position is reset after the table and before EndDoc closes the document.
    document.CurrentX = 0;
    document.CurrentY = 0;
    document.EndDoc();

    // TitreSansSeparateurs gives the window title; Afficher then shows the preview with the
    // finished document.
    apercu.setWindowTitle(TitreSansSeparateurs(titre));
    apercu.Afficher();
}
