#include "fenetres/common/Arret.h"
#include "fenetres/platform/DialoguesQt.h"
#include "fenetres/reference/Gestion_Modeles.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "fenetres/shell/OuverturesFenetres.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallerDialogues(std::make_shared<DialoguesQt>());
    LesOuvertures().OuvrirChoixDossier = [] { ChoisirDossierPaye(); };
    LesOuvertures().OuvrirGestionModeles = [] { OuvrirEditeurModeles(); };
    MDIFrmLesMenus fenetre;
    fenetre.MDIForm_Load();
    // Ended from the chooser during start-up: its loop is left, and there is
    // no other loop to enter.
    if (FinProgrammeDemandee())
        return 0;
    return application.exec();
}
