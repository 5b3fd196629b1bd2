// What the report window tests share: the dossier and a main window's area,
// a shell that records what it is asked to show, and screenshots for the
// documentation (taken only when MIRTO_CAPTURES names a folder; the tests
// are then run under Xvfb).
#pragma once
#include "../platform/test_document_outils.h"
#include "DossierRapports.h"
#include "FenetreStable.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/reports/FenetresRapports.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace Essai {

class ShellEnregistre final : public Shell {
public:
    QStringList reveles;
    bool RevelerFichier(const QString& chemin) override
    {
        reveles << chemin;
        return true;
    }
};

// The test dossier open, today 15/01/2025, and an area for the child windows.
class EssaiFenetresRapports : public EssaiRapports {
public:
    void Preparer()
    {
        EssaiRapports::Preparer();
        LaSession().DateDuJour = QStringLiteral("15/01/2025");
        zone_ = std::make_unique<ZoneFillesDeTest>();
    }
    void Liberer()
    {
        FermerListeBulletins();
        FermerRecapitulatif();
        PrintPreviewMDI::Decharger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstallerScriptMenu({});
        zone_.reset();
        EssaiRapports::Liberer();
    }

private:
    std::unique_ptr<ZoneFillesDeTest> zone_;
};

// The main window's work area made `travail` large, as a smaller screen
// leaves it.
inline bool DonnerZoneDeTravail(QSize travail)
{
    QMdiArea* zone = ZoneFenetresFilles();
    if (!zone)
        return false;
    zone->resize(travail + zone->size() - zone->viewport()->size());
    return zone->viewport()->size() == travail;
}

// The bottom right corner of a child window's frame dragged by `ecart`, as
// its user drags it, once the frame offers it (a frame learns where its
// edges are a moment after it is resized), and the window left to settle
// (its minimum is given again once the drag's events are over). False when
// the corner is not offered or the window does not settle.
inline bool TirerCoin(QMdiSubWindow* sous, QPoint ecart)
{
    if (!AttendreFenetreStable(sous))
        return false;
    const auto souris = [sous](QEvent::Type type, QPoint ou, Qt::MouseButtons boutons) {
        QMouseEvent evenement(type, ou, sous->mapToGlobal(ou), Qt::LeftButton, boutons, Qt::NoModifier);
        QApplication::sendEvent(sous, &evenement);
    };
    QPoint coin;
    const bool offert = QTest::qWaitFor(
        [&] {
            coin = QPoint(sous->width() - 2, sous->height() - 2);
            souris(QEvent::MouseMove, coin, Qt::NoButton);
            return sous->cursor().shape() == Qt::SizeFDiagCursor;
        },
        20000);
    if (!offert)
        return false;
    souris(QEvent::MouseButtonPress, coin, Qt::LeftButton);
    souris(QEvent::MouseMove, coin + ecart, Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, coin + ecart, Qt::NoButton);
    return AttendreFenetreStable(sous);
}

// The width a control needs to show its text whole; for a list, what its
// longest entry needs, as a list holding its entries from the start asks
// for it (the minimum a list reports may date from before it was filled).
inline int LargeurNecessaire(QWidget* controle)
{
    int largeur = controle->minimumSizeHint().width();
    if (const auto* liste = qobject_cast<QComboBox*>(controle)) {
        QComboBox temoin;
        temoin.setFont(liste->font());
        temoin.setEditable(liste->isEditable());
        temoin.setMinimumContentsLength(liste->minimumContentsLength());
        temoin.setSizeAdjustPolicy(liste->sizeAdjustPolicy());
        for (int i = 0; i < liste->count(); ++i)
            temoin.addItem(liste->itemIcon(i), liste->itemText(i));
        largeur = std::max(largeur, temoin.minimumSizeHint().width());
    }
    return largeur;
}

// What of a report window lies out of the work area, and which control
// directly in `cadres` lies out of the window or is narrower than its text
// needs; `nom`, the name that may be cut, need only lie in the window.
inline QString FautesDePlace(QWidget& fenetre, const QList<QWidget*>& cadres, QWidget* nom)
{
    QStringList fautes;
    const QWidget* sous = fenetre.parentWidget();
    if (!ZoneFenetresFilles()->viewport()->rect().contains(sous->geometry()))
        fautes << QStringLiteral("frame at %1,%2 %3x%4").arg(sous->x()).arg(sous->y()).arg(sous->width()).arg(
            sous->height());
    QList<QWidget*> controles;
    for (QWidget* cadre : cadres)
        controles += cadre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controles.removeOne(nom);
    for (QWidget* c : controles) {
        const QRect place(c->mapTo(&fenetre, QPoint(0, 0)), c->size());
        const int largeur = LargeurNecessaire(c);
        if (fenetre.rect().contains(place) && c->width() >= largeur)
            continue;
        const auto* liste = qobject_cast<QComboBox*>(c);
        fautes << QStringLiteral("%1 \"%2\" at %3,%4 %5 px for %6 in %7 px")
                      .arg(QString::fromLatin1(c->metaObject()->className()),
                           liste ? liste->currentText() : c->property("text").toString())
                      .arg(place.x())
                      .arg(place.y())
                      .arg(c->width())
                      .arg(largeur)
                      .arg(fenetre.width());
    }
    const QRect placeNom(nom->mapTo(&fenetre, QPoint(0, 0)), nom->size());
    if (!fenetre.rect().contains(placeNom))
        fautes << QStringLiteral("name at %1,%2 %3 px in %4 px")
                      .arg(placeNom.x())
                      .arg(placeNom.y())
                      .arg(placeNom.width())
                      .arg(fenetre.width());
    return fautes.join(QStringLiteral("; "));
}

inline void CapturerSiDemande(QWidget& fenetre, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("MIRTO_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    QWidget* cadre = fenetre.parentWidget() ? fenetre.parentWidget() : &fenetre;
    AttendreFenetreStable(cadre);
    cadre->grab().save(QDir(dossier).filePath(nom));
}

} // namespace Essai
