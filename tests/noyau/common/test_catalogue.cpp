// Catalogue lookups as the rest of the program relies on them.
#include "DialoguesScriptes.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Texte1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes the text encoded in Windows-1252, as the installed catalogues are. A failing QVERIFY here
// only returns from this helper; the test goes on.
void Ecrire(const QString& chemin, const QString& contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(VersWindows1252(contenu));
}
}

// Every test points the program folder at a fresh temporary directory holding two small
// catalogues.
class TestCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir programme;

private slots:
    void init()
    {
        // State is reset and the folder redirected before the catalogues are written, so no lookup
        // reaches the installed files.
        ReinitialiserEtat();
        DefinirDossierProgramme(programme.path());
        // Box catalogue entries are "number=style, tab, title, tab, text". The line " 5" and the
        // second entry 5 are never the one read, since entry 5 gives "Titre cinq". Entry 59 is the
        // box used when the text catalogue is missing.
        Ecrire(programme.filePath("Messag10.QXC"),
               "15=!\tQuinze\tLe quinze\r\n"
               " 5=!\tBlanc\tmauvais\r\n"
               "5=!\tTitre cinq\tLigne une<vbCrLf>ligne deux\r\n"
               "5=?\tSecond\tjamais lu\r\n"
               "6=?\t\tQuestion sans titre\r\n"
               "7=Seulement le style\r\n"
               "8=x\tMinuscule\tinformation\r\n"
               "9=!\tde <App.Title>\tégal=égal\r\n"
               "10=!\n"
               "59=X\t\tTextes absents\r\n");
        // Text catalogue entries are "number=text"; the first line has no '=', and of the two
        // entries 5 the first is the one returned.
        Ecrire(programme.filePath("messages.qx2"),
               "commentaire\r\n"
               "15=quinze\r\n"
               "5=<Parametre1> et <Parametre1> puis <Parametre2>\r\n"
               "5=perdu\r\n"
               "26=Valeur incorrecte\r\n"
               "27=Bulletins de 1 à <Parametre1>\n"
               "30=Noël € <vbCrLf>fin\r\n");
    }
    void cleanup() { DefinirDossierProgramme(QString()); }

    void textes_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QString>("attendu");
        // Entry 5 is found although it follows entry 15 in the file.
        QTest::newRow("cinq apres quinze") << 5 << "A" << "B" << "A et A puis B";
        QTest::newRow("quinze") << 15 << "" << "" << "quinze";
        QTest::newRow("absent") << 16 << "" << "" << "";
        QTest::newRow("zero") << 0 << "" << "" << "";
        // Parameter 1 is replaced first, so text it brings in is replaced in turn. "<Parametre2>
        // et <Parametre2> puis <Parametre2>" becomes "Z et Z puis Z".
        QTest::newRow("parametre dans parametre") << 5 << "<Parametre2>" << "Z" << "Z et Z puis Z";
        // The bytes are decoded from Windows-1252, and <vbCrLf> becomes CR LF.
        QTest::newRow("code page et retour") << 30 << "" << "" << QString::fromUtf8("Noël € \r\nfin");
        QTest::newRow("fin de ligne LF") << 27 << "12" << "" << QString::fromUtf8("Bulletins de 1 à 12");
    }
    void textes()
    {
        QFETCH(int, numero);
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QString, attendu);
        QCOMPARE(LireMessage(numero, p1, p2), attendu);
    }

    void boites_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("icone");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        // With no usable title, the box takes the application name.
        const QString app = "MIRTO Duvu";
        const int excl = int(IconeMessage::Exclamation), info = int(IconeMessage::Information),
                  quest = int(IconeMessage::Question);
        QTest::newRow("trois champs, vbCrLf") << 5 << excl << "Titre cinq" << "Ligne une\r\nligne deux";
        QTest::newRow("titre vide") << 6 << quest << app << "Question sans titre";
        // With no tab the text is empty; this style gives the information icon.
        QTest::newRow("sans tabulation") << 7 << info << app << "";
        QTest::newRow("style minuscule") << 8 << info << "Minuscule" << "information";
        // <App.Title> in a title is replaced. Only the first '=' separates the number, so the one
        // in the text stays.
        QTest::newRow("titre marque, egal dans le texte") << 9 << excl << "de MIRTO Duvu" << QString::fromUtf8("égal=égal");
        // A style alone, with an LF ending, gives the default title and an empty text.
        QTest::newRow("style seul") << 10 << excl << app << "";
        QTest::newRow("absent") << 11 << excl << app << "";
        QTest::newRow("zero") << 0 << excl << app << "";
        QTest::newRow("250") << 250 << excl << app << "";
        // Box 200 shows text 26, and box 207 shows text 27 with NbBulletins as its parameter.
        QTest::newRow("200 texte 26") << 200 << excl << app << "Valeur incorrecte";
        QTest::newRow("207 texte 27") << 207 << excl << app << QString::fromUtf8("Bulletins de 1 à 12");
    }
    void boites()
    {
        QFETCH(int, numero);
        QFETCH(int, icone);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        // 12 is the parameter box 207 puts into text 27.
        LeDossier().NbBulletins = 12;
        ScriptDialogues script;
        script->AttendreMessage();
        AfficherErreur(numero);
        QCOMPARE(script->Affiches.size(), 1);
        QCOMPARE(int(script->Affiches[0].icone), icone);
        QCOMPARE(script->Affiches[0].titre, titre);
        QCOMPARE(script->Affiches[0].texte, texte);
    }

    void boitesSansFichier()
    {
        // Without the box catalogue the defaults apply: the application name, an empty text and
        // the exclamation icon.
        QFile::remove(programme.filePath("Messag10.QXC"));
        ScriptDialogues script;
        script->AttendreMessage();
        AfficherErreur(5);
        QCOMPARE(script->Affiches[0].titre, QString("MIRTO Duvu"));
        QCOMPARE(script->Affiches[0].texte, QString());
        QCOMPARE(script->Affiches[0].icone, IconeMessage::Exclamation);
    }

    // A missing text catalogue is reported once a run, not at every lookup.
    void textesSansFichier()
    {
        // Two lookups fail but only one box is shown: box 59 with the critical icon.
        QFile::remove(programme.filePath("messages.qx2"));
        ScriptDialogues script;
        script->AttendreMessage();
        QCOMPARE(LireMessage(15), QString());
        QCOMPARE(LireMessage(26), QString());
        QCOMPARE(script->Affiches.size(), 1);
        QCOMPARE(script->Affiches[0].texte, QString("Textes absents"));
        QCOMPARE(script->Affiches[0].icone, IconeMessage::Critique);
    }

    // An edited catalogue takes effect at the next lookup.
    void relectureAChaqueAppel()
    {
        QCOMPARE(LireMessage(15), QString("quinze"));
        // Nothing is cached: the rewritten file is read on the next call.
        Ecrire(programme.filePath("messages.qx2"), "15=modifié\r\n");
        QCOMPARE(LireMessage(15), QString::fromUtf8("modifié"));
    }

    void finsDeLigne_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::newRow("CR LF") << "\r\n";
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR") << "\r";
    }
    // A catalogue edited on another system keeps its entries apart,
    // whatever its line ends.
    void finsDeLigne()
    {
        QFETCH(QString, fin);
        // The last text entry has no line end at all.
        Ecrire(programme.filePath("messages.qx2"), "1=un" + fin + "2=deux" + fin + "3=trois");
        Ecrire(programme.filePath("Messag10.QXC"), "1=!\tTitre\tun" + fin + "2=?\tAutre\tdeux" + fin);
        QCOMPARE(LireMessage(1), QString("un"));
        QCOMPARE(LireMessage(2), QString("deux"));
        QCOMPARE(LireMessage(3), QString("trois"));
        // PreparerBoiteMessage builds the box fields without showing anything.
        QCOMPARE(PreparerBoiteMessage(1).texte, QString("un"));
        QCOMPARE(PreparerBoiteMessage(2).titre, QString("Autre"));
    }

    void champs_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("rang");
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<QString>("attendu");
        // Ranks start at 1. Rank 0 or a rank past the last field gives an empty string, and an
        // empty separator means tab.
        QTest::newRow("rang 2") << "a|b|c" << 2 << "|" << "b";
        QTest::newRow("rang 3") << "a|b|c" << 3 << "|" << "c";
        QTest::newRow("rang 4") << "a|b|c" << 4 << "|" << "";
        QTest::newRow("rang 0") << "a|b|c" << 0 << "|" << "";
        QTest::newRow("sans separateur") << "abc" << 1 << "|" << "abc";
        QTest::newRow("sans separateur rang 2") << "abc" << 2 << "|" << "";
        QTest::newRow("champ vide") << "a||c" << 2 << "|" << "";
        QTest::newRow("tabulation par defaut") << "x\ty" << 2 << "" << "y";
        QTest::newRow("dernier vide") << "a|" << 2 << "|" << "";
    }
    void champs()
    {
        QFETCH(QString, texte);
        QFETCH(int, rang);
        QFETCH(QString, separateur);
        QFETCH(QString, attendu);
        QCOMPARE(ExtraireChamp(texte, rang, separateur), attendu);
    }

    // The installed catalogues: Windows-1252, CR LF, the legal defaults.
    void cataloguesInstalles()
    {
        // An empty folder sends lookups back to the application directory.
        DefinirDossierProgramme(QString());
        for (const char* nom : {"Messag10.QXC", "messages.qx2"}) {
            QFile f(QCoreApplication::applicationDirPath() + '/' + nom);
            QVERIFY2(f.open(QIODevice::ReadOnly), nom);
            const QByteArray contenu = f.readAll();
            // Every LF must be part of a CR LF, and the file must end with one.
            QVERIFY(contenu.endsWith("\r\n"));
            QCOMPARE(contenu.count('\n'), contenu.count("\r\n"));
        }
        QCOMPARE(LireMessage(1), QString("12.02"));
        QCOMPARE(LireMessage(2), QString("4005"));
        QCOMPARE(LireMessage(3), QString("151.67"));
        QCOMPARE(LireMessage(4), QString("220"));
        // Only the length of entry 25 is checked.
        QCOMPARE(LireMessage(25).size(), 9);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
