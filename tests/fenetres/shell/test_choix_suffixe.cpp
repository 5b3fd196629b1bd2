// The dossier chooser, the password window and the duplication window,
// driven headless through the modal seam and the scripted dialogs.
#include "FenetreStable.h"
#include "EssaiDossiers.h"
#include "fenetres/common/Arret.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/DuplicationDossier.h"
#include "fenetres/shell/MotDePasse.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/shell/VerrouDossier.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Essai;

namespace {

// Acts on each modal window by its kind; a window without an action is
// closed by its Cancel path (which for these windows is Quitter).
struct ScriptFenetres {
    std::function<void(ChoixSuffixe&)> choix;
    std::function<void(MotDePasse&)> motDePasse;
    std::function<void(DuplicationDossier&)> duplication;

    ScriptFenetres()
    {
        ancien_ = InstallerScriptModal([this](QDialog& d) {
            if (auto* c = qobject_cast<ChoixSuffixe*>(&d); c && choix)
                choix(*c);
            else if (auto* m = qobject_cast<MotDePasse*>(&d); m && motDePasse)
                motDePasse(*m);
            else if (auto* u = qobject_cast<DuplicationDossier*>(&d); u && duplication)
                duplication(*u);
            else
                QFAIL(qPrintable("unexpected window " + d.objectName()));
        });
    }
    ~ScriptFenetres() { InstallerScriptModal(ancien_); }

private:
    ScriptModal ancien_;
};

// A desktop where nothing answers: no browser, no sibling program.
class ShellMuet final : public Shell {
public:
    bool RevelerFichier(const QString&) override { return false; }
};

QStringList Colonne(const Grille& grille, int colonne)
{
    QStringList textes;
    for (int i = 0; i < grille.RowCount(); ++i)
        textes << grille.CellText(i + 1, colonne);
    return textes;
}

} // namespace

class TestChoixSuffixe : public QObject {
    Q_OBJECT
    DonneesDEssai essai;
    int fins = 0;
    std::function<void()> ancienneFin;

    DialoguesScriptes& Boites() { return essai.Boites(); }

private slots:
    void init()
    {
        essai.Preparer();
        ChoixSuffixe::ReinitialiserExecution();
        LesParametres().FichierParametres = essai.Donnees() + "/VADAVIRI.INI";
        fins = 0;
        ancienneFin = InstallerFinProgramme([this] { ++fins; });
    }
    void cleanup()
    {
        InstallerFinProgramme(ancienneFin);
        VerrouDossierOuvert().Liberer();
        essai.Liberer();
    }

    // Rows in the order of the employers' names; the suffix box decides
    // the buttons.
    void listeEtSuffixe()
    {
        essai.CreerDossier("MIRTO-PC.ZZ1", Employeur("ALPHA", "LYON", VersDateOle(kMaintenant.addSecs(-3600))));
        essai.CreerDossier("MIRTO-PC.AA1", Employeur("OMEGA", "PARIS"));
        LeDossier().SuffixeDossier = "../../x";
        ChoixSuffixe choix;
        choix.show();
        QCOMPARE(choix.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
                 FrmImages::Instance().IconeChgDossier.toImage().convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(Colonne(*choix.ListeDossiers, 1), (QStringList{"ZZ1", "AA1"}));
        QCOMPARE(Colonne(*choix.ListeDossiers, 3), (QStringList{"75011 LYON", "75011 PARIS"}));
        QCOMPARE(Colonne(*choix.ListeDossiers, 4), (QStringList{"13h07", ""}));
        QVERIFY(choix.Suffixe->text().isEmpty());
        QVERIFY(!choix.OK->isEnabled());

        QTest::keyClicks(choix.Suffixe, "ab");
        QCOMPARE(choix.Suffixe->text(), QString("AB"));
        QVERIFY(!choix.OK->isEnabled());
        QTest::keyClicks(choix.Suffixe, "9");
        QVERIFY(choix.OK->isEnabled());
        QCOMPARE(choix.OK->text(), QString("Créer"));
        QVERIFY(choix.Restaurer->isEnabled());
        QVERIFY(!choix.Dupliquer->isEnabled());
        QCOMPARE(choix.ListeDossiers->SelectedRow(), -1);

        choix.Suffixe->clear();
        QTest::keyClicks(choix.Suffixe, "../aa1");
        QCOMPARE(choix.Suffixe->text(), QString("AA1"));
        QCOMPARE(choix.OK->text(), QString("&Ouvrir"));
        QCOMPARE(choix.ListeDossiers->SelectedRow(), 1);
        for (QPushButton* b : {choix.Sauvegarder, choix.Dupliquer, choix.Supprimer, choix.Restaurer})
            QVERIFY(b->isEnabled());

        choix.ListeDossiers->SetSelectedRow(0);
        QCOMPARE(choix.Suffixe->text(), QString("ZZ1"));
        QCOMPARE(LeDossier().SuffixeDossier, QString("ZZ1"));
    }

    // An employer's name or town stored with a Tab stays in its cell: the
    // time of access keeps its column and the rows their order by name; the
    // dossier is chosen from its row.
    void tabulationDansUnTexte_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("ville");
        QTest::newRow("nom") << "AL\tPHA" << "LYON";
        QTest::newRow("ville") << "ALPHA" << "\tLY\tON";
    }
    void tabulationDansUnTexte()
    {
        QFETCH(QString, nom);
        QFETCH(QString, ville);
        essai.CreerDossier("MIRTO-PC.ZZ1", Employeur(nom, ville, VersDateOle(kMaintenant.addSecs(-3600))));
        essai.CreerDossier("MIRTO-PC.AA1", Employeur("OMEGA", "PARIS"));
        ChoixSuffixe choix;
        choix.show();
        const Grille& g = *choix.ListeDossiers;
        QCOMPARE(Colonne(g, 1), (QStringList{"ZZ1", "AA1"}));
        QCOMPARE(Colonne(g, 2), (QStringList{nom, "OMEGA"}));
        QCOMPARE(Colonne(g, 3), (QStringList{"75011 " + ville, "75011 PARIS"}));
        QCOMPARE(Colonne(g, 4), (QStringList{"13h07", ""}));
        QCOMPARE(Colonne(g, 5), (QStringList{"75011", "75011"}));
        QVERIFY(g.CellFont(1, 2).bold());
        choix.ListeDossiers->SetSelectedRow(0);
        QCOMPARE(choix.Suffixe->text(), QString("ZZ1"));
    }

