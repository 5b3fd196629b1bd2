#pragma once
// The one renderer of document pages. The preview, the printer and PDF files
// all draw a page through DessinerPage, and tables are measured with the
// same text layout, so that what is previewed is what is printed.
#include "noyau/platform/Document.h"

#include <QFont>
#include <QPointF>

class QPagedPaintDevice;
class QPainter;

// The font at its size in twips, for a painter that counts twips.
QFont PolicePourDessin(const PoliceDocument& police);

struct LigneTexte {
    QPointF base;   // start of the baseline, twips
    QString texte;
};
// The lines of `texte` wrapped at blanks to the width of `zone` (unless
// `uneLigne`), each line break of the text starting a new line, placed by
// `alignement`. The display list holds no Tab (TexteImprimable), so every
// device draws the same.
QVector<LigneTexte> DisposerTexte(const QString& texte, const QRectF& zone, const PoliceDocument& police,
                                  AlignementTexte alignement, int interligne, bool uneLigne = false);
// Height the wrapped text takes in a box `largeur` wide.
double HauteurTexte(const QString& texte, double largeur, const PoliceDocument& police, int interligne);
// Width of the text on one line.
double LargeurTexte(const QString& texte, const PoliceDocument& police);

// The measure of the renderer, for the documents the windows build. Its
// first use also lets a QColor stand for a CouleurDocument in TableCell.
const MesureTexte& MesureTexteQt();

QColor EnQColor(const CouleurDocument& couleur);
CouleurDocument EnCouleurDocument(const QColor& couleur);

// Draws one page; the painter's coordinates are twips from the page corner.
void DessinerPage(QPainter& peintre, const PageDocument& page);

// Draws every page on a printer or a PDF writer set to full-page mode.
bool DessinerPages(const QVector<PageDocument>& pages, QPagedPaintDevice& support, double pointsParPouce);
