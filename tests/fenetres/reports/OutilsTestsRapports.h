// What the report window tests share: the dossier and a main window's area,
// a shell that records what it is asked to show, and screenshots for the
// documentation (taken only when MIRTO_CAPTURES names a folder; the tests
// are then run under Xvfb).
#pragma once
#include "../platform/test_document_outils.h"
#include "DossierRapports.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/reports/FenetresRapports.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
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

inline void CapturerSiDemande(QWidget& fenetre, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("MIRTO_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    QWidget* cadre = fenetre.parentWidget() ? fenetre.parentWidget() : &fenetre;
    cadre->grab().save(QDir(dossier).filePath(nom));
}

} // namespace Essai
