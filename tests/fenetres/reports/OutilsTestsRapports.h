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
