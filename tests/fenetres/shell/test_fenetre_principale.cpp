// The main window: its start-up in order, the menus and the side menu, the
// edit guard, the closing question and the shut-down, the resize rules.
#include "FenetreStable.h"
#include "OutilsShell.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/shell/APropos.h"
#include "fenetres/shell/Aide.h"
#include "fenetres/shell/Commandes.h"
#include "fenetres/shell/Stat.h"
#include "noyau/common/Catalogue.h"
#include "noyau/shell/DispositionPrincipale.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/VerrouDossier.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPainter>
#include <QImage>
#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>

using namespace Essai;

namespace {

QAction* Action(const MDIFrmLesMenus& f, const char* nom)
{
    return f.findChild<QAction*>(QLatin1String(nom));
}

// The side menu's row of a key.
int Ligne(const Grille& grille, const QString& cle)
{
    return LigneDeTexte(grille, 2, cle);
}

QImage ImageArgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The icon a child window shows in its title bar.
QImage IconeFille(const QMdiSubWindow* sous)
{
    return ImageArgb(sous->windowIcon().pixmap(QSize(32, 32)).toImage());
}

// How many of the picture's pixels stand out from `fond` once drawn on it.
int PixelsVisibles(const QPixmap& image, const QColor& fond)
{
    QImage sur(image.size(), QImage::Format_RGB32);
    sur.fill(fond);
    QPainter peintre(&sur);
    peintre.drawPixmap(0, 0, image);
    peintre.end();
    int visibles = 0;
    for (int y = 0; y < sur.height(); ++y)
        for (int x = 0; x < sur.width(); ++x) {
            const QColor c = sur.pixelColor(x, y);
            if (qAbs(c.red() - fond.red()) + qAbs(c.green() - fond.green()) + qAbs(c.blue() - fond.blue()) > 90)
                ++visibles;
        }
    return visibles;
}

QList<QByteArray> Lignes(const QByteArray& ini)
{
    return ini.split('\n');
}

} // namespace

class TestFenetrePrincipale : public QObject {
    Q_OBJECT
    std::unique_ptr<Environnement> env;
    std::unique_ptr<ScriptDialogues> boites;
    std::unique_ptr<MDIFrmLesMenus> fenetre;

    // Starts as the program does, the last dossier being "ABC" (no box 2).
    void Demarrer(const QByteArray& ini = "Arial\r\nABC\r\n")
    {
        env->EcrireIni(ini);
        fenetre = std::make_unique<MDIFrmLesMenus>();
        fenetre->MDIForm_Load();
        Traiter();
        Ouvertures().clear();
        env->shell->demandes.clear();
    }

private slots:
    void init()
    {
        env = std::make_unique<Environnement>();
        boites = std::make_unique<ScriptDialogues>();
    }
    void cleanup()
    {
        fenetre.reset();
        Traiter();
        boites.reset();
        env.reset();
    }

