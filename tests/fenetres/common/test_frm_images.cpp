// The shared resources: the five popup menus with their captions and action
// codes, as the showing windows read them, and the pictures.
#include "noyau/common/Etat.h"
#include "fenetres/common/FrmImages.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {
// Finds one of the five shared popup menus by object name, or returns nullptr, which menus()
// catches with QVERIFY.
QMenu* Menu(const QString& nom)
{
    FrmImages& forme = FrmImages::Instance();
    for (QMenu* menu :
         {forme.Lignes, forme.ListeLignes, forme.Lignes2, forme.Mnu_ExportPDF, forme.Mnu_ListePersonnel})
        if (menu->objectName() == nom)
            return menu;
    return nullptr;
}

// Installs a popup script for the duration of a test.
class ScriptPopup {
public:
    // Installs `script` and keeps the one it replaced. The destructor restores that one, so each
    // script lasts only as long as its scope.
    explicit ScriptPopup(ScriptMenu script) : ancien_(InstallerScriptMenu(std::move(script))) {}
    ~ScriptPopup() { InstallerScriptMenu(ancien_); }

private:
    ScriptMenu ancien_;
};
}

class TestFrmImages : public QObject {
    Q_OBJECT

private slots:
    void init() { ReinitialiserEtat(); }
    // Releases the shared resources once every test has run.
    void cleanupTestCase() { FrmImages::Decharger(); }

