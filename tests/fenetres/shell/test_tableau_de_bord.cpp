// The dashboard (tiles, counts and links, options, the guide and its
// blinking), the about box and the currency labels dialog.
#include "FenetreStable.h"
#include "OutilsShell.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/shell/APropos.h"
#include "fenetres/shell/Commandes.h"
#include "fenetres/shell/Euros.h"
#include "fenetres/shell/Stat.h"
#include "noyau/common/Catalogue.h"
#include "noyau/platform/Horloge.h"
#include "noyau/shell/TableauDeBord.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace Essai;

namespace {

// Fixed start instant; every time a test sets through Heure is an offset from it.
const QDateTime kDebut(QDate(2026, 12, 12), QTime(10, 0));

// Replaces the clock with a fixed one at kDebut plus the given seconds, rounded to milliseconds.
// For example, Heure(1.5) shows kDebut + 1500 ms. Time therefore moves only when a test calls
// this, so Timer1_Timer reads a known instant and never the real time.
void Heure(double secondes)
{
    InstallerHorloge(std::make_shared<HorlogeFixe>(kDebut.addMSecs(qRound64(secondes * 1000))));
}

// Looks the label up in column 2 of the grid. comptes reads the matching count one row lower, in
// column 1.
int LigneDeLibelle(const Grille& g, const QString& libelle)
{
    return LigneDeTexte(g, 2, libelle);
}

} // namespace

// Every test gets its own environment, scripted dialogs and main window. init builds them and
// cleanup destroys them in the reverse order.
class TestTableauDeBord : public QObject {
    Q_OBJECT
    std::unique_ptr<Environnement> env;
    // Scripted dialogs: they record every box shown and give the answers a test has queued, such
    // as AttendreQuestion(false).
    std::unique_ptr<ScriptDialogues> boites;
    // The main window; the dashboard under test is its Stat child.
    std::unique_ptr<MDIFrmLesMenus> fenetre;

    // Dereferences the open dashboard without checking. This is only valid while one is open,
    // which init verifies; tests that close it call this again to reach the new one.
    Stat& Tableau() { return *Fille<Stat>(*fenetre); }

private slots:
    // The clock is fixed at offset 0 before the window is built, so the guide's blinking starts
    // from kDebut. The settings file is written before MDIForm_Load reads it.
    void init()
    {
        env = std::make_unique<Environnement>();
        boites = std::make_unique<ScriptDialogues>();
        Heure(0);
        env->EcrireIni("Arial\r\nABC\r\n");
        fenetre = std::make_unique<MDIFrmLesMenus>();
        fenetre->MDIForm_Load();
        // Pending events are processed before the recorded openings and shell requests are
        // cleared, so whatever the loading queued is gone and each test sees only its own.
        Traiter();
        Ouvertures().clear();
        env->shell->demandes.clear();
        QVERIFY(Fille<Stat>(*fenetre));
    }
    // The window is destroyed and its deferred deletions are processed while the dialogs and
    // environment still exist; the clock is uninstalled last.
    void cleanup()
    {
        fenetre.reset();
        Traiter();
        boites.reset();
        env.reset();
        InstallerHorloge(nullptr);
    }

    // The counts are read again each time the dashboard comes to the front.
    void comptes()
    {
        Grille& g = *Tableau().ListeDonnees;
        // A fresh dossier shows 0 in the count cell below the label.
        QCOMPARE(g.CellText(LigneDeLibelle(g, QString::fromUtf8("personnes rémunérées")) + 1, 1), QString("0"));
        LeDossier().NbSalaries = 7;
        LeDossier().NbModeles = 3;
        // Activation reads the dossier counts again; changing NbSalaries alone does not update the
        // grid.
        Tableau().Form_Activate();
        QCOMPARE(g.CellText(LigneDeLibelle(g, QString::fromUtf8("personnes rémunérées")) + 1, 1), QString("7"));
        QCOMPARE(g.CellText(LigneDeLibelle(g, QString::fromUtf8("modèles de bulletins de rémunération")) + 1, 1), QString("3"));
        // Bringing the dashboard to the front puts message 66 in the status bar, and cell (1,2)
        // gets the header colour.
        QCOMPARE(LireAideBarreEtat(), LireMessage(66));
        QCOMPARE(g.CellBackColor(1, 2), QColor(79, 129, 188));
    }

