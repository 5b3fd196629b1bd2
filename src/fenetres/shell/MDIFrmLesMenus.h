#pragma once
// The main window, the program's start-up object: menu bar, top bar, side
// menu, the area of child windows and the status bar. Its Load runs the
// whole start-up, its Resize keeps children and side menu fitted, and its
// closing asks first and ends the program.
#include "fenetres/platform/EtiquetteAbregee.h"

#include <QMainWindow>

class Commandes;
class Grille;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QAction;

class MDIFrmLesMenus : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIFrmLesMenus(QWidget* parent = nullptr);
    ~MDIFrmLesMenus() override;

    void MDIForm_Load();
    QMdiArea* Zone() const { return zone_; }
    Commandes& LesCommandes() const { return *commandes_; }

    // The title alone until a dossier is open, then the title, " * " and
    // the employer's name.
    void MettreAJourTitre();

    // Controls the commands and the tests reach.
    QFrame* Conteneur_Menus = nullptr;
    Grille* ListeDesMenus = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Label_Notice = nullptr;
    QLabel* Label_AideInternet = nullptr;
    EtiquetteAbregee* Panneau1 = nullptr;
    EtiquetteAbregee* Panneau2 = nullptr;
    QAction* Quitter_MIRTO_KTZ = nullptr;
    QAction* A_propos_de = nullptr;
    QMenu* Fenetres = nullptr;

    void ListeDesMenus_Click();
    void Label_AideInternet_Click();

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void ConstruireBarreMenus();
    void ConstruireBarreHaute();
    void ConstruireMenuLateral();
    void RemplirListeDesMenus();
    void AjouterTitreMenu(const QString& titre);
    void MDIForm_Resize();
    void Conteneur_Menus_Resize();
    void Picture1_Resize();
    void RemplirMenuFenetres();
    bool MDIForm_QueryUnload();

    QMdiArea* zone_;
    Commandes* commandes_;
};
