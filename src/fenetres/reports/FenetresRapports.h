#pragma once
// How the rest of the program opens and closes the report windows.
//  - the main window's menu, side menu and dashboard: OuvrirListeBulletins,
//    OuvrirRecapitulatif (child windows, brought to the front when open),
//    OuvrirExportation (modal);
//  - the funds and line-type editors when they load, and the payslip window
//    when an entry starts or is validated: FermerRecapitulatif;
//  - the payslip window after a payslip is stored or deleted:
//    ViderListeBulletins, so that the list is rebuilt when next activated;
//  - closing every child window: FermerListeBulletins, FermerRecapitulatif.
// Closing is never refused and asks nothing; a window that is not open is
// left alone.
void OuvrirListeBulletins();
void ViderListeBulletins();
void FermerListeBulletins();
void OuvrirRecapitulatif();
void FermerRecapitulatif();
void OuvrirExportation();

// Gives the main window's menus, side menu and dashboard these windows, the
// editors and the payslip window the closing of the summary, and the payslip
// list the payslip window.
void EnregistrerOuverturesRapports();
