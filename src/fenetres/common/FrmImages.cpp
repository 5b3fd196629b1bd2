/*
 * Keeps one lazily built object that owns the shared pictures and the five popup menus, and shows
 * a popup to turn the user's pick into an action code. Instance builds the object on first call
 * and registers Decharger to run when the application object is destroyed. Decharger can also drop
 * it earlier, and the next Instance call builds it anew. Each menu item writes its code into
 * LaSession().CodeActionMenu when triggered. AfficherMenuSurgissant clears that code, shows the
 * menu (or lets an installed script pick), then reads the code and clears it again. Tests swap the
 * popup for such a script through InstallerScriptMenu.
 */
#include "fenetres/common/FrmImages.h"

#include "noyau/common/Etat.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <memory>

// Both the constructor and IconeApplication call this, so the pictures are registered whichever of
// them runs first.
static void ChargerRessourcesImages()
{
    // The pictures are compiled into a static library: their registration
    // must be asked for, or the linker may leave it out.
    Q_INIT_RESOURCE(images);
}

namespace {
// The instance lives in a function-local static, constructed on the first call rather than at
// program start.
std::unique_ptr<FrmImages>& Forme()
{
    static std::unique_ptr<FrmImages> forme;
    return forme;
}

// The test script installed by InstallerScriptMenu. It is empty until one is installed, and empty
// means the real popup.
ScriptMenu& Script()
{
    static ScriptMenu script;
    return script;
}

// Maps a name to a resource path: "IconeTaxe" gives ":/images/IconeTaxe.png". A name with no such
// resource gives a null pixmap.
QPixmap Image(const char* nom)
{
    return QPixmap(QStringLiteral(":/images/%1.png").arg(QLatin1String(nom)));
}
}

QIcon IconeApplication()
{
    ChargerRessourcesImages();
    return QIcon(QStringLiteral(":/images/mirto-duvu.png"));
}

FrmImages& FrmImages::Instance()
{
    if (!Forme()) {
        // Menus are widgets: they must go while the application still stands.
        static const bool aLaFin = (qAddPostRoutine(&FrmImages::Decharger), true);
        Q_UNUSED(aLaFin);
        // reset with new is used because the constructor is private, which std::make_unique could
        // not reach.
        Forme().reset(new FrmImages);
    }
    return *Forme();
}

bool FrmImages::EstCharge()
{
    // Tells whether the form exists without building it, unlike Instance.
    return Forme() != nullptr;
}

void FrmImages::Decharger()
{
    // Deleting the form deletes its menus and their items, so any QMenu or QAction pointer taken
    // from it earlier no longer points to anything.
    Forme().reset();
}

