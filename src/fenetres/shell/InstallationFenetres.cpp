#include "fenetres/shell/InstallationFenetres.h"

#include "fenetres/payslips/OuvertureBulletins.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/reference/VoisinsReference.h"
#include "fenetres/reports/FenetresRapports.h"
#include "fenetres/shell/Aide.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/CommandesSauvegarde.h"
#include "fenetres/shell/Gestion_Dossier_Courant.h"
#include "fenetres/shell/OuverturesFenetres.h"

void InstallerOuverturesFenetres()
{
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
    EnregistrerOuverturesRapports();
    LesOuvertures().OuvrirAide = [] { OuvrirAideProgramme(); };
    LesOuvertures().OuvrirGestionModeles = [] { OuvrirGestionModeles(); };
}