    // Only label cells of link rows act; the templates link waits for the guard.
    void liens_data()
    {
        // libelle picks the row and colonne the cell clicked. drapeaux is the session's
        // entry-flags string, and ouverture is the expected opened form, empty for none. adresse
        // is the number of the message sent to the shell to open, 0 for none.
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("drapeaux");
        QTest::addColumn<QString>("ouverture");
        QTest::addColumn<int>("adresse");
        QTest::newRow("modeles") << QString::fromUtf8("modèles de bulletins de rémunération") << 2 << "NNNNNN" << "Gestion_Modeles" << 0;
        // With "NNONNN" the templates link opens nothing, while the rates link in the same state
        // still opens its address.
        QTest::newRow("modeles, saisie en cours") << QString::fromUtf8("modèles de bulletins de rémunération") << 2 << "NNONNN" << "" << 0;
        // Column 1 holds the count and never acts, even on a link row.
        QTest::newRow("compte des modeles") << QString::fromUtf8("modèles de bulletins de rémunération") << 1 << "NNNNNN" << "" << 0;
        QTest::newRow("salaries") << QString::fromUtf8("personnes rémunérées") << 2 << "NNNNNN" << "" << 0;
        QTest::newRow("taux") << "Taux et cotisations en vigueur" << 2 << "NNONNN" << "" << 39;
        QTest::newRow("aide") << QString::fromUtf8("Aide et compléments sur Internet") << 2 << "NNNNNN" << "" << 33;
    }
    void liens()
    {
        QFETCH(QString, libelle);
        QFETCH(int, colonne);
        QFETCH(QString, drapeaux);
        QFETCH(QString, ouverture);
        QFETCH(int, adresse);
        Grille& g = *Tableau().ListeDonnees;
        const int ligne = LigneDeLibelle(g, libelle);
        QVERIFY(ligne >= 0);
        LaSession().DrapeauxSaisie = drapeaux;
        // The row is selected before the click, as a real click would do.
        g.SetSelectedRow(ligne);
        Tableau().ListeDonnees_CellClick(ligne, colonne);
        Traiter();
        // Exactly one opening is expected, or none when ouverture is empty.
        QCOMPARE(Ouvertures(), ouverture.isEmpty() ? QStringList() : QStringList{ouverture});
        // A link with an address asks the shell for "ouvrir " followed by the text of that
        // message.
        QCOMPARE(env->shell->demandes, adresse ? QStringList{"ouvrir " + LireMessage(adresse)} : QStringList());
    }

    void vignettes_data()
    {
        // vignette and index pick the tile and the picture in it. gardee says that the action is
        // refused when the first entry flag is 'O'.
        QTest::addColumn<int>("vignette");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("ouverture");
        QTest::addColumn<bool>("gardee");
        QTest::newRow("personnel") << 0 << 1 << "Gestion_salaries" << true;
        QTest::newRow("liste du personnel") << 0 << 2 << "liste_personnel" << false;
        QTest::newRow("caisses") << 1 << 1 << "Gestion_Caisses" << true;
        QTest::newRow("lignes") << 2 << 1 << "Gestion_cotisations" << true;
        QTest::newRow("bulletins") << 2 << 2 << "Gestion_bulletins" << true;
        QTest::newRow("liste des bulletins") << 2 << 3 << "ListeBulletins" << false;
        QTest::newRow("recapitulatifs") << 2 << 4 << "Recapitulatif1" << false;
        // Index 0 is the tile header and opens nothing.
        QTest::newRow("en-tete") << 2 << 0 << "" << false;
    }
    void vignettes()
    {
        QFETCH(int, vignette);
        QFETCH(int, index);
        QFETCH(QString, ouverture);
        QFETCH(bool, gardee);
        // Every case runs twice, once with no flag and once with the first flag set. The recorded
        // openings are cleared on each pass.
        for (const QString drapeaux : {"NNNNNN", "ONNNNN"}) {
            Ouvertures().clear();
            LaSession().DrapeauxSaisie = drapeaux;
            Tableau().Vignette_Click(vignette, index);
            Traiter();
            // For example, "caisses" with "ONNNNN" gives agit false because it is guarded, while
            // "liste du personnel" with "ONNNNN" still gives agit true.
            const bool agit = !ouverture.isEmpty() && (drapeaux == "NNNNNN" || !gardee);
            QCOMPARE(Ouvertures(), agit ? QStringList{ouverture} : QStringList());
        }
    }

