#include "fenetres/common/Arret.h"
#include "fenetres/platform/DialoguesQt.h"
#include "fenetres/shell/Aide.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/CommandesSauvegarde.h"
#include "fenetres/shell/Gestion_Dossier_Courant.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/reference/VoisinsReference.h"
#include "fenetres/payslips/OuvertureBulletins.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallerDialogues(std::make_shared<DialoguesQt>());
    LesOuvertures().OuvrirChoixDossier = [] { ChoisirDossierPaye(); };
    LesOuvertures().OuvrirGestionSalaries = [] { OuvrirGestionSalaries(QString()); };
    LesOuvertures().OuvrirListePersonnel = [] { OuvrirListePersonnel(); };
    LesOuvertures().OuvrirGestionCaisses = [] { OuvrirGestionCaisses(QString()); };
    LesOuvertures().OuvrirTableFormateurs = [] { OuvrirTableFormateurs(); };
    LesOuvertures().OuvrirGestionCotisations = [] { OuvrirGestionCotisations(QString(), QStringLiteral("   ")); };
    LesOuvertures().OuvrirListeCotisations = [] { OuvrirListeCotisations(); };
    LesOuvertures().OuvrirGestionBulletins = [] { OuvrirGestionBulletins(); };
    LesOuvertures().DechargerGestionBulletins = [] { DechargerGestionBulletins(); };
    InstallerOuvertureBulletin([](const QString& action, const QString& code) {
        OuvrirGestionBulletinsPour(action, 0, code);
    });
    EnregistrerOuvertureGestionDossierCourant();
    EnregistrerCommandesArchives();
    LesOuvertures().OuvrirAide = [] { OuvrirAideProgramme(); };
    LesOuvertures().OuvrirGestionModeles = [] { OuvrirGestionModeles(); };
    MDIFrmLesMenus fenetre;
    fenetre.MDIForm_Load();
    // Ended from the chooser during start-up: its loop is left, and there is
    // no other loop to enter.
    if (FinProgrammeDemandee())
        return 0;
    return application.exec();
}
