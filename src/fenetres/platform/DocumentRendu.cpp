/*
 * Turns a Document's device-free pages into Qt painting. Fonts are sized in twips, text is broken
 * into lines and placed by alignment, and rectangles, lines and text are drawn in page twips. The
 * screen preview, the printer and the PDF all go through DessinerPage, with each caller scaling
 * the painter from twips to its own units, so text measures and breaks the same way everywhere.
 * MesureTexteQt gives Document these same measures and keeps the last font's metrics. Colours
 * convert both ways, and an invalid colour stays invalid.
 */
#include "fenetres/platform/DocumentRendu.h"

#include "noyau/platform/Unites.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <optional>

QFont PolicePourDessin(const PoliceDocument& police)
{
    QFont font(police.Nom);
    // Sized in twips (1 point = 20 twips) so that one measure serves every
    // device: the painter is scaled to the device instead.
    font.setPixelSize(qMax(1, qRound(police.Taille * 20.0)));
    font.setBold(police.Gras);
    font.setItalic(police.Italique);
    font.setUnderline(police.Souligne);
    // Without hinting, the text widths do not snap to one device's pixel grid, so the line breaks
    // match across devices.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {
// When no breaking is wanted, CouperEnLignes gets no measuring function.
QStringList CouperLignes(const QString& texte, double largeur, const QFontMetricsF& mesure, bool couper = true)
{
    if (!couper)
        return CouperEnLignes(texte, largeur, nullptr);
    return CouperEnLignes(texte, largeur, [&mesure](const QString& ligne) { return mesure.horizontalAdvance(ligne); });
}

// interligne is a percentage of the font's line spacing: 100 keeps it, 150 makes it one and a half
// times.
double HauteurLigne(const QFontMetricsF& mesure, int interligne)
{
    return mesure.lineSpacing() * interligne / 100.0;
}
}

// Returns the baseline and text of each line. The alignment code holds a 3×3 grid: code 5 gives
// horizontal 2 (right) and vertical 1 (middle). The baseline is the top of the line plus the
// ascent. With uneLigne, the text is not broken to the zone's width.
QVector<LigneTexte> DisposerTexte(const QString& texte, const QRectF& zone, const PoliceDocument& police,
                                  AlignementTexte alignement, int interligne, bool uneLigne)
{
    const QFontMetricsF mesure(PolicePourDessin(police));
    const QStringList lignes = CouperLignes(texte, zone.width(), mesure, !uneLigne);
    const double pas = HauteurLigne(mesure, interligne);
    const double bloc = pas * lignes.size();
    const int code = static_cast<int>(alignement);
    const int horizontal = code % 3;   // 0 left, 1 centre, 2 right
    const int vertical = code / 3;     // 0 top, 1 middle, 2 bottom
    double y = zone.top();
    if (vertical == 1)
        y = zone.top() + (zone.height() - bloc) / 2;
    else if (vertical == 2)
        y = zone.bottom() - bloc;
    QVector<LigneTexte> resultat;
    for (int i = 0; i < lignes.size(); ++i) {
        const double largeur = mesure.horizontalAdvance(lignes[i]);
        double x = zone.left();
        if (horizontal == 1)
            x = zone.left() + (zone.width() - largeur) / 2;
        else if (horizontal == 2)
            x = zone.right() - largeur;
        resultat.append({QPointF(x, y + i * pas + mesure.ascent()), lignes[i]});
    }
    return resultat;
}

// Always breaks the text to the width, as drawing does when uneLigne is false.
double HauteurTexte(const QString& texte, double largeur, const PoliceDocument& police, int interligne)
{
    const QFontMetricsF mesure(PolicePourDessin(police));
    return HauteurLigne(mesure, interligne) * CouperLignes(texte, largeur, mesure).size();
}

double LargeurTexte(const QString& texte, const PoliceDocument& police)
{
    return QFontMetricsF(PolicePourDessin(police)).horizontalAdvance(texte);
}

QColor EnQColor(const CouleurDocument& couleur)
{
    // An invalid CouleurDocument gives an invalid QColor; DessinerPage reads an invalid fill as no
    // brush.
    return couleur.isValid() ? QColor(couleur.rouge, couleur.vert, couleur.bleu) : QColor();
}

