#include "fenetres/shell/MDIFrmLesMenus.h"

#include "fenetres/common/Arret.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/Etat.h"
#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "noyau/platform/Unites.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>

MDIFrmLesMenus::MDIFrmLesMenus(QWidget* parent) : QMainWindow(parent), zone_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIFrmLesMenus"));
    setCentralWidget(zone_);
    statusBar();
    DefinirFenetrePrincipale(this, zone_);
}

MDIFrmLesMenus::~MDIFrmLesMenus()
{
    DefinirFenetrePrincipale(nullptr, nullptr);
}

void MDIFrmLesMenus::MDIForm_Load()
{
    setWindowTitle(LaSession().TitreApplication);
    const QSize r = TailleEcranPixels(this);
    InitialiserApplication(PixelsVersTwips(r.width(), DpiLogique(this)), PixelsVersTwips(r.height(), DpiLogique(this)));
    AppliquerPlacement(this);
}

void MDIFrmLesMenus::closeEvent(QCloseEvent* evenement)
{
    // Closing is refused while an entry is in progress in any editor.
    if (LaSession().DrapeauxSaisie.contains(QLatin1Char('O'))) {
        evenement->ignore();
        return;
    }
    evenement->accept();
    QuitterApplication();
}
