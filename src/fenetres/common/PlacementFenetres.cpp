#include "fenetres/common/PlacementFenetres.h"

#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "noyau/platform/Unites.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The frame that moves: the sub-window of a child window, else the window itself.
QWidget* Cadre(QWidget* feuille)
{
    if (auto* sous = qobject_cast<QMdiSubWindow*>(feuille->parentWidget()))
        return sous;
    return feuille->window();
}

int EnTwips(QWidget* feuille, int pixels)
{
    return static_cast<int>(std::lround(PixelsVersTwips(pixels, DpiLogique(feuille))));
}

int EnPixels(QWidget* feuille, int twips)
{
    return TwipsVersPixels(twips, DpiLogique(feuille));
}

// Places a frame at (left, top) given in twips, in its parent's coordinates
// for a child window, on the screen otherwise.
void Placer(QWidget* cadre, int gauche, int haut)
{
    cadre->move(EnPixels(cadre, gauche), EnPixels(cadre, haut));
}

// Resizes a frame so that its outer size, borders included, is the given one in twips.
void DimensionnerCadre(QWidget* cadre, int largeur, int hauteur)
{
    const int bordsX = cadre->frameGeometry().width() - cadre->width();
    const int bordsY = cadre->frameGeometry().height() - cadre->height();
    cadre->resize(EnPixels(cadre, largeur) - bordsX, EnPixels(cadre, hauteur) - bordsY);
}

QSize TailleEcranTwips(QWidget* feuille)
{
    const QSize ecran = TailleEcranPixels(feuille);
    return {EnTwips(feuille, ecran.width()), EnTwips(feuille, ecran.height())};
}

QSize TailleInterieureMDITwips(QWidget* feuille)
{
    if (QMdiArea* zone = ZoneFenetresFilles())
        return {EnTwips(feuille, zone->viewport()->width()), EnTwips(feuille, zone->viewport()->height())};
    return TailleEcranTwips(feuille);
}

} // namespace

int LargeurTwips(QWidget* feuille)
{
    QWidget* cadre = Cadre(feuille);
    return EnTwips(cadre, cadre->frameGeometry().width());
}

int HauteurTwips(QWidget* feuille)
{
    QWidget* cadre = Cadre(feuille);
    return EnTwips(cadre, cadre->frameGeometry().height());
}

void CentrerFeuilleEcran(QWidget* feuille)
{
    const QSize ecran = TailleEcranTwips(feuille);
    Placer(Cadre(feuille), (ecran.width() - LargeurTwips(feuille)) / 2, (ecran.height() - HauteurTwips(feuille)) / 2);
}

void CentrerFeuilleSur(QWidget* feuille, QWidget* reference)
{
    if (!reference) {
        CentrerFeuilleEcran(feuille);
        return;
    }
    QWidget* ref = Cadre(reference);
    const int gauche = EnTwips(ref, ref->frameGeometry().x());
    const int haut = EnTwips(ref, ref->frameGeometry().y());
    Placer(Cadre(feuille), gauche + (LargeurTwips(reference) - LargeurTwips(feuille)) / 2,
           haut + (HauteurTwips(reference) - HauteurTwips(feuille)) / 2);
}

void CentrerFeuilleDansMDI(QWidget* feuille)
{
    const QSize interieur = TailleInterieureMDITwips(feuille);
    Placer(Cadre(feuille), (interieur.width() - LargeurTwips(feuille)) / 2,
           (interieur.height() - HauteurTwips(feuille)) / 2);
}

void AjusterFeuille(QWidget* feuille, int largeurSouhaitee, bool centrer)
{
    QWidget* cadre = Cadre(feuille);
    if (cadre->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const bool fille = qobject_cast<QMdiSubWindow*>(cadre) != nullptr;
    const int interieur = fille ? TailleInterieureMDITwips(feuille).width()
                                : (FenetrePrincipale() ? EnTwips(cadre, FenetrePrincipale()->width())
                                                       : TailleEcranTwips(feuille).width());
    const int largeur = interieur <= largeurSouhaitee ? interieur : largeurSouhaitee;
    DimensionnerCadre(cadre, largeur, HauteurTwips(feuille));
    if (!centrer)
        return;
    if (fille)
        CentrerFeuilleDansMDI(feuille);
    else
        CentrerFeuilleSur(feuille, FenetrePrincipale());
}

void TailleMinimaleFeuille(QWidget* feuille, int largeurMini, int hauteurMini)
{
    const int largeur = LargeurTwips(feuille);
    const int hauteur = HauteurTwips(feuille);
    if (largeur < largeurMini || hauteur < hauteurMini)
        DimensionnerCadre(Cadre(feuille), qMax(largeur, largeurMini), qMax(hauteur, hauteurMini));
}