FrmImages::FrmImages()
{
    ChargerRessourcesImages();
    setObjectName(QStringLiteral("FrmImages"));
    IconeGroupe = Image("IconeGroupe");
    IconeListeBulletins = Image("IconeListeBulletins");
    Icone_Soldes = Image("Icone_Soldes");
    IconeChgDossier = Image("IconeChgDossier");
    IconeBulletin = Image("IconeBulletin");
    IconeCaisse = Image("IconeCaisse");
    IconeSalarie = Image("IconeSalarie");
    IconeTaxe = Image("IconeTaxe");
    IconeSortie = Image("IconeSortie");
    IconeChercher = Image("IconeChercher");
    IconeOuvrir = Image("IconeOuvrir");
    IconeSauvegarde = Image("IconeSauvegarde");
    IconeImprimante = Image("IconeImprimante");
    Picture_aide = Image("Picture_aide");
    Picture_hand = Image("Picture_hand");

    // Within each menu every item has a distinct code, but codes repeat across menus.
    // InsererOuImprimer means inserting a line here and printing in ListeLignes and Mnu_ExportPDF.
    // The window that showed the popup knows which menu it showed and reads the code accordingly.
    Lignes = NouveauMenu(QStringLiteral("Saisie lignes"));
    Lignes->setObjectName(QStringLiteral("Lignes"));
    ModifierLigne = NouvelItem(Lignes, QStringLiteral("ModifierLigne"), QStringLiteral("Modifier"), CodesAction::Modifier);
    Mnu_Forcer = NouvelItem(Lignes, QStringLiteral("Mnu_Forcer"), QStringLiteral("Forcer"), CodesAction::Forcer);
    Mnu_Actualiser = NouvelItem(Lignes, QStringLiteral("Mnu_Actualiser"), QStringLiteral("Actualiser"), CodesAction::Actualiser);
    Mnu_Verrouiller = NouvelItem(Lignes, QStringLiteral("Mnu_Verrouiller"), QStringLiteral("Verrouiller"), CodesAction::Verrouiller);
    SupprimerLigne = NouvelItem(Lignes, QStringLiteral("SupprimerLigne"), QStringLiteral("Supprimer"), CodesAction::Supprimer);
    Lignes->addSeparator()->setObjectName(QStringLiteral("Barre1_0"));
    InsererLigne = NouvelItem(Lignes, QStringLiteral("InsererLigne"), QString::fromUtf8("Insérer une nouvelle ligne"),
                              CodesAction::InsererOuImprimer);
    AjouterLigne = NouvelItem(Lignes, QStringLiteral("AjouterLigne"), QStringLiteral("Ajouter une ligne"), CodesAction::Ajouter);
    Lignes->addSeparator()->setObjectName(QStringLiteral("barre2_0"));
    Mnu_Actualiser_Tout = NouvelItem(Lignes, QStringLiteral("Mnu_Actualiser_Tout"),
                                     QStringLiteral("Actualiser toutes les lignes"), CodesAction::ActualiserTout);
    Mnu_Verrouiller_Tout = NouvelItem(Lignes, QStringLiteral("Mnu_Verrouiller_Tout"),
                                      QStringLiteral("Verrouiller toutes les lignes"), CodesAction::VerrouillerTout);
    Lignes->addSeparator()->setObjectName(QStringLiteral("Barre0_3"));
    Recalculer = NouvelItem(Lignes, QStringLiteral("Recalculer"), QStringLiteral("Recalculer / organiser le bulletin"),
                            CodesAction::Recalculer);

    ListeLignes = NouveauMenu(QStringLiteral("Liste des lignes"));
    ListeLignes->setObjectName(QStringLiteral("ListeLignes"));
    ModifierBulletin = NouvelItem(ListeLignes, QStringLiteral("ModifierBulletin"), QStringLiteral("Modifier"), CodesAction::Modifier);
    SupprimerBulletin = NouvelItem(ListeLignes, QStringLiteral("SupprimerBulletin"), QStringLiteral("Supprimer"),
                                   CodesAction::Supprimer);
    ListeLignes->addSeparator()->setObjectName(QStringLiteral("Barre1"));
    ImprimerBulletin = NouvelItem(ListeLignes, QStringLiteral("ImprimerBulletin"), QStringLiteral("Voir - Imprimer"),
                                  CodesAction::InsererOuImprimer);

    Lignes2 = NouveauMenu(QStringLiteral("Saisie des lignes 2"));
    Lignes2->setObjectName(QStringLiteral("Lignes2"));
    ModifierLigne2 = NouvelItem(Lignes2, QStringLiteral("ModifierLigne2"), QStringLiteral("Modifier"), CodesAction::Modifier);
    cmd_dupliquer = NouvelItem(Lignes2, QStringLiteral("cmd_dupliquer"), QStringLiteral("Dupliquer"), CodesAction::Dupliquer);
    Lignes2->addSeparator()->setObjectName(QStringLiteral("Barre2"));
    AjouterLigne2 = NouvelItem(Lignes2, QStringLiteral("AjouterLigne2"), QStringLiteral("Ajouter"), CodesAction::Ajouter);

    Mnu_ExportPDF = NouveauMenu(QStringLiteral("ExportPDF"));
    Mnu_ExportPDF->setObjectName(QStringLiteral("Mnu_ExportPDF"));
    Mnu_Exporter_PDF = NouvelItem(Mnu_ExportPDF, QStringLiteral("Mnu_Exporter_PDF"), QStringLiteral("Exporter au format PDF"),
                                  CodesAction::ExporterPdf);
    Mnu_ExportPDF->addSeparator()->setObjectName(QStringLiteral("Barre3"));
    Mnu_Imprimer_Apercu = NouvelItem(Mnu_ExportPDF, QStringLiteral("Mnu_Imprimer_Apercu"), QStringLiteral("Imprimer"),
                                     CodesAction::InsererOuImprimer);

    Mnu_ListePersonnel = NouveauMenu(QStringLiteral("ListePersonnel"));
    Mnu_ListePersonnel->setObjectName(QStringLiteral("Mnu_ListePersonnel"));
    Mnu_ListePersonnel_Ajout_Salarie = NouvelItem(Mnu_ListePersonnel, QStringLiteral("Mnu_ListePersonnel_Ajout_Salarie"),
                                                  QString::fromUtf8("Ajouter un salarié"), CodesAction::AjouterSalarie);
    Mnu_ListePersonnel_Modifier = NouvelItem(Mnu_ListePersonnel, QStringLiteral("Mnu_ListePersonnel_Modifier"),
                                             QStringLiteral("Modifier"), CodesAction::Modifier);
    Mnu_ListePersonnel->addSeparator()->setObjectName(QStringLiteral("Barre4"));
    Mnu_ListePersonnel_AjoutBulletin = NouvelItem(Mnu_ListePersonnel, QStringLiteral("Mnu_ListePersonnel_AjoutBulletin"),
                                                  QStringLiteral("Lui ajouter un bulletin"), CodesAction::Ajouter);
}

