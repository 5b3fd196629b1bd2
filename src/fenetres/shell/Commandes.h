#pragma once
// The one object behind the menu bar, the side menu and the dashboard: each
// command runs here, under the edit guard when it is a guarded one.
#include "noyau/shell/CommandesMenus.h"

#include <QObject>

class MDIFrmLesMenus;

class Commandes : public QObject {
    Q_OBJECT
public:
    explicit Commandes(MDIFrmLesMenus& principale);

    // Runs `commande`; a guarded one does nothing, silently, while an
    // editor is in the middle of an entry.
    void Executer(Commande commande);
    // Runs it once the current event is over: for a window whose own
    // handler asks for a command that closes it.
    void ExecuterPlusTard(Commande commande);

    // Opens the dashboard as a child brought to the front unless the user
    // turned that off (first character of OptionsAffichage "N").
    void TableauDeBordSelonOption();
    void OuvrirTableauDeBord();
    void OuvrirAPropos();

private:
    void GererDossiers();
    void DonneesEmployeur();
    void ReparerFichiers();
    void ExportationsTxt();
    void ToutFermer();

    MDIFrmLesMenus& principale_;
};