    // The chooser's links on a desktop that answers nothing: each says so,
    // naming the address or the program.
    void liensBureauMuet()
    {
        ChoixSuffixe choix;
        choix.show();
        const std::shared_ptr<Shell> ancien = InstallerShell(std::make_shared<ShellMuet>());
        Boites().AttendreMessage().AttendreMessage().AttendreMessage();
        choix.NumeroVersion_Click();
        choix.Picture_boite_mirto_Click();
        choix.Label_messageOBRIN6_Click();
        InstallerShell(ancien);
        const QStringList quoi{LireMessage(TextesChoix::AdresseAide), LireMessage(TextesChoix::AdresseSite),
                               essai.Programme() + "/AvisDirect"};
        QCOMPARE(Boites().Affiches.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!quoi[i].isEmpty());
            QCOMPARE(Boites().Affiches[i].texte, LireMessage(TextesShellBureau::BureauMuet, quoi[i]));
        }
    }

    // The very first run: the sample archive installed beside the program is
    // unpacked and its dossier is the one proposed.
    void premierLancement()
    {
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/MIRTO-PC.EXE.zip",
                            essai.Programme() + "/MIRTO-PC.EXE.zip"));
        ChoixSuffixe choix;
        choix.show();
        QCOMPARE(Colonne(*choix.ListeDossiers, 1), QStringList{"EXE"});
        QCOMPARE(Colonne(*choix.ListeDossiers, 3), QStringList{"69007 LYON"});
        QCOMPARE(choix.Suffixe->text(), QString("EXE"));
        QCOMPARE(choix.OK->text(), QString("&Ouvrir"));
    }

    // From the chooser to a new dossier on disk, open and locked.
    void creer()
    {
        ScriptFenetres script;
        script.choix = [](ChoixSuffixe& c) {
            QTest::keyClicks(c.Suffixe, "ab1");
            c.OK->click();
        };
        Boites().AttendreQuestion(true);
        QVERIFY(ChoisirDossierPaye());
        const EnrAssociation e = EnrAssociation::Decoder(Lire(essai.Dossier("MIRTO-PC.AB1/Associat.AB1")));
        QCOMPARE(ChampsEnr::SansBlancsFinals(e.Nom), QString("<NOUVEAU DOSSIER>"));
        QCOMPARE(e.VersionDonnees, qint16(82));
        QVERIFY(VerrouDossierOuvert().EstPris());
        QCOMPARE(fins, 0);
    }

    // Declining the creation empties the box and the chooser stays.
    void creationDeclinee()
    {
        ChoixSuffixe choix;
        choix.show();
        QTest::keyClicks(choix.Suffixe, "AB1");
        Boites().AttendreQuestion(false);
        choix.OK->click();
        QVERIFY(choix.Suffixe->text().isEmpty());
        QVERIFY(choix.isVisible());
        QVERIFY(!QFileInfo::exists(essai.Dossier("MIRTO-PC.AB1")));
    }

    // The chooser has no Cancel key: Escape, wherever the focus is, asks
    // nothing and leaves it as it is (Escape then Enter must not end the
    // program). The close box asks to quit, No keeps the chooser; Quitter
    // and Yes end the program.
    void quitter()
    {
        ChoixSuffixe choix;
        choix.show();
        Boites().AttendreQuestion(false).AttendreQuestion(true);
        for (QWidget* cible : std::initializer_list<QWidget*>{&choix, choix.Suffixe, choix.ListeDossiers})
            QTest::keyClick(cible, Qt::Key_Escape);
        QVERIFY(Boites().Affiches.isEmpty());
        QVERIFY(choix.isVisible());
        choix.close();
        QVERIFY(choix.isVisible());
        QCOMPARE(fins, 0);
        choix.Quitter->click();
        QCOMPARE(Boites().Affiches.size(), 2);
        QCOMPARE(Boites().Affiches.at(1).texte, QString("Quitter MIRTO Duvu"));
        QCOMPARE(fins, 1);
        QVERIFY(QFile::exists(LesParametres().FichierParametres));
    }

    // A dossier open in another running copy stays closed, and cannot be
    // duplicated either.
    void dossierEnCours()
    {
        const QString dossier = essai.CreerDossier("MIRTO-PC.AB1", Employeur("ZOE", "", 1, "marie/poste2"), "x");
        AutreCopie copie(dossier);
        QVERIFY(copie.Tient());
        LeDossier().SuffixeDossier = "AB1";
        ChoixSuffixe choix;
        choix.show();
        QCOMPARE(choix.ListeDossiers->SelectedRow(), 0);
        Boites().AttendreMessage().AttendreMessage();
        choix.OK->click();
        choix.Dupliquer->click();
        QCOMPARE(Boites().Affiches.at(0).texte, LireMessage(203, "AB1", "marie/poste2"));
        QCOMPARE(Boites().Affiches.at(1).texte, LireMessage(203, "AB1", "marie/poste2"));
        QVERIFY(choix.isVisible());
        QVERIFY(!VerrouDossierOuvert().EstPris());
    }

    // A dossier removed since the listing is reported as missing, not as in
    // use, and leaves the list.
    void dossierDisparu()
    {
        const QString dossier = essai.CreerDossier("MIRTO-PC.AB1", Employeur("ZOE"));
        LeDossier().SuffixeDossier = "AB1";
        ChoixSuffixe choix;
        choix.show();
        QCOMPARE(choix.ListeDossiers->RowCount(), 1);
        QVERIFY(QDir(dossier).removeRecursively());
        Boites().AttendreMessage();
        choix.OK->click();
        QCOMPARE(Boites().Affiches.at(0).texte, LireMessage(TextesVerrou::DossierIntrouvable, "AB1", ""));
        QCOMPARE(choix.ListeDossiers->RowCount(), 0);
        QCOMPARE(choix.OK->text(), QString("Créer"));
        QVERIFY(!QFileInfo::exists(dossier));
    }

    // Duplication from the chooser: the copy is then listed and selected;
    // the source's lock is held while the window is up.
    void dupliquer()
    {
        const QString source = essai.CreerDossier("MIRTO-PC.AB1", Employeur("ZOE"), "x");
        LeDossier().SuffixeDossier = "AB1";
        ChoixSuffixe choix;
        choix.show();
        ScriptFenetres script;
        script.duplication = [&source](DuplicationDossier& d) {
            QCOMPARE(d.NomDossier->text(), QString("ZOE"));
            QVERIFY(VerrouilleAilleurs(source));
            QTest::keyClicks(d.NouveauSuffixe, "ab");
            QVERIFY(!d.Dupliquer->isEnabled());
            QTest::keyClicks(d.NouveauSuffixe, "2");
            QVERIFY(d.Dupliquer->isEnabled());
            d.Dupliquer->click();
            QVERIFY(!d.isVisible());
        };
        choix.Dupliquer->click();
        QVERIFY(!VerrouilleAilleurs(source));
        QCOMPARE(Colonne(*choix.ListeDossiers, 1), (QStringList{"AB1", "AB2"}));
        QCOMPARE(choix.Suffixe->text(), QString("AB2"));
        QCOMPARE(choix.ListeDossiers->CellText(choix.ListeDossiers->SelectedRow() + 1, 1), QString("AB2"));
        QCOMPARE(Lire(essai.Dossier("MIRTO-PC.AB2/Personne.AB2")), QByteArray("xPersonne."));
    }

    // Three wrong passwords end the program at once, without the settings.
    void troisErreurs()
    {
        LesParametres().MotDePasseAcces = "SECRET";
        ScriptFenetres script;
        script.motDePasse = [](MotDePasse& m) {
            QVERIFY(m.MotPasseIni->echoMode() == QLineEdit::Password);
            QVERIFY(m.NewMotDePasse->echoMode() == QLineEdit::Password);
            QVERIFY(!m.NewMotDePasse->isEnabled());
            for (const char* essaiFaux : {"a", "b", "c"}) {
                m.MotPasseIni->setText(essaiFaux);
                m.OK->click();
            }
        };
        Boites().AttendreMessage().AttendreMessage().AttendreMessage();
        ChoixSuffixe choix;
        QCOMPARE(fins, 1);
        QCOMPARE(Boites().Affiches.at(0).texte, PreparerBoiteMessage(39).texte);
        QVERIFY(!QFile::exists(LesParametres().FichierParametres));
    }

    // The password asked once per run; pasted in lower case it is right.
    void motDePasseUneFois()
    {
        LesParametres().MotDePasseAcces = "MOTµß";
        int demandes = 0;
        ScriptFenetres script;
        script.motDePasse = [&demandes](MotDePasse& m) {
            ++demandes;
            m.MotPasseIni->setText("motµß");
            QVERIFY(m.NewMotDePasse->isEnabled());
            m.OK->click();
            QVERIFY(!m.isVisible());
        };
        { ChoixSuffixe premier; }
        {
            ChoixSuffixe second;
            second.show();
            QVERIFY(!second.Proteger->isEnabled());
        }
        QCOMPARE(demandes, 1);
        QCOMPARE(LesParametres().MotDePasseAcces, QString("MOTµß"));
    }

    // Setting a password from Protéger: typed in lower case, confirmed,
    // stored in upper case; the close box of the prompt acts as Quitter.
    void proteger()
    {
        ChoixSuffixe choix;
        choix.show();
        QVERIFY(choix.Proteger->isEnabled());
        ScriptFenetres script;
        script.motDePasse = [](MotDePasse& m) {
            QVERIFY(m.NewMotDePasse->isEnabled());
            QVERIFY(!m.Protection->isChecked());
            QTest::keyClicks(m.NewMotDePasse, "paie");
            QVERIFY(m.Protection->isChecked());
            m.OK->click();
        };
        Boites().AttendreQuestion(true);
        choix.Proteger->click();
        QCOMPARE(Boites().Affiches.at(0).texte, QString("Votre nouveau mot de passe est : PAIE"));
        QCOMPARE(LesParametres().MotDePasseAcces, QString("PAIE"));
        QVERIFY(!choix.Proteger->isEnabled());

        MotDePasse invite;
        invite.show();
        Boites().AttendreQuestion(false);
        invite.close();
        QVERIFY(invite.isVisible());
        QCOMPARE(fins, 0);
    }

    // The picture of the chooser, on request.
    void capture()
    {
        const QByteArray fichier = qgetenv("MIRTO_CAPTURE_CHOIX");
        if (fichier.isEmpty())
            QSKIP("no capture asked");
        essai.CreerDossier("MIRTO-PC.ASS", Employeur("ASSOCIATION LES AMIS DU JARDIN", "LYON",
                                                      VersDateOle(kMaintenant.addSecs(-5000))));
        essai.CreerDossier("MIRTO-PC.PAR", Employeur("PAROISSE SAINT-MARTIN", "TOURS",
                                                      VersDateOle(QDateTime(QDate(2026, 3, 5), QTime(10, 0)))));
        essai.CreerDossier("MIRTO-PC.CLU", Employeur("CLUB NAUTIQUE DU LAC", "ANNECY",
                                                      VersDateOle(QDateTime(QDate(2025, 11, 20), QTime(16, 0)))));
        LeDossier().SuffixeDossier = "PAR";
        ChoixSuffixe choix;
        choix.show();
        QVERIFY(AttendreFenetreStable(&choix));
        QVERIFY(choix.grab().save(QString::fromLocal8Bit(fichier)));
    }
};

QTEST_MAIN(TestChoixSuffixe)
#include "test_choix_suffixe.moc"
