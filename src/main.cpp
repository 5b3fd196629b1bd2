#include "fenetres/common/Arret.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/platform/DialoguesQt.h"
#include "fenetres/shell/InstallationFenetres.h"
#include "fenetres/shell/MDIFrmLesMenus.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallerTraductionsQt();
    application.setWindowIcon(IconeApplication());
    // The desktop entry installed beside the program, by its name.
    QGuiApplication::setDesktopFileName(QStringLiteral("mirto-duvu"));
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