FrmImages::~FrmImages()
{
    // The menus have no parent, so the form deletes them itself. Their items were created by
    // addAction and belong to them, so they go too.
    for (QMenu* menu : {Lignes, ListeLignes, Lignes2, Mnu_ExportPDF, Mnu_ListePersonnel})
        delete menu;
}

QMenu* FrmImages::NouveauMenu(const QString& titre)
{
    // A popup has no parent window of its own: it shows over whichever
    // window asks for it.
    auto* menu = new QMenu;
    menu->setTitle(titre);
    return menu;
}

QAction* FrmImages::NouvelItem(QMenu* menu, const QString& nom, const QString& libelle, QLatin1String codeAction)
{
    // The code is converted to a QString once. It is kept as the item's data and captured by value
    // in the slot.
    const QString code(codeAction);
    QAction* item = menu->addAction(libelle);
    item->setObjectName(nom);
    item->setData(code);
    // The slot does nothing but record the code. Using `this` as context means the connection ends
    // when the form is deleted.
    connect(item, &QAction::triggered, this, [code] { LaSession().CodeActionMenu = code; });
    return item;
}

QCursor FrmImages::PointeurMain() const
{
    // A new cursor is built from Picture_hand on each call, with its hot spot at x 10, y 2 of the
    // picture.
    return QCursor(Picture_hand, 10, 2);
}

QString AfficherMenuSurgissant(QMenu* menu, QAction* parDefaut)
{
    // Clearing first means a dismissed menu returns "" rather than a code left over from an
    // earlier popup.
    LaSession().CodeActionMenu.clear();
    menu->setDefaultAction(parDefaut);
    if (Script()) {
        // The script is copied before it is called. If it installs or removes a script during its
        // own call, the function that is running is not destroyed under it.
        const ScriptMenu script = Script();
        QAction* choisi = script(*menu);
        // The pick counts only if it is non-null, enabled, not a separator, and an item of this
        // menu. Otherwise nothing is triggered and the result is "". trigger() fires the item's
        // slot at once, so the code is in place before it is read below.
        if (choisi && choisi->isEnabled() && !choisi->isSeparator() && menu->actions().contains(choisi))
            choisi->trigger();
    } else {
        // exec blocks until an item is chosen or the menu is dismissed; a chosen item has already
        // written its code when exec returns.
        menu->exec(QCursor::pos());
    }
    const QString code = LaSession().CodeActionMenu;
    // Cleared again so that nothing reading CodeActionMenu later sees this popup's code.
    LaSession().CodeActionMenu.clear();
    return code;
}

ScriptMenu InstallerScriptMenu(ScriptMenu script)
{
    // The previous script is returned so that a test can put it back when it is done.
    ScriptMenu ancien = Script();
    Script() = std::move(script);
    return ancien;
}