    // The dossier tile closes the dashboard from its own click: the command
    // runs after the click, and a new dashboard opens.
    void vignetteDossiers()
    {
        // A QPointer becomes null when the old dashboard is deleted, which lets the test observe
        // the deferred close.
        QPointer<Stat> ancien = &Tableau();
        // Replaces the dossier chooser with a lambda that sets a path and employer name directly,
        // so no dialog appears.
        LesOuvertures().OuvrirChoixDossier = [] {
            LeDossier().CheminDossier = "/tmp/MIRTO-PC.XYZ/";
            LeDossier().DossierCourant.Nom = "AUTRE EMPLOYEUR";
        };
        Tableau().Vignette_Click(3, 1);
        // Still alive right after the click: the close only happens once events are processed.
        QVERIFY(ancien);
        Traiter();
        QVERIFY(ancien.isNull());
        QVERIFY(Fille<Stat>(*fenetre));
        // The window title joins the application name and the new dossier's name.
        QCOMPARE(fenetre->windowTitle(), QString("MIRTO Duvu * AUTRE EMPLOYEUR"));

        (*boites)->AttendreQuestion(false);
        // Tile 3, picture 2 asks whether to quit. The scripted "no" answer leaves the window and
        // its dashboard open.
        Tableau().Vignette_Click(3, 2);
        Traiter();
        QCOMPARE((*boites)->Affiches.constLast().texte, QString("Quitter MIRTO Duvu"));
        QVERIFY(Fille<Stat>(*fenetre));
    }

    // Only the item under the pointer is grey; the background restores all.
    void survol()
    {
        Stat& s = Tableau();
        // The hover colour.
        const QColor gris(210, 210, 210);
        s.Vignette_MouseMove(0, 1);
        QCOMPARE(s.Vignettes[0].Picture[1]->palette().color(QPalette::Window), gris);
        s.Vignette_MouseMove(2, 3);
        // The item left behind returns to its own colour, which here is the one tile 0 uses.
        QCOMPARE(s.Vignettes[0].Picture[1]->palette().color(QPalette::Window), QColor(149, 179, 215));
        QCOMPARE(s.Vignettes[2].Picture[3]->palette().color(QPalette::Window), gris);
        EcrireAideBarreEtat(QString());
        // A move over the dashboard's own background at (2,2) restores every item's colour and
        // writes message 66 back into the status bar that was emptied just before.
        QMouseEvent mouvement(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&s, &mouvement);
        QCOMPARE(s.Vignettes[2].Picture[3]->palette().color(QPalette::Window), QColor(220, 150, 152));
        QCOMPARE(LireAideBarreEtat(), LireMessage(66));
    }

    void etapes()
    {
        Stat& s = Tableau();
        // The guide starts at step 1 with "previous" disabled.
        QCOMPARE(s.Etape, 1);
        QVERIFY(!s.Cmd_EtapePrecedente->isEnabled());
        QVERIFY(s.Command2Cmd_EtapeSuivante->isEnabled());
        QCOMPARE(s.Label_Intro_Prise_En_Main->text(), TexteEtapeGuide(1).intro);
        QCOMPARE(s.Label_Info->text(), TexteEtapeGuide(1).info);
        // Three clicks reach step 4, the last one, where "next" is disabled.
        for (int i = 0; i < 3; ++i)
            s.Command2Cmd_EtapeSuivante->click();
        QCOMPARE(s.Etape, 4);
        QVERIFY(!s.Command2Cmd_EtapeSuivante->isEnabled());
        QVERIFY(s.Cmd_EtapePrecedente->isEnabled());
        QCOMPARE(s.Label_Info->text(), TexteEtapeGuide(4).info);
    }

    // The current step blinks for 8.64 s, everything shows until 12.96 s,
    // then the timer stops; a new step starts it again.
    void clignotement()
    {
        Stat& s = Tableau();
        // The blink timer runs as soon as the dashboard is open.
        QVERIFY(s.Timer1->isActive());
        // One second in, the current step's icon and the intro are hidden while the other steps
        // stay visible.
        Heure(1);
        s.Timer1_Timer();
        QVERIFY(s.IconesEtapes[0]->isHidden());
        QVERIFY(s.Label_Intro_Prise_En_Main->isHidden());
        QVERIFY(!s.IconesEtapes[1]->isHidden());
        // At 2 s the icon shows again. At 9 s, past 8.64 s, everything shows and the timer keeps
        // running until a tick past 12.96 s stops it.
        Heure(2);
        s.Timer1_Timer();
        QVERIFY(!s.IconesEtapes[0]->isHidden());
        Heure(3);
        s.Timer1_Timer();
        Heure(9);
        s.Timer1_Timer();
        QVERIFY(!s.IconesEtapes[0]->isHidden());
        QVERIFY(!s.Label_Intro_Prise_En_Main->isHidden());
        QVERIFY(s.Timer1->isActive());
        Heure(13);
        s.Timer1_Timer();
        QVERIFY(!s.Timer1->isActive());

        // A new step restarts the timer. One second later, at 14 s, step 2's icon (index 1) is
        // hidden and step 1's is shown.
        s.Command2Cmd_EtapeSuivante->click();
        QVERIFY(s.Timer1->isActive());
        Heure(14);
        s.Timer1_Timer();
        QVERIFY(s.IconesEtapes[1]->isHidden());
        QVERIFY(!s.IconesEtapes[0]->isHidden());
    }

