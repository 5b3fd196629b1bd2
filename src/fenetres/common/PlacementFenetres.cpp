#include "fenetres/common/PlacementFenetres.h"

#include "noyau/common/Saisie.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "noyau/platform/Unites.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

// The frame that moves: the sub-window of a child window, else the window itself.
QWidget* Cadre(QWidget* feuille)
{
    if (auto* sous = qobject_cast<QMdiSubWindow*>(feuille->parentWidget()))
        return sous;
    return feuille->window();
}

double Dpi(QWidget* feuille)
{
    const int dpi = feuille->logicalDpiX();
    return dpi > 0 ? dpi : 96.0;
}

int EnTwips(QWidget* feuille, int pixels)
{
    return static_cast<int>(std::lround(PixelsVersTwips(pixels, Dpi(feuille))));
}

int EnPixels(QWidget* feuille, int twips)
{
    return TwipsVersPixels(twips, Dpi(feuille));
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
    const QScreen* ecran = feuille->screen() ? feuille->screen() : QGuiApplication::primaryScreen();
    const QRect r = ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
    return {EnTwips(feuille, r.width()), EnTwips(feuille, r.height())};
}

QSize TailleInterieureMDITwips(QWidget* feuille)
{
    if (QMdiArea* zone = ZoneFenetresFilles())
        return {EnTwips(feuille, zone->viewport()->width()), EnTwips(feuille, zone->viewport()->height())};
    return TailleEcranTwips(feuille);
}

class FiltreTouches final : public QObject {
public:
    using Filtre = void (*)(int&);
    FiltreTouches(QLineEdit* zone, Filtre filtre) : QObject(zone), filtre_(filtre) {}

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return false;
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const QString texte = touche->text();
        if (texte.isEmpty())
            return false; // arrows, Delete and the like are no characters
        // A key may bring several characters at once (an input method, a
        // dead key and its letter): each goes through the filter, and the
        // event is replaced only when the filter changes or drops one.
        QString filtre;
        bool change = false;
        for (const char32_t point : texte.toUcs4()) {
            int code = static_cast<int>(point);
            filtre_(code);
            change = change || code != static_cast<int>(point);
            const char32_t garde = static_cast<char32_t>(code);
            if (garde != 0)
                filtre += QString::fromUcs4(&garde, 1);
        }
        if (!change)
            return false;
        if (!filtre.isEmpty())
            static_cast<QLineEdit*>(objet)->insert(filtre);
        return true;
    }

private:
    Filtre filtre_;
};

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

void RemplirComboAnnees(QComboBox* combo)
{
    const QSignalBlocker bloque(combo);
    combo->clear();
    for (int annee = 2000; annee <= 2040; ++annee)
        combo->addItem(QString::number(annee));
}

void RemplirComboMois(QComboBox* combo)
{
    const QSignalBlocker bloque(combo);
    combo->clear();
    for (int mois = 1; mois <= 12; ++mois)
        combo->addItem(NomMois(mois));
}

void FiltrerToucheChiffre(QLineEdit* zone)
{
    zone->installEventFilter(new FiltreTouches(zone, &ToucheChiffre));
}

void FiltrerToucheMajuscule(QLineEdit* zone)
{
    zone->installEventFilter(new FiltreTouches(zone, &ToucheMajuscule));
}

void FiltrerToucheNombre(QLineEdit* zone)
{
    zone->installEventFilter(new FiltreTouches(zone, &ToucheNombre));
}

void SelectionnerTexte(QLineEdit* zone)
{
    zone->setSelection(0, qMin(255, static_cast<int>(zone->text().size())));
}