CouleurDocument EnCouleurDocument(const QColor& couleur)
{
    return couleur.isValid() ? CouleurDocument(couleur.red(), couleur.green(), couleur.blue()) : CouleurDocument();
}

namespace {
class MesureQt final : public MesureTexte {
public:
    // The QColor to CouleurDocument converter is registered once, when MesureTexteQt first builds
    // its static instance.
    MesureQt() { QMetaType::registerConverter<QColor, CouleurDocument>(&EnCouleurDocument); }
    double HauteurTexte(const QString& texte, double largeur, const PoliceDocument& police,
                        int interligne) const override
    {
        const QFontMetricsF& mesure = Mesure(police);
        return HauteurLigne(mesure, interligne) * CouperLignes(texte, largeur, mesure).size();
    }
    double LargeurTexte(const QString& texte, const PoliceDocument& police) const override
    {
        return Mesure(police).horizontalAdvance(texte);
    }

private:
    // A table's cells mostly share one font: its measure is kept from one
    // cell to the next.
    const QFontMetricsF& Mesure(const PoliceDocument& police) const
    {
        // The cached metrics are reused while all five font attributes match. Any difference
        // rebuilds them for the new font.
        if (!mesure_ || police.Nom != police_.Nom || police.Taille != police_.Taille || police.Gras != police_.Gras
            || police.Italique != police_.Italique || police.Souligne != police_.Souligne) {
            police_ = police;
            mesure_.emplace(PolicePourDessin(police));
        }
        return *mesure_;
    }
    mutable PoliceDocument police_;
    mutable std::optional<QFontMetricsF> mesure_;
};
}

// One static instance is built on the first call, and every later call returns it.
const MesureTexte& MesureTexteQt()
{
    static const MesureQt mesure;
    return mesure;
}

// Saves and restores the painter, so the caller's scale, clip and pen survive. Shapes turn
// clipping off because an earlier text element may have left a clip rectangle.
void DessinerPage(QPainter& peintre, const PageDocument& page)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setRenderHint(QPainter::TextAntialiasing);
    for (const ElementPage& element : page.elements) {
        switch (element.genre) {
        case ElementPage::Genre::Rectangle:
            peintre.setClipping(false);
            // A thickness of 0 or less draws no outline.
            peintre.setPen(element.epaisseur > 0 ? QPen(EnQColor(element.couleur), element.epaisseur) : QPen(Qt::NoPen));
            peintre.setBrush(element.fond.isValid() ? QBrush(EnQColor(element.fond)) : QBrush(Qt::NoBrush));
            peintre.drawRect(element.zone);
            break;
        case ElementPage::Genre::Trait:
            peintre.setClipping(false);
            peintre.setPen(QPen(EnQColor(element.couleur), element.epaisseur));
            peintre.drawLine(element.zone.topLeft(), element.zone.bottomRight());
            break;
        case ElementPage::Genre::Texte:
            if (element.decoupe.isEmpty())
                peintre.setClipping(false);
            else
                peintre.setClipRect(element.decoupe);
            peintre.setFont(PolicePourDessin(element.police));
            peintre.setPen(EnQColor(element.couleur));
            for (const LigneTexte& ligne :
                 DisposerTexte(element.texte, element.zone, element.police, element.alignement, element.interligne,
                               element.uneLigne))
                peintre.drawText(ligne.base, ligne.texte);
            break;
        }
    }
    peintre.restore();
}

// Scales the painter from twips to device points: 1200 dpi over 1440 twips per inch gives about
// 0.833, and the PDF's 1440 gives 1. The first page keeps the orientation the caller set. Each
// later page sets its own orientation before newPage. Returns false for no pages or when beginning
// fails.
bool DessinerPages(const QVector<PageDocument>& pages, QPagedPaintDevice& support, double pointsParPouce)
{
    if (pages.isEmpty())
        return false;
    QPainter peintre;
    if (!peintre.begin(&support))
        return false;
    const double echelle = pointsParPouce / kTwipsParPouce;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            support.setPageOrientation(pages[i].orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
            if (!support.newPage())
                return false;
        }
        peintre.save();
        peintre.scale(echelle, echelle);
        DessinerPage(peintre, pages[i]);
        peintre.restore();
    }
    return peintre.end();
}