    void options()
    {
        Stat& s = Tableau();
        // The geometry must settle before the height is read.
        QVERIFY(AttendreFenetreStable(&s));
        const int haute = s.height();
        // Hiding the guide sets the second option character to 'N', shows message 299 on the
        // button and shrinks the dashboard. A second click gives "OO", message 300 and the first
        // height back.
        s.Cmd_Affich_Prise_En_Main->click();
        QVERIFY(AttendreFenetreStable(&s));
        QCOMPARE(LesParametres().OptionsAffichage, QString("ON"));
        QCOMPARE(s.Cmd_Affich_Prise_En_Main->text(), LireMessage(299));
        QVERIFY(s.height() < haute);
        s.Cmd_Affich_Prise_En_Main->click();
        QVERIFY(AttendreFenetreStable(&s));
        QCOMPARE(LesParametres().OptionsAffichage, QString("OO"));
        QCOMPARE(s.Cmd_Affich_Prise_En_Main->text(), LireMessage(300));
        QCOMPARE(s.height(), haute);

        QVERIFY(s.Check_demarrage->isChecked());
        // Unchecking the startup box writes 'N' as the first character and keeps the guide
        // character.
        s.Check_demarrage->click();
        QCOMPARE(LesParametres().OptionsAffichage, QString("NO"));
        // "Tout fermer" no longer brings a dashboard.
        fenetre->LesCommandes().Executer(Commande::ToutFermer);
        Traiter();
        QVERIFY(!Fille<Stat>(*fenetre));

        // Option 2 "N": the dashboard opens without its guide.
        LesParametres().OptionsAffichage = "ON";
        // Opened explicitly, the dashboard follows the second character ('N', so no guide), and
        // the first character 'O' checks the startup box.
        fenetre->LesCommandes().OuvrirTableauDeBord();
        QCOMPARE(Tableau().Cmd_Affich_Prise_En_Main->text(), LireMessage(299));
        QVERIFY(Tableau().Check_demarrage->isChecked());
    }

    // Another child taking the front leaves the status panel empty.
    void desactivation()
    {
        // Message 66 is there while the dashboard is in front; the about box coming to the front
        // empties it.
        QCOMPARE(LireAideBarreEtat(), LireMessage(66));
        fenetre->LesCommandes().OuvrirAPropos();
        Traiter();
        QVERIFY(LireAideBarreEtat().isEmpty());
    }

    void aPropos()
    {
        // The about box text is read back line by line from its Diapo.
        fenetre->LesCommandes().OuvrirAPropos();
        APropos* a = Fille<APropos>(*fenetre);
        QVERIFY(a);
        QStringList lignes;
        for (const Diapositive::Ligne& l : a->Diapo->Lignes)
            lignes << l.texte;
        QCOMPARE(lignes.value(0), QString("MIRTO Duvu"));
        QVERIFY(lignes.value(1).startsWith("Version "));
        QCOMPARE(lignes.mid(4), (QStringList{LireMessage(28), LireMessage(29), "", LireMessage(30)}));
        QCOMPARE(a->Diapo->Lignes[0].police.pointSize(), 18);
        QCOMPARE(a->Diapo->Lignes[0].couleur, QColor(127, 0, 0));

        // Trimmed before it is centred; a text too wide starts left of the box.
        a->Diapo->PrintC("   court   ");
        // PrintC trims the text before it centres it.
        QCOMPARE(a->Diapo->Lignes.constLast().texte, QString("court"));
        // 400 wide characters do not fit, so the centred x becomes negative.
        a->Diapo->PrintC(QString(400, 'M'));
        QVERIFY(a->Diapo->PositionX(a->Diapo->Lignes.constLast()) < 0);

        // The mail label asks the shell to open a mailto link to message 31, with the space in the
        // subject percent-encoded.
        a->DiapoMail_Click();
        QCOMPARE(env->shell->demandes.value(0), "ouvrir mailto:" + LireMessage(31) + "?subject=MIRTO%20Duvu");

        // The dashboard taking the front closes it.
        QPointer<APropos> garde = a;
        // The dashboard coming to the front closes the about box, but only once events are
        // processed.
        fenetre->LesCommandes().OuvrirTableauDeBord();
        Traiter();
        QVERIFY(garde.isNull());
    }

