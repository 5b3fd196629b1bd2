#include "fenetres/common/PlacementFenetres.h"

#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "noyau/platform/Unites.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <vector>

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

// The area a window must lie in: the main window's work area for a child
// window (in its coordinates), the screen's available area otherwise.
QRect ZoneDeLaFeuille(QWidget* cadre)
{
    if (auto* sous = qobject_cast<QMdiSubWindow*>(cadre))
        if (QMdiArea* zone = sous->mdiArea())
            return zone->viewport()->rect();
    QWidget* principale = FenetrePrincipale();
    const QScreen* ecran = principale && principale != cadre ? principale->screen() : cadre->screen();
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect(QPoint(0, 0), TailleEcranPixels(cadre));
}

// A window larger than its area is brought down to it (as far as its
// minimum size lets it), then moved inside it; its top-left corner, where
// its title and first controls are, is the last to leave the area.
void FaireTenirDansZone(QWidget* feuille)
{
    QWidget* cadre = Cadre(feuille);
    if (cadre->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect zone = ZoneDeLaFeuille(cadre);
    if (zone.isEmpty())
        return;
    const int bordsX = cadre->frameGeometry().width() - cadre->width();
    const int bordsY = cadre->frameGeometry().height() - cadre->height();
    if (cadre->frameGeometry().width() > zone.width() || cadre->frameGeometry().height() > zone.height())
        cadre->resize(qMin(cadre->width(), zone.width() - bordsX), qMin(cadre->height(), zone.height() - bordsY));
    const QRect cadreActuel = cadre->frameGeometry();
    const int gauche = qMax(zone.left(), qMin(cadreActuel.left(), zone.right() + 1 - cadreActuel.width()));
    const int haut = qMax(zone.top(), qMin(cadreActuel.top(), zone.bottom() + 1 - cadreActuel.height()));
    if (gauche != cadreActuel.left() || haut != cadreActuel.top())
        cadre->move(gauche, haut);
}

// Whether the window manager has put its borders and title bar around a window.
bool Encadree(const QWidget* cadre)
{
    return cadre->frameGeometry() != cadre->geometry();
}

// A window the window manager had not framed yet when it was first shown
// is fitted again once its frame is there: what fitted without the frame
// may not fit with it.
class AjustementAuCadre final : public QObject {
public:
    AjustementAuCadre(QWidget* cadre, QWidget* feuille) : QObject(cadre), feuille_(feuille)
    {
        cadre->installEventFilter(this);
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        auto* cadre = static_cast<QWidget*>(objet);
        const QEvent::Type type = evenement->type();
        // Active, the window stands framed where the window manager put it.
        const bool encadree = type == QEvent::WindowActivate && Encadree(cadre);
        if (objet == parent() && (encadree || type == QEvent::Hide)) {
            cadre->removeEventFilter(this);
            deleteLater();
            if (encadree && feuille_)
                FaireTenirDansZone(feuille_);
        }
        return false;
    }

private:
    QPointer<QWidget> feuille_;
};

void AjusterQuandEncadree(QWidget* feuille)
{
    QWidget* cadre = Cadre(feuille);
    const QWidget* principale = FenetrePrincipale();
    // Only where a window manager frames windows, as it framed the main one.
    if (cadre->isWindow() && !Encadree(cadre) && principale && principale != cadre && Encadree(principale))
        new AjustementAuCadre(cadre, feuille);
}

// A placement asked for while the window is being built works on a window
// that has neither its size nor, for a child window, its frame yet: it is
// done again when the window is first shown, when both are known, and the
// window is then made to fit its area.
class PlacementAuPremierAffichage final : public QObject {
public:
    static constexpr char kNom[] = "PlacementAuPremierAffichage";
    PlacementAuPremierAffichage(QWidget* feuille, std::function<void()> placer)
        : QObject(feuille), placements_{std::move(placer)}
    {
        setObjectName(QLatin1String(kNom));
        feuille->installEventFilter(this);
    }
    void Ajouter(std::function<void()> placer) { placements_.push_back(std::move(placer)); }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == parent() && evenement->type() == QEvent::Show) {
            auto* feuille = static_cast<QWidget*>(objet);
            feuille->removeEventFilter(this);
            const std::vector<std::function<void()>> placements = std::move(placements_);
            setObjectName(QString());   // what is asked from now on is asked anew
            deleteLater();
            for (const std::function<void()>& placer : placements)
                placer();
            FaireTenirDansZone(feuille);
            AjusterQuandEncadree(feuille);
        }
        return false;
    }