    // Every item in display order: its name, caption and code ("-" a separator).
    void menus_data()
    {
        // Each item is written as "objectName=caption=code", and "-" stands for a separator.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("Lignes") << "Lignes" << "Saisie lignes"
                                << QStringList{"ModifierLigne=Modifier=<M>",
                                               "Mnu_Forcer=Forcer=<F>",
                                               "Mnu_Actualiser=Actualiser=<AL>",
                                               "Mnu_Verrouiller=Verrouiller=<V>",
                                               "SupprimerLigne=Supprimer=<S>",
                                               "-",
                                               QString::fromUtf8("InsererLigne=Insérer une nouvelle ligne=<I>"),
                                               "AjouterLigne=Ajouter une ligne=<A>",
                                               "-",
                                               "Mnu_Actualiser_Tout=Actualiser toutes les lignes=<ATL>",
                                               "Mnu_Verrouiller_Tout=Verrouiller toutes les lignes=<VTL>",
                                               "-",
                                               "Recalculer=Recalculer / organiser le bulletin=<C>"};
        QTest::newRow("ListeLignes") << "ListeLignes" << "Liste des lignes"
                                     << QStringList{"ModifierBulletin=Modifier=<M>", "SupprimerBulletin=Supprimer=<S>",
                                                    "-", "ImprimerBulletin=Voir - Imprimer=<I>"};
        QTest::newRow("Lignes2") << "Lignes2" << "Saisie des lignes 2"
                                 << QStringList{"ModifierLigne2=Modifier=<M>", "cmd_dupliquer=Dupliquer=<D>", "-",
                                                "AjouterLigne2=Ajouter=<A>"};
        QTest::newRow("Mnu_ExportPDF") << "Mnu_ExportPDF" << "ExportPDF"
                                       << QStringList{"Mnu_Exporter_PDF=Exporter au format PDF=<P>", "-",
                                                      "Mnu_Imprimer_Apercu=Imprimer=<I>"};
        QTest::newRow("Mnu_ListePersonnel")
            << "Mnu_ListePersonnel" << "ListePersonnel"
            << QStringList{QString::fromUtf8("Mnu_ListePersonnel_Ajout_Salarie=Ajouter un salarié=<AS>"),
                           "Mnu_ListePersonnel_Modifier=Modifier=<M>", "-",
                           "Mnu_ListePersonnel_AjoutBulletin=Lui ajouter un bulletin=<A>"};
    }
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QString, titre);
        QFETCH(QStringList, items);
        QMenu* popup = Menu(menu);
        QVERIFY(popup);
        QCOMPARE(popup->title(), titre);
        const QList<QAction*> actions = popup->actions();
        // Equal counts mean the menu has no items beyond the expected ones.
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            QAction* action = actions[i];
            if (items[i] == QLatin1String("-")) {
                QVERIFY(action->isSeparator());
                continue;
            }
            // The three fields are split on '=', so no caption or code may contain '='.
            const QStringList parties = items[i].split('=');
            QCOMPARE(action->objectName(), parties[0]);
            QCOMPARE(action->text(), parties[1]);
            // Choosing the item gives its code, and only that.
            ScriptPopup script([action](QMenu&) { return action; });
            // Presetting a stale code proves that the call clears CodeActionMenu and returns the
            // item's code instead of leaving the old value.
            LaSession().CodeActionMenu = QStringLiteral("<X>");
            QCOMPARE(AfficherMenuSurgissant(popup), parties[2]);
            QCOMPARE(LaSession().CodeActionMenu, QString());
        }
    }

    // Dismissed, a disabled item or a separator: no code; the default item
    // is the one named by the showing window.
    void choixSansEffet()
    {
        FrmImages& forme = FrmImages::Instance();
        QMenu* vu = nullptr;
        // Records which menu was shown and returns no action, as if the popup had been dismissed.
        ScriptPopup rien([&vu](QMenu& menu) {
            vu = &menu;
            return static_cast<QAction*>(nullptr);
        });
        LaSession().CodeActionMenu = QStringLiteral("<M>");
        // The second argument names the default item. The check below confirms it was set as the
        // menu's defaultAction.
        QCOMPARE(AfficherMenuSurgissant(forme.ListeLignes, forme.ImprimerBulletin), QString());
        QCOMPARE(vu, forme.ListeLignes);
        QCOMPARE(forme.ListeLignes->defaultAction(), forme.ImprimerBulletin);
        QCOMPARE(LaSession().CodeActionMenu, QString());

        // Choosing a disabled item must give no code. The item is enabled again afterwards so
        // later menu shows find it enabled.
        forme.SupprimerBulletin->setEnabled(false);
        {
            ScriptPopup desactive([&forme](QMenu&) { return forme.SupprimerBulletin; });
            QCOMPARE(AfficherMenuSurgissant(forme.ListeLignes), QString());
        }
        forme.SupprimerBulletin->setEnabled(true);
        {
            // Action 2 of "ListeLignes" is the separator between "Supprimer" and "Voir -
            // Imprimer".
            ScriptPopup separateur([](QMenu& menu) { return menu.actions().at(2); });
            QCOMPARE(AfficherMenuSurgissant(forme.ListeLignes), QString());
        }
        // "Imprimer" of the PDF menu and "Insérer" of the line menu share
        // their code: each window reads it in its own way.
        ScriptPopup imprimer([&forme](QMenu& menu) {
            // One script serves both menus by branching on which menu is shown.
            return &menu == forme.Mnu_ExportPDF ? forme.Mnu_Imprimer_Apercu : forme.InsererLigne;
        });
        QCOMPARE(AfficherMenuSurgissant(forme.Mnu_ExportPDF), QStringLiteral("<I>"));
        // The Lignes menu is shown with ModifierLigne as its default, yet choosing InsererLigne
        // gives "<I>", and the default stays ModifierLigne.
        QCOMPARE(AfficherMenuSurgissant(forme.Lignes, forme.ModifierLigne), QStringLiteral("<I>"));
        QCOMPARE(forme.Lignes->defaultAction(), forme.ModifierLigne);
    }

    void imagesEtRechargement()
    {
        FrmImages& forme = FrmImages::Instance();
        // Every one of the fifteen pictures must be loaded.
        for (const QPixmap* image : {&forme.IconeGroupe, &forme.IconeListeBulletins, &forme.Icone_Soldes,
                                     &forme.IconeChgDossier, &forme.IconeBulletin, &forme.IconeCaisse,
                                     &forme.IconeSalarie, &forme.IconeTaxe, &forme.IconeSortie, &forme.IconeChercher,
                                     &forme.IconeOuvrir, &forme.IconeSauvegarde, &forme.IconeImprimante,
                                     &forme.Picture_aide, &forme.Picture_hand})
            QVERIFY(!image->isNull());
        QCOMPARE(forme.PointeurMain().shape(), Qt::BitmapCursor);
        // After unloading, EstCharge is false; the next Instance() call loads the resources again,
        // so the icon is available and EstCharge becomes true.
        FrmImages::Decharger();
        QVERIFY(!FrmImages::EstCharge());
        QVERIFY(!FrmImages::Instance().IconeBulletin.isNull());
        QVERIFY(FrmImages::EstCharge());
    }
};

QTEST_MAIN(TestFrmImages)
#include "test_frm_images.moc"
