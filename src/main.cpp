#include "common/Etat.h"
#include "platform/DialoguesQt.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallerDialogues(std::make_shared<DialoguesQt>());
    QMainWindow fenetre;
    fenetre.setObjectName(QStringLiteral("MDIFrmLesMenus"));
    fenetre.setWindowTitle(LaSession().TitreApplication);
    fenetre.setCentralWidget(new QMdiArea(&fenetre));
    fenetre.show();
    return application.exec();
}