private:
    // In the order they were asked for: a window sized then centred is
    // sized then centred again.
    std::vector<std::function<void()>> placements_;
};

// Whether a placement now is final: the window (or its frame) is shown.
bool PlacementDefinitif(QWidget* feuille)
{
    return Cadre(feuille)->isVisible() && feuille->isVisible();
}

void PlacerAuPremierAffichage(QWidget* feuille, std::function<void()> placer)
{
    // Found by its name: the class has no meta-object of its own to be cast to.
    if (QObject* attente = feuille->findChild<QObject*>(QLatin1String(PlacementAuPremierAffichage::kNom),
                                                         Qt::FindDirectChildrenOnly))
        static_cast<PlacementAuPremierAffichage*>(attente)->Ajouter(std::move(placer));
    else
        new PlacementAuPremierAffichage(feuille, std::move(placer));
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

namespace {

// The centrings as they stand now, with the sizes the window has now.
void CentrerSurMaintenant(QWidget* feuille, QWidget* reference)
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

void CentrerDansMDIMaintenant(QWidget* feuille)
{
    const QSize interieur = TailleInterieureMDITwips(feuille);
    Placer(Cadre(feuille), (interieur.width() - LargeurTwips(feuille)) / 2,
           (interieur.height() - HauteurTwips(feuille)) / 2);
    // A child window out of the work area is out of reach: its frame has no
    // scroll bar of its own.
    if (qobject_cast<QMdiSubWindow*>(Cadre(feuille)))
        FaireTenirDansZone(feuille);
}

} // namespace

void CentrerFeuilleSur(QWidget* feuille, QWidget* reference)
{
    if (!PlacementDefinitif(feuille)) {
        QPointer<QWidget> ref(reference);
        PlacerAuPremierAffichage(feuille, [feuille, ref, sans = reference == nullptr] {
            if (ref || sans)
                CentrerFeuilleSur(feuille, ref);
        });
    }
    CentrerSurMaintenant(feuille, reference);
}

void CentrerFeuilleDansMDI(QWidget* feuille)
{
    if (!PlacementDefinitif(feuille))
        PlacerAuPremierAffichage(feuille, [feuille] { CentrerFeuilleDansMDI(feuille); });
    CentrerDansMDIMaintenant(feuille);
}

void AjusterFeuille(QWidget* feuille, int largeurSouhaitee, bool centrer)
{
    if (!PlacementDefinitif(feuille))
        PlacerAuPremierAffichage(feuille, [feuille, largeurSouhaitee, centrer] {
            AjusterFeuille(feuille, largeurSouhaitee, centrer);
        });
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
    // Centred as the window now stands; when it is not shown yet, the whole
    // adjustment is done again at its first show, in the frame it then has
    // (a child window gets its frame in the work area only when shown).
    if (fille)
        CentrerDansMDIMaintenant(feuille);
    else
        CentrerSurMaintenant(feuille, FenetrePrincipale());
}

void TailleMinimaleFeuille(QWidget* feuille, int largeurMini, int hauteurMini)
{
    const int largeur = LargeurTwips(feuille);
    const int hauteur = HauteurTwips(feuille);
    if (largeur < largeurMini || hauteur < hauteurMini)
        DimensionnerCadre(Cadre(feuille), qMax(largeur, largeurMini), qMax(hauteur, hauteurMini));
}

namespace {

// The size a window was given (by its placement or its user) before it
// grew for its controls, in twips, and the size it was left at, in pixels:
// while it keeps the latter, it goes back towards the former when its
// controls need less.
constexpr char kTailleDonnee[] = "TailleDonneeAvantCroissance";
constexpr char kTailleLaissee[] = "TailleLaisseeApresCroissance";
constexpr char kMinimumCadre[] = "MinimumCadre";

// A child window's frame, dragged by its user, stops at the window's
// minimum rather than at what its controls ask for. The minimum is given
// again once the event at hand is over: the frame's layout, when it is at
// work as the window is resized, forgets a minimum given meanwhile.
void DonnerMinimumAuCadre(QMdiSubWindow* sous, QSize minimum)
{
    sous->setProperty(kMinimumCadre, minimum);
    sous->setMinimumSize(minimum);
    QTimer::singleShot(0, sous, [sous] {
        if (!sous->isMinimized())
            sous->setMinimumSize(sous->property(kMinimumCadre).toSize());
    });
}

} // namespace

void TailleMinimaleFeuilleEtControles(QWidget* feuille, int largeurMini, int hauteurMini, bool autourDuCentre,
                                      QLabel* texteQuiCede)
{
    QWidget* cadre = Cadre(feuille);
    const auto minimumDesControles = [feuille] {
        // A control whose text changed has its layouts worked out again
        // only when they are next used: every one is, before the minimum
        // is read.
        for (QLayout* miseEnPage : feuille->findChildren<QLayout*>())
            miseEnPage->invalidate();
        return feuille->minimumSizeHint().expandedTo(feuille->minimumSize());
    };
    // The minimum width of the label that gives way, given at once to the
    // layouts around it: a label works its size hints out from its minimum
    // width too and keeps them until its text or looks change, the frames
    // around it hold their minimum until their own layouts next run.
    const auto limiterTexte = [feuille, texteQuiCede](int largeur) {
        texteQuiCede->setMinimumWidth(largeur);
        texteQuiCede->setIndent(texteQuiCede->indent());
        for (QWidget* w = texteQuiCede->parentWidget(); w && w != feuille; w = w->parentWidget())
            w->updateGeometry();
    };
    // It asks for its whole text first.
    if (texteQuiCede)
        limiterTexte(0);
    QSize mini = minimumDesControles();
    const int bordsX = cadre->frameGeometry().width() - feuille->width();
    const int bordsY = cadre->frameGeometry().height() - feuille->height();
    const QRect zone = ZoneDeLaFeuille(cadre);
    // Wider than the area allows, it is given what the other controls
    // leave there: a layout given less than its minimum would take the
    // lack from its widest columns, a list that shares the text's columns
    // among them.
    const int exces = mini.width() + bordsX - zone.width();
    if (texteQuiCede && !zone.isEmpty() && exces > 0) {
        limiterTexte(qMax(1, texteQuiCede->minimumSizeHint().width() - exces));
        mini = minimumDesControles();
    }
    // What the controls need is asked of the window's area, never more: a
    // window larger than its area puts controls out of reach, where the
    // widest text cut in its box (a long name) leaves them all in view.
    QSize besoin(mini.width() + bordsX, mini.height() + bordsY);
    if (!zone.isEmpty())
        besoin = besoin.boundedTo(zone.size());
    const int largeurMinimale = qMax(largeurMini, EnTwips(cadre, besoin.width()));
    const int hauteurMinimale = qMax(hauteurMini, EnTwips(cadre, besoin.height()));

    const QSize avant = cadre->size();
    int largeurDonnee = LargeurTwips(feuille);
    int hauteurDonnee = HauteurTwips(feuille);
    if (feuille->property(kTailleLaissee).toSize() == avant) {
        const QSize donnee = feuille->property(kTailleDonnee).toSize();
        largeurDonnee = donnee.width();
        hauteurDonnee = donnee.height();
    }
    const int largeur = qMax(largeurDonnee, largeurMinimale);
    const int hauteur = qMax(hauteurDonnee, hauteurMinimale);
    auto* sous = qobject_cast<QMdiSubWindow*>(cadre);
    if (sous && sous->isMinimized())
        sous = nullptr;   // its frame keeps the minimum of a title bar
    const QSize minimumCadre(EnPixels(cadre, largeurMinimale), EnPixels(cadre, hauteurMinimale));
    if (sous)   // no longer in the way of a window going back
        sous->setMinimumSize(sous->minimumSize().boundedTo(minimumCadre));
    if (largeur != LargeurTwips(feuille) || hauteur != HauteurTwips(feuille))
        DimensionnerCadre(cadre, largeur, hauteur);
    if (sous)
        DonnerMinimumAuCadre(sous, minimumCadre);
    if (largeur != largeurDonnee || hauteur != hauteurDonnee) {
        feuille->setProperty(kTailleDonnee, QSize(largeurDonnee, hauteurDonnee));
        feuille->setProperty(kTailleLaissee, cadre->size());
    } else {
        feuille->setProperty(kTailleDonnee, QVariant());
        feuille->setProperty(kTailleLaissee, QVariant());
    }
    const QSize croissance = cadre->size() - avant;
    if (croissance.isNull() || !PlacementDefinitif(feuille))
        return;
    // Grown for a longer text, or back for a shorter one, about its centre
    // where it stood: a centred window stays centred.
    if (autourDuCentre)
        cadre->move(cadre->pos() - QPoint(croissance.width() / 2, croissance.height() / 2));
    // It is moved back inside its area when it fits there.
    const QSize cadreActuel = cadre->frameGeometry().size();
    if (cadreActuel.width() <= zone.width() && cadreActuel.height() <= zone.height())
        FaireTenirDansZone(feuille);
}