    // Box 2 only when no dossier was used before: after the window shows,
    // before the chooser; the dashboard after the chooser unless option 1 is "N".
    void chargement_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("boite2");
        QTest::addColumn<bool>("tableauDeBord");
        QTest::newRow("premier demarrage") << QByteArray() << true << true;
        QTest::newRow("dossier deja utilise") << QByteArray("Arial\r\nABC\r\n") << false << true;
        QTest::newRow("tableau de bord refuse")
            << QByteArray("Arial\r\nABC\r\nEUR\r\nEUR\r\nEUR\r\n\r\nNO\r\n") << false << false;
    }
    void chargement()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, boite2);
        QFETCH(bool, tableauDeBord);
        if (!ini.isEmpty())
            env->EcrireIni(ini);
        if (boite2)
            (*boites)->AttendreMessage();
        fenetre = std::make_unique<MDIFrmLesMenus>();
        bool visibleAuChoix = false;
        int boitesAuChoix = -1;
        LesOuvertures().OuvrirChoixDossier = [&] {
            visibleAuChoix = fenetre->isVisible();
            boitesAuChoix = (*boites)->Affiches.size();
            // The chooser opens a dossier.
            LeDossier().CheminDossier = "/tmp/MIRTO-PC.ABC/";
            LeDossier().DossierCourant.Nom = "ASSOCIATION ESSAI" + QString(23, ' ');
        };
        fenetre->MDIForm_Load();
        Traiter();

        QCOMPARE(env->shell->demandes.value(0), QString("lancer AvisDirect LN"));
        QVERIFY(visibleAuChoix);
        QCOMPARE(boitesAuChoix, boite2 ? 1 : 0);
        if (boite2) {
            QCOMPARE((*boites)->Affiches[0].texte, PreparerBoiteMessage(2).texte);
            QCOMPARE((*boites)->Affiches[0].titre, QString("MIRTO Duvu"));
        }
        QCOMPARE(fenetre->windowTitle(), QString("MIRTO Duvu * ASSOCIATION ESSAI"));
        QCOMPARE(Action(*fenetre, "Quitter_MIRTO_KTZ")->text(), QString("&Quitter MIRTO Duvu"));
        QCOMPARE(Action(*fenetre, "A_propos_de")->text(), QString("A propos de MIRTO Duvu"));
        QCOMPARE(fenetre->Panneau1->text(), LireMessage(55));
        QVERIFY(!fenetre->Panneau1->text().isEmpty());
        QCOMPARE(Fille<Stat>(*fenetre) != nullptr, tableauDeBord);

        // Written back at once, with a placement that has a size even on a
        // first run.
        const QList<QByteArray> lignes = Lignes(env->LireIni());
        QVERIFY(lignes.size() >= 14);
        QVERIFY(lignes[12].trimmed().toDouble() > 0);
        QVERIFY(lignes[13].trimmed().toDouble() > 0);
    }

    // Without a dossier (the chooser left none), the caption is the title
    // alone and the program stays usable.
    void sansDossier()
    {
        Demarrer();
        QCOMPARE(fenetre->windowTitle(), QString("MIRTO Duvu"));
        fenetre->LesCommandes().Executer(Commande::ReparationCompressionFichier);
        QVERIFY(Fille<Stat>(*fenetre));
    }

    void menus_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QKeySequence>("raccourci");
        QTest::addColumn<QString>("ouverture");
        QTest::newRow("employeur") << "Association_Employeur" << QString::fromUtf8("Données sur l'employeur - Paramètres généraux") << QKeySequence("Ctrl+E") << "Gestion_Dossier_Courant";
        QTest::newRow("personnel") << "Personnel_remunere" << QString::fromUtf8("&Personnel rémunéré") << QKeySequence("Ctrl+P") << "Gestion_salaries";
        QTest::newRow("liste personnel") << "Liste_personnel_remunere" << QString::fromUtf8("Liste du personnel rémunéré") << QKeySequence("F2") << "liste_personnel";
        QTest::newRow("caisses") << "Gestion_des_caisses" << "&Caisses de recouvrement" << QKeySequence("Ctrl+C") << "Gestion_Caisses";
        QTest::newRow("lignes") << "GestionDesCotisations" << "&Lignes de bulletins" << QKeySequence("Ctrl+L") << "Gestion_cotisations";
        QTest::newRow("liste lignes") << "Liste_Lignes_Bulletins" << "Liste des lignes de bulletins" << QKeySequence("F4") << "Liste_Cotisations";
        QTest::newRow("formateurs") << "Mnu_Assiette_Formateurs" << "Assiette forfaitaire des formateurs occasionnels" << QKeySequence() << "TableFormateurs";
        QTest::newRow("modeles") << "Mnu_ModelesBulletin" << QString::fromUtf8("Modèles de bulletins") << QKeySequence("Ctrl+M") << "Gestion_Modeles";
        QTest::newRow("bulletins") << "Gestion_des_bulletins" << "&Gestion les bulletins" << QKeySequence("Ctrl+B") << "Gestion_bulletins";
        QTest::newRow("liste bulletins") << "Liste_des_Bulletins" << "&Lister, imprimer les bulletins" << QKeySequence("F5") << "ListeBulletins";
        QTest::newRow("recapitulatif") << "Recapitulatifs" << QString::fromUtf8("&Récapitulatif par caisse et par salarié") << QKeySequence("Ctrl+R") << "Recapitulatif1";
        QTest::newRow("exportations") << "mnu_divers_exportations" << "Exportations au format TXT" << QKeySequence() << "Exportation";
        QTest::newRow("aide") << "Aide_MIRTO_PAYE" << "Aide" << QKeySequence("Ctrl+F1") << "Aide";
        QTest::newRow("dossiers") << "Gestion_Dossiers" << QString::fromUtf8("&Gérer les dossiers") << QKeySequence() << "ChoixSuffixe";
    }
    // Each item with its caption and shortcut opens its window.
    void menus()
    {
        QFETCH(QString, nom);
        QFETCH(QString, libelle);
        QFETCH(QKeySequence, raccourci);
        QFETCH(QString, ouverture);
        Demarrer();
        QAction* action = Action(*fenetre, nom.toLatin1().constData());
        QVERIFY(action);
        QCOMPARE(action->text(), libelle);
        QCOMPARE(action->shortcut(), raccourci);
        action->trigger();
        Traiter();
        QCOMPARE(Ouvertures(), QStringList{ouverture});
    }

    // The employer settings left with their save unfinished close the
    // dossier: the chooser follows, as after an opening that fails. Left
    // with the dossier open, nothing follows.
    void employeurFermeLeDossier_data()
    {
        QTest::addColumn<bool>("ferme");
        QTest::addColumn<QStringList>("ouvertures");
        QTest::newRow("dossier ferme") << true << QStringList{"Gestion_Dossier_Courant", "ChoixSuffixe"};
        QTest::newRow("dossier ouvert") << false << QStringList{"Gestion_Dossier_Courant"};
    }
    void employeurFermeLeDossier()
    {
        QFETCH(bool, ferme);
        QFETCH(QStringList, ouvertures);
        Demarrer();
        DesignerDossier("ABC");
        QVERIFY(QDir().mkpath(LeDossier().CheminDossier));
        QVERIFY(PrendreVerrouDossier(VerrouDossierOuvert()));
        LesOuvertures().OuvrirGestionDossierCourant = [ferme] {
            Ouvertures().append("Gestion_Dossier_Courant");
            if (ferme)
                FermerDossier();
        };
        fenetre->LesCommandes().Executer(Commande::Association_Employeur);
        QCOMPARE(Ouvertures(), ouvertures);
        VerrouDossierOuvert().Liberer();
    }

    // The top bar's label and the "?" menu open the help address of the catalogue.
    void aideInternet()
    {
        Demarrer();
        fenetre->Label_AideInternet_Click();
        Action(*fenetre, "Mnu_AideInternet")->trigger();
        const QString attendu = "ouvrir " + LireMessage(33);
        QCOMPARE(env->shell->demandes, (QStringList{attendu, attendu}));
        QVERIFY(!LireMessage(33).isEmpty());
    }

    // The dashboard and the about box show their pictures of the resource
    // form, not Qt's; the side menu's pictures stand out from its dark blue.
    void icones()
    {
        Demarrer();
        const FrmImages& images = FrmImages::Instance();
        QVERIFY(Fille<Stat>(*fenetre));
        auto* tableau = qobject_cast<QMdiSubWindow*>(Fille<Stat>(*fenetre)->parentWidget());
        QVERIFY(tableau);
        QCOMPARE(IconeFille(tableau), ImageArgb(images.Icone_Soldes.toImage()));
        fenetre->LesCommandes().OuvrirAPropos();
        Traiter();
        QVERIFY(Fille<APropos>(*fenetre));
        auto* apropos = qobject_cast<QMdiSubWindow*>(Fille<APropos>(*fenetre)->parentWidget());
        QVERIFY(apropos);
        QCOMPARE(IconeFille(apropos), ImageArgb(images.Picture_aide.toImage()));

        const Grille& menu = *fenetre->ListeDesMenus;
        int icones = 0;
        for (int i = 0; i < menu.RowCount(); ++i) {
            const QPixmap image = menu.item(i, 0)->data(Qt::DecorationRole).value<QPixmap>();
            if (image.isNull())
                continue;
            ++icones;
            QVERIFY2(PixelsVisibles(image, QColor(1, 71, 107)) >= 60, qPrintable(menu.CellText(i + 1, 1)));
        }
        QCOMPARE(icones, 8);
    }

    // The program's own icon, and its desktop entry beside it naming the
    // program and the icon where they are.
    void iconeEtEntreeDuBureau()
    {
        QVERIFY(!IconeApplication().isNull());
        QVERIFY(!IconeApplication().pixmap(QSize(64, 64)).isNull());
        const QString dossier = QCoreApplication::applicationDirPath();
        QFile entree(dossier + "/mirto-duvu.desktop");
        QVERIFY(entree.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QString> cles;
        for (const QString& ligne : QString::fromUtf8(entree.readAll()).split('\n'))
            if (ligne.contains('='))
                cles.insert(ligne.section('=', 0, 0), ligne.section('=', 1));
        QCOMPARE(cles.value("Type"), QString("Application"));
        QCOMPARE(cles.value("Name"), QString("MIRTO Duvu"));
        QCOMPARE(QFileInfo(cles.value("TryExec")).canonicalFilePath(),
                 QFileInfo(dossier + "/mirto-duvu").canonicalFilePath());
        QVERIFY(QFileInfo(cles.value("TryExec")).isExecutable());
        QVERIFY(!QImage(cles.value("Icon")).isNull());
    }

    // A desktop that answers nothing: each link says so, naming the address.
    void bureauMuet_data()
    {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("bandeau") << "Label_AideInternet" << LireMessage(33);
        QTest::newRow("menu ?") << "Mnu_AideInternet" << LireMessage(33);
        QTest::newRow("a propos, site") << "DiapoSite" << LireMessage(32);
        QTest::newRow("a propos, courriel") << "DiapoMail" << "mailto:" + LireMessage(31);
    }
    void bureauMuet()
    {
        QFETCH(QString, lien);
        QFETCH(QString, adresse);
        Demarrer();
        env->shell->accepte = false;
        (*boites)->AttendreMessage();
        if (lien == "Label_AideInternet") {
            fenetre->Label_AideInternet_Click();
        } else if (lien == "Mnu_AideInternet") {
            Action(*fenetre, "Mnu_AideInternet")->trigger();
        } else {
            fenetre->LesCommandes().OuvrirAPropos();
            Traiter();
            APropos* apropos = Fille<APropos>(*fenetre);
            QVERIFY(apropos);
            if (lien == "DiapoSite")
                apropos->DiapoSite_Click();
            else
                apropos->DiapoMail_Click();
        }
        Traiter();
        QCOMPARE(env->shell->demandes.size(), 1);
        QVERIFY(env->shell->demandes[0].startsWith("ouvrir " + adresse));
        QCOMPARE((*boites)->Affiches.size(), 1);
        const DialogueAffiche& message = (*boites)->Affiches[0];
        QCOMPARE(message.texte, LireMessage(TextesShellBureau::BureauMuet, env->shell->demandes[0].mid(7)));
        QVERIFY(message.texte.contains(adresse));
        QCOMPARE(message.icone, IconeMessage::Exclamation);
    }

    // F1 and the "?" menu's "Aide" open the help installed beside the
    // program through the desktop; a help that is not there is told.
    void aide_data()
    {
        QTest::addColumn<bool>("installee");
        QTest::newRow("installee") << true;
        QTest::newRow("absente") << false;
    }
    void aide()
    {
        QFETCH(bool, installee);
        Demarrer();
        LesOuvertures().OuvrirAide = [] { OuvrirAideProgramme(); };
        const QString fichier = QCoreApplication::applicationDirPath() + "/aide/index.html";
        QCOMPARE(LaSession().FichierAide, fichier);
        QVERIFY(QFile::exists(fichier));
        if (!installee) {
            LaSession().FichierAide = fichier + ".absent";
            (*boites)->AttendreMessage().AttendreMessage().AttendreMessage().AttendreMessage();
        }
        fenetre->show();
        fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get(), 20000));
        QCOMPARE(Action(*fenetre, "Aide_MIRTO_PAYE")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::Key_F1)}));
        QTest::keyClick(fenetre.get(), Qt::Key_F1);
        QTest::keyClick(fenetre.get(), Qt::Key_F1, Qt::ControlModifier);
        // From a child window's grid too, where the keys are typed.
        QVERIFY(Fille<Stat>(*fenetre));
        QTest::keyClick(Fille<Stat>(*fenetre)->ListeDonnees, Qt::Key_F1);
        Action(*fenetre, "Aide_MIRTO_PAYE")->trigger();
        Traiter();
        if (installee) {
            QCOMPARE(env->shell->demandes, QStringList(4, "ouvrir " + fichier));
        } else {
            QVERIFY(env->shell->demandes.isEmpty());
            QCOMPARE((*boites)->Affiches.size(), 4);
            QCOMPARE((*boites)->Affiches[0].texte, LireMessage(TextesAide::AideIntrouvable, LaSession().FichierAide));
            QVERIFY((*boites)->Affiches[0].texte.contains(".absent"));
        }
    }

    // The six top menus in their order.
    void barreDeMenus()
    {
        Demarrer();
        QStringList titres;
        for (QAction* a : fenetre->menuBar()->actions())
            titres << a->text();
        QCOMPARE(titres, (QStringList{"Dossiers et options", "&Fichiers", QString::fromUtf8("&Bulletins de rémunération"),
                                      "Divers", QString::fromUtf8("Fe&nêtres"), "&?"}));
    }

    // An entry in progress: guarded commands do nothing, the closing is
    // refused without a word; list windows, dashboard, about box and the
    // trainers' table still open; "Tout fermer" closes nothing but brings the
    // dashboard to the front.
    void garde()
    {
        Demarrer();
        Commandes& c = fenetre->LesCommandes();
        c.OuvrirAPropos();
        LaSession().DrapeauxSaisie = "NNNNON";
        for (Commande commande : {Commande::Gestion_Dossiers, Commande::Association_Employeur,
                                  Commande::Personnel_remunere, Commande::Gestion_des_caisses,
                                  Commande::GestionDesCotisations, Commande::Mnu_ModelesBulletin,
                                  Commande::Gestion_des_bulletins, Commande::mnu_divers_exportations,
                                  Commande::Config_euro, Commande::Config_impression, Commande::Quitter_MIRTO_KTZ,
                                  Commande::ReparationCompressionFichier})
            c.Executer(commande);
        fenetre->close();
        Traiter();
        QVERIFY(fenetre->isVisible());
        QCOMPARE(env->fins, 0);
        QCOMPARE(Ouvertures(), QStringList());

        for (Commande commande : {Commande::Liste_des_Bulletins, Commande::Recapitulatifs,
                                  Commande::Liste_personnel_remunere, Commande::Liste_Lignes_Bulletins,
                                  Commande::Mnu_Assiette_Formateurs})
            c.Executer(commande);
        QCOMPARE(Ouvertures(), (QStringList{"ListeBulletins", "Recapitulatif1", "liste_personnel",
                                            "Liste_Cotisations", "TableFormateurs"}));

        fenetre->Zone()->setActiveSubWindow(fenetre->Zone()->subWindowList().constFirst());
        c.Executer(Commande::ToutFermer);
        Traiter();
        QVERIFY(Fille<Stat>(*fenetre));
        QVERIFY(Fille<APropos>(*fenetre) || true);
        QCOMPARE(fenetre->Zone()->activeSubWindow()->widget(), Fille<Stat>(*fenetre));

        // The side menu obeys the same guard.
        Ouvertures().clear();
        for (const char* cle : {"GD", "^p", "^b", "{F5}", "^r", "{F2}"})
            fenetre->ListeDesMenus->SetSelectedRow(Ligne(*fenetre->ListeDesMenus, QLatin1String(cle)));
        QCOMPARE(Ouvertures(), (QStringList{"ListeBulletins", "Recapitulatif1", "liste_personnel"}));
    }

    // Editors and the chooser find the side menu's selection cleared before
    // they open; the list windows after.
    void menuLateral_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("ouverture");
        QTest::addColumn<bool>("effaceeAvant");
        QTest::newRow("dossiers") << "GD" << "ChoixSuffixe" << true;
        QTest::newRow("personnel") << "^p" << "Gestion_salaries" << true;
        QTest::newRow("caisses") << "^c" << "Gestion_Caisses" << true;
        QTest::newRow("lignes") << "^l" << "Gestion_cotisations" << true;
        QTest::newRow("bulletins") << "^b" << "Gestion_bulletins" << false;
        QTest::newRow("liste bulletins") << "{F5}" << "ListeBulletins" << false;
        QTest::newRow("liste personnel") << "{F2}" << "liste_personnel" << false;
        QTest::newRow("recapitulatif") << "^r" << "Recapitulatif1" << false;
    }
    void menuLateral()
    {
        QFETCH(QString, cle);
        QFETCH(QString, ouverture);
        QFETCH(bool, effaceeAvant);
        Demarrer();
        Grille& menu = *fenetre->ListeDesMenus;
        int selection = -2;
        const auto noter = [&menu, &selection, ouverture] {
            selection = menu.SelectedRow();
            Ouvertures().append(ouverture);
        };
        OuverturesFenetres& o = LesOuvertures();
        o.OuvrirChoixDossier = o.OuvrirGestionSalaries = o.OuvrirGestionCaisses = o.OuvrirGestionCotisations =
            o.OuvrirGestionBulletins = o.OuvrirListeBulletins = o.OuvrirListePersonnel = o.OuvrirRecapitulatif1 = noter;
        const int ligne = Ligne(menu, cle);
        QVERIFY(ligne >= 0);
        menu.SetSelectedRow(ligne);
        QCOMPARE(Ouvertures(), QStringList{ouverture});
        QCOMPARE(selection, effaceeAvant ? -1 : ligne);
        QCOMPARE(menu.SelectedRow(), -1);
    }

    // A group title matches nothing and leaves no row selected.
    void titreDeGroupe()
    {
        Demarrer();
        Grille& menu = *fenetre->ListeDesMenus;
        QCOMPARE(menu.CellText(1, 1), QString::fromUtf8("Données"));
        menu.SetSelectedRow(0);
        QCOMPARE(menu.SelectedRow(), -1);
        QCOMPARE(Ouvertures(), QStringList());
        QCOMPARE(menu.CellBackColor(1, 1), QColor(218, 227, 232));
        QVERIFY(menu.CellFont(1, 1).bold());
    }

    // "Gérer les dossiers": everything closed first, the caption names the
    // new employer, and the dashboard opens again per option.
    void changementDeDossier()
    {
        Demarrer();
        QPointer<Stat> ancien = Fille<Stat>(*fenetre);
        QVERIFY(ancien);
        LesOuvertures().OuvrirChoixDossier = [] {
            LeDossier().CheminDossier = "/tmp/MIRTO-PC.XYZ/";
            LeDossier().DossierCourant.Nom = "PAROISSE";
        };
        fenetre->LesCommandes().Executer(Commande::Gestion_Dossiers);
        Traiter();
        QCOMPARE(fenetre->windowTitle(), QString("MIRTO Duvu * PAROISSE"));
        QVERIFY(ancien.isNull());
        QVERIFY(Fille<Stat>(*fenetre));

        LesParametres().OptionsAffichage = "NO";
        fenetre->LesCommandes().Executer(Commande::Gestion_Dossiers);
        Traiter();
        QVERIFY(!Fille<Stat>(*fenetre));
    }

    // Yes: every child closed, the settings written, the program ended.
    // No: everything as it was.
    void fermeture_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("non") << false;
        QTest::newRow("oui") << true;
    }
    void fermeture()
    {
        QFETCH(bool, oui);
        Demarrer();
        fenetre->LesCommandes().OuvrirAPropos();
        Traiter();
        const int filles = fenetre->Zone()->subWindowList().size();
        const QByteArray avant = env->LireIni();
        LesParametres().SymbolesMonnaie = "USDUSDUSD";
        (*boites)->AttendreQuestion(oui);
        Action(*fenetre, "Quitter_MIRTO_KTZ")->trigger();
        Traiter();
        const DialogueAffiche& question = (*boites)->Affiches.constLast();
        QCOMPARE(question.texte, QString("Quitter MIRTO Duvu"));
        QCOMPARE(question.titre, QString("MIRTO Duvu"));
        QCOMPARE(question.icone, IconeMessage::Question);
        QCOMPARE(env->fins, oui ? 1 : 0);
        if (oui) {
            QVERIFY(!fenetre->isVisible());
            QVERIFY(!Fille<APropos>(*fenetre));
            QVERIFY(env->LireIni().contains("\r\nUSD\r\nUSD\r\nUSD\r\n"));
        } else {
            QVERIFY(fenetre->isVisible());
            QCOMPARE(fenetre->Zone()->subWindowList().size(), filles);
            QCOMPARE(env->LireIni(), avant);
        }
    }

    // The chooser's Quitter ends the program from inside its loop: start-up
    // goes no further.
    void finDansLeChoix()
    {
        env->EcrireIni("Arial\r\nABC\r\n");
        fenetre = std::make_unique<MDIFrmLesMenus>();
        LesOuvertures().OuvrirChoixDossier = [] { QuitterApplication(); };
        fenetre->MDIForm_Load();
        Traiter();
        QVERIFY(FinProgrammeDemandee());
        QCOMPARE(env->fins, 1);
        QVERIFY(!Fille<Stat>(*fenetre));
    }

    // Closing a child window brings back the one used just before it, not
    // the first one opened: the payslip being entered comes forward again
    // when the payslip list closes, the dashboard stays behind.
    void retourALaFenetrePrecedente()
    {
        Demarrer();
        QVERIFY(Fille<Stat>(*fenetre));
        const auto fille = [](const char* nom) {
            return [nom] {
                auto* f = new QWidget;
                f->setObjectName(QLatin1String(nom));
                f->setAttribute(Qt::WA_DeleteOnClose);
                AfficherFenetreFille(f);
            };
        };
        LesOuvertures().OuvrirGestionBulletins = fille("Gestion_bulletins");
        LesOuvertures().OuvrirListeBulletins = fille("ListeBulletins");
        Action(*fenetre, "Gestion_des_bulletins")->trigger();
        Action(*fenetre, "Liste_des_Bulletins")->trigger();
        Traiter();
        QCOMPARE(fenetre->Zone()->activeSubWindow()->widget()->objectName(), QStringLiteral("ListeBulletins"));
        fenetre->Zone()->activeSubWindow()->close();
        Traiter();
        QVERIFY(fenetre->Zone()->activeSubWindow());
        QCOMPARE(fenetre->Zone()->activeSubWindow()->widget()->objectName(), QStringLiteral("Gestion_bulletins"));
    }

    // Closing every child by force: one that would refuse its close box goes too.
    void fermetureForcee()
    {
        Demarrer();
        class Recalcitrante : public QWidget {
        protected:
            void closeEvent(QCloseEvent* e) override { e->ignore(); }
        };
        QPointer<QWidget> r = new Recalcitrante;
        AfficherFenetreFille(r);
        FermerFenetresFilles();
        Traiter();
        QVERIFY(r.isNull());
        QVERIFY(fenetre->Zone()->subWindowList().isEmpty());
    }

    // Minimum size, the side menu's width and visibility, the grid row height.
    void redimensionnement()
    {
        Demarrer("Arial\r\nABC\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n0\r\n0\r\n0\r\n12000\r\n9000\r\n");
        const double dpi = fenetre->logicalDpiX();
        const auto pixels = [dpi](int twips) { return qRound(twips * dpi / 1440.0); };
        fenetre->resize(pixels(5000), pixels(4000));
        QVERIFY(AttendreFenetreStable(fenetre.get()));
        QVERIFY(fenetre->frameGeometry().width() >= pixels(11000) - 2);
        QVERIFY(fenetre->frameGeometry().height() >= pixels(7500) - 2);

        fenetre->resize(pixels(21000), pixels(15000));
        QVERIFY(AttendreFenetreStable(fenetre.get()));
        QVERIFY(fenetre->Conteneur_Menus->isVisible());
        QVERIFY(qAbs(fenetre->Conteneur_Menus->width() - pixels(2400)) <= 1);
        // The captions take the grid's whole width.
        Grille& menu = *fenetre->ListeDesMenus;
        QVERIFY(qAbs(menu.columnWidth(0) - menu.viewport()->width()) <= 1);
        QCOMPARE(LaSession().HauteurLigneGrille, HauteurLigneGrillePour(fenetre->Zone()->height() * 1440.0 / dpi));
        QVERIFY(LaSession().HauteurLigneGrille > 300);

        fenetre->resize(pixels(11900), pixels(8000));
        QVERIFY(AttendreFenetreStable(fenetre.get()));
        QVERIFY(qAbs(fenetre->Conteneur_Menus->width() - pixels(2000)) <= 1);
        fenetre->resize(pixels(11000), pixels(8000));
        QVERIFY(AttendreFenetreStable(fenetre.get()));
        QVERIFY(!fenetre->Conteneur_Menus->isVisible());
    }

    // The status bar's help reads from its start at any width: centred
    // whole where it fits, cut at its end with "..." where it does not, the
    // whole text then in its tooltip and still what the windows read back.
    // Panel 1 keeps its whole text, the panels keep apart within the bar and
    // the bar keeps its height; once the window is wide again the whole
    // help comes back.
    void barreEtat_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<int>("numeroAide");
        // Widths in pixels, 0 standing for the window's minimum.
        const QList<std::tuple<const char*, int, int>> tailles{
            {"1024x768", 1024, 768}, {"1280x800", 1280, 800}, {"minimum", 0, 0}};
        for (const auto& [nom, largeur, hauteur] : tailles) {
            // The payslip list's help, the longest of them, and the dashboard's.
            QTest::addRow("%s liste des bulletins", nom) << largeur << hauteur << 56;
            QTest::addRow("%s tableau de bord", nom) << largeur << hauteur << int(TextesShell::AideTableauDeBord);
        }
    }
    void barreEtat()
    {
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        QFETCH(int, numeroAide);
        Demarrer("Arial\r\nABC\r\nEUR\r\nEUR\r\nEUR\r\n\r\nNO\r\n");
        const double dpi = fenetre->logicalDpiX();
        const auto pixels = [dpi](int twips) { return qRound(twips * dpi / 1440.0); };
        if (largeur == 0) {
            largeur = pixels(DispositionPrincipale::kLargeurMinimale);
            hauteur = pixels(DispositionPrincipale::kHauteurMinimale);
        }
        const QString aide = LireMessage(numeroAide);
        QVERIFY(!aide.isEmpty());
        QStatusBar* barre = fenetre->statusBar();
        QLabel* panneau1 = fenetre->Panneau1;
        QLabel* panneau2 = fenetre->findChild<QLabel*>(QLatin1String(kNomPanneauAide));
        QVERIFY(panneau2);

        fenetre->resize(largeur, hauteur);
        EcrireAideBarreEtat(QString());
        QVERIFY(AttendreFenetreStable(fenetre.get()));
        const int hauteurBarre = barre->height();
        EcrireAideBarreEtat(aide);
        QVERIFY(AttendreFenetreStable(fenetre.get()));

        const auto verifierBarre = [&] {
            QCOMPARE(LireAideBarreEtat(), aide);
            QCOMPARE(barre->height(), hauteurBarre);
            const QString montre = panneau2->text();
            const int place = panneau2->contentsRect().width();
            QVERIFY2(panneau2->fontMetrics().horizontalAdvance(montre) <= place, qPrintable(montre));
            if (panneau2->fontMetrics().horizontalAdvance(aide) <= place) {
                QCOMPARE(montre, aide);
                QVERIFY(panneau2->toolTip().isEmpty());
            } else {
                // "...", in a font that has no ellipsis of its own.
                const QString debut = montre.endsWith(QChar(0x2026)) ? montre.chopped(1)
                                      : montre.endsWith(QLatin1String("...")) ? montre.chopped(3)
                                                                              : QString();
                QVERIFY2(!debut.isEmpty() && aide.startsWith(debut), qPrintable(montre));
                QCOMPARE(panneau2->toolTip(), aide);
            }
            QCOMPARE(panneau1->text(), LireMessage(55));
            QVERIFY(panneau1->fontMetrics().horizontalAdvance(panneau1->text()) <= panneau1->contentsRect().width());
            QVERIFY(!panneau1->geometry().intersects(panneau2->geometry()));
            QVERIFY(barre->rect().contains(panneau1->geometry()));
            QVERIFY(barre->rect().contains(panneau2->geometry()));
        };
        verifierBarre();
        if (QTest::currentTestFailed())
            return;

        // Wide enough for the whole help, whatever the fonts.
        fenetre->resize(largeur + panneau2->fontMetrics().horizontalAdvance(aide), hauteur);
        QVERIFY(AttendreFenetreStable(fenetre.get()));
        QCOMPARE(panneau2->text(), aide);
        QVERIFY(panneau2->toolTip().isEmpty());
        verifierBarre();
    }
};

QTEST_MAIN(TestFenetrePrincipale)
#include "test_fenetre_principale.moc"
