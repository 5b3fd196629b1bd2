#pragma once
// The resources the windows share: named pictures, the hand pointer and the
// five popup menus of the grids. Never shown; loaded on first use and kept
// until the windows are all closed.
//
// Each popup item only stores its action code (CodesAction) in
// LaSession().CodeActionMenu; the window that showed the popup reads the code
// and acts on it.
#include "noyau/common/CodesAction.h"

#include <QCursor>
#include <QObject>
#include <QIcon>
#include <QPixmap>
#include <functional>

class QAction;
class QMenu;

class FrmImages : public QObject {
    Q_OBJECT

public:
    // Loads the form when it is not loaded.
    static FrmImages& Instance();
    static bool EstCharge();
    // Closing all windows unloads it; the next reference loads it again.
    static void Decharger();

    QPixmap IconeGroupe, IconeListeBulletins, Icone_Soldes, IconeChgDossier, IconeBulletin, IconeCaisse,
        IconeSalarie, IconeTaxe, IconeSortie, IconeChercher, IconeOuvrir, IconeSauvegarde, IconeImprimante,
        Picture_aide, Picture_hand;
    // Picture_hand as a mouse pointer, its hot spot on the finger tip.
    QCursor PointeurMain() const;

    // "Saisie lignes": the payslip window's line grid.
    QMenu* Lignes = nullptr;
    QAction *ModifierLigne, *Mnu_Forcer, *Mnu_Actualiser, *Mnu_Verrouiller, *SupprimerLigne, *InsererLigne,
        *AjouterLigne, *Mnu_Actualiser_Tout, *Mnu_Verrouiller_Tout, *Recalculer;
    // "Liste des lignes": the payslip list.
    QMenu* ListeLignes = nullptr;
    QAction *ModifierBulletin, *SupprimerBulletin, *ImprimerBulletin;
    // "Saisie des lignes 2": the line-type chooser and list.
    QMenu* Lignes2 = nullptr;
    QAction *ModifierLigne2, *cmd_dupliquer, *AjouterLigne2;
    // "ExportPDF": the print preview and the summary.
    QMenu* Mnu_ExportPDF = nullptr;
    QAction *Mnu_Exporter_PDF, *Mnu_Imprimer_Apercu;
    // "ListePersonnel": the staff list.
    QMenu* Mnu_ListePersonnel = nullptr;
    QAction *Mnu_ListePersonnel_Ajout_Salarie, *Mnu_ListePersonnel_Modifier, *Mnu_ListePersonnel_AjoutBulletin;

    ~FrmImages() override;

private:
    FrmImages();
    QMenu* NouveauMenu(const QString& titre);
    QAction* NouvelItem(QMenu* menu, const QString& nom, const QString& libelle, QLatin1String code);
};

// The program's own icon, for the windows that have none of the form's
// pictures and for the desktop (the same picture is installed beside the
// program for its desktop entry).
QIcon IconeApplication();

// Shows `menu` at the mouse position, `parDefaut` (may be null) in bold, and
// returns the code of the chosen item, "" when the menu was dismissed.
// CodeActionMenu is emptied before and after, as every showing window does.
// Items are enabled or disabled by the caller before the call.
QString AfficherMenuSurgissant(QMenu* menu, QAction* parDefaut = nullptr);

// Tests: in place of the real popup, `script` receives the menu (its default
// action set) and returns the item to choose, or null to dismiss it. A
// disabled item or a separator stores nothing. An empty function restores
// the real popup.
using ScriptMenu = std::function<QAction*(QMenu&)>;
ScriptMenu InstallerScriptMenu(ScriptMenu script);