    // A click anywhere in the main window closes the about box, even where
    // the click takes no focus.
    void aProposFermeParUnClicDansLaFenetrePrincipale_data()
    {
        // The three places of the main window where a click must close the about box.
        QTest::addColumn<QString>("endroit");
        QTest::newRow("menu latéral") << "menu";
        QTest::newRow("barre haute") << "barre";
        QTest::newRow("zone des fenêtres") << "zone";
    }
    void aProposFermeParUnClicDansLaFenetrePrincipale()
    {
        QFETCH(QString, endroit);
        // The window is shown and its children are closed, so that the about box is the only
        // child.
        fenetre->show();
        fenetre->Zone()->closeAllSubWindows();
        Traiter();
        fenetre->LesCommandes().OuvrirAPropos();
        Traiter();
        QPointer<APropos> garde = Fille<APropos>(*fenetre);
        QVERIFY(garde);
        // Wait until the window is stable so the clicks land where they are aimed.
        QVERIFY(AttendreFenetreStable(fenetre.get()));
        // A click on the box itself is not one in the main window.
        QTest::mouseClick(garde->DiapoMail, Qt::LeftButton);
        Traiter();
        QVERIFY(!garde.isNull());
        // Picks the side menu container, the top bar or the MDI viewport, following the data row.
        QWidget* cible = endroit == "menu"    ? static_cast<QWidget*>(fenetre->Conteneur_Menus)
                         : endroit == "barre" ? static_cast<QWidget*>(fenetre->Picture1)
                                              : fenetre->Zone()->viewport();
        // Clicks inside the target at (2,2).
        QTest::mouseClick(cible, Qt::LeftButton, {}, QPoint(2, 2));
        Traiter();
        QVERIFY(garde.isNull());
    }

    void euros_data()
    {
        // saisie is typed into the first field after clearing it, and the second field is cleared.
        // ok chooses OK or Quitter. symboles is the resulting setting. For example, "euros" with
        // OK gives "EUR" in the first three-character slot, blanks in the second and F kept in the
        // third.
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("symboles");
        QTest::newRow("tape en minuscules, coupe a trois") << "euros" << true << "EUR   F  ";
        QTest::newRow("annule") << "euros" << false << QString::fromUtf8("€  $  F  ");
        QTest::newRow("vide") << "" << true << "      F  ";
    }
    void euros()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, ok);
        QFETCH(QString, symboles);
        // The setting holds three symbols, each padded to three characters; the dialog shows them
        // trimmed, as checked below.
        LesParametres().SymbolesMonnaie = QString::fromUtf8("€  $  F  ");
        QStringList affiches;
        // The script runs when the dialog is shown modally, and the previous script is returned so
        // it can be put back. The lambda captures by reference, which holds because Executer
        // returns before the locals go.
        ScriptModal ancien = InstallerScriptModal([&](QDialog& d) {
            auto& e = static_cast<Euros&>(d);
            affiches << e.Police1->text() << e.Police2->text() << e.Police3->text();
            e.Police1->clear();
            // Typing in lowercase still ends as "EUR": the dialog cuts and capitalises the input
            // itself.
            QTest::keyClicks(e.Police1, saisie);
            e.Police2->clear();
            (ok ? e.OK : e.Quitter)->click();
        });
        fenetre->LesCommandes().Executer(Commande::Config_euro);
        InstallerScriptModal(ancien);
        // The fields show the three symbols trimmed, whether the dialog is confirmed or cancelled.
        QCOMPARE(affiches, (QStringList{QString::fromUtf8("€"), "$", "F"}));
        QCOMPARE(LesParametres().SymbolesMonnaie, symboles);
    }
};

QTEST_MAIN(TestTableauDeBord)
#include "test_tableau_de_bord.moc"
