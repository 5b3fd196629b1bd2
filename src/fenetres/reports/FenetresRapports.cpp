/*
 * Turns each report window's single instance into plain opening and closing functions. It
 * registers them, together with the payslip opening used by the payslip list, in the shared table
 * returned by LesOuvertures.
 */
#include "fenetres/reports/FenetresRapports.h"

#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reports/Exportation.h"
#include "fenetres/reports/ListeBulletins.h"
#include "fenetres/reports/Recapitulatif1.h"
#include "fenetres/payslips/OuvertureBulletins.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/reports/VoisinsRapports.h"
#include "fenetres/shell/OuverturesFenetres.h"

#include <QMainWindow>

void OuvrirListeBulletins()
{
    ListeBulletins::Instance().Afficher();
}

void ViderListeBulletins()
{
    // Checking EstCharge first keeps this call from creating the list window only to empty it,
    // since Instance creates the window when it is absent.
    if (ListeBulletins::EstCharge())
        ListeBulletins::Instance().ListBulletins->Clear();
}

void FermerListeBulletins()
{
    ListeBulletins::Decharger();
}

void OuvrirRecapitulatif()
{
    Recapitulatif1::Instance().Afficher();
}

void FermerRecapitulatif()
{
    Recapitulatif1::Decharger();
}

void OuvrirExportation()
{
    // The dialog lives on the stack, with the main window as parent, until ExecuterModal returns.
    Exportation dialogue(FenetrePrincipale());
    ExecuterModal(dialogue);
}

void EnregistrerOuverturesRapports()
{
    OuverturesFenetres& o = LesOuvertures();
    o.OuvrirListeBulletins = [] { OuvrirListeBulletins(); };
    o.OuvrirRecapitulatif1 = [] { OuvrirRecapitulatif(); };
    o.DechargerRecapitulatif1 = [] { FermerRecapitulatif(); };
    o.OuvrirExportation = [] { OuvrirExportation(); };
    // The list's payslip opening goes through OuvrirGestionBulletinsPour with an empty third
    // argument.
    InstallerOuvertureBulletinListe(
        [](const QString& action, int numero) { OuvrirGestionBulletinsPour(action, numero, QString()); });
}
