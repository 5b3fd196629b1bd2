#include "fenetres/platform/DialoguesQt.h"
#include "fenetres/shell/MDIFrmLesMenus.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallerDialogues(std::make_shared<DialoguesQt>());
    MDIFrmLesMenus fenetre;
    fenetre.MDIForm_Load();
    fenetre.show();
    return application.exec();
}
