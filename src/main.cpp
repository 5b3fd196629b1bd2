#include "fenetres/common/Arret.h"
#include "fenetres/platform/DialoguesQt.h"
#include "fenetres/shell/InstallationFenetres.h"
#include "fenetres/shell/MDIFrmLesMenus.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallerTraductionsQt();
    InstallerDialogues(std::make_shared<DialoguesQt>());
    InstallerOuverturesFenetres();
    MDIFrmLesMenus fenetre;
    fenetre.MDIForm_Load();
    // Ended from the chooser during start-up: its loop is left, and there is
    // no other loop to enter.
    if (FinProgrammeDemandee())
        return 0;
    return application.exec();
}
