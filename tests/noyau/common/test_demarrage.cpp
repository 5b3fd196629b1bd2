// Start-up on a fresh machine and on a used one: folders, model files, the
// settings file read and written back, the documents root, output folders.
#include "DialoguesScriptes.h"
#include "OutilsEnregistrements.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/DossiersSortie.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichierParametres.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Horloge.h"
#include "noyau/platform/Texte1252.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Screen size given to InitialiserApplication. The window-placement rows are judged against these
// values: in "trop large", left 20000 plus width 12000 is 32000, which is beyond the 28800 width
// here.
const double kEcranLargeur = 1920 * 15.0;
const double kEcranHauteur = 1080 * 15.0;

// Returns an empty array when the file cannot be opened, so a missing file fails a content
// comparison instead of stopping the test.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY here only returns from this helper. The failure is still recorded, but the calling test
// runs on.
void Ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}
}

class TestDemarrage : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> racine, documents, programme;

    // Data folder that start-up is expected to create or reuse under the root set through
    // MIRTO_DUVU_RACINE.
    QString Donnees() const { return racine->path() + "/OBRIN6_Data"; }
    QString Ini() const { return Donnees() + "/VADAVIRI.INI"; }

    void Demarrer()
    {
        InitialiserApplication(kEcranLargeur, kEcranHauteur);
    }

private slots:
    // Runs before every test. Each test gets cleared state and three new temporary folders, the
    // root and documents folders reached through the two environment variables, and a program
    // folder holding copies of the two message files found beside the test executable. The clock
    // is fixed so that DateDuJour has a known value. The default locale is set to French, which
    // also undoes any change made by texteEnDouble.
    void init()
    {
        ReinitialiserEtat();
        racine = std::make_unique<QTemporaryDir>();
        documents = std::make_unique<QTemporaryDir>();
        programme = std::make_unique<QTemporaryDir>();
        qputenv("MIRTO_DUVU_RACINE", racine->path().toUtf8());
        qputenv("MIRTO_DUVU_DOCUMENTS", documents->path().toUtf8());
        for (const char* nom : {"Messag10.QXC", "messages.qx2"})
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + '/' + nom, programme->filePath(nom)));
        DefinirDossierProgramme(programme->path());
        InstallerHorloge(std::make_shared<HorlogeFixe>(QDateTime(QDate(2026, 12, 12), QTime(9, 30))));
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    // Clears the program folder and clock so that no test inherits them. The temporary folders are
    // deleted when init replaces the unique_ptrs.
    void cleanup()
    {
        DefinirDossierProgramme(QString());
        InstallerHorloge(nullptr);
    }

    // Fresh machine: no data folder exists yet. A model present in the program folder is copied
    // into QX_MODEL, and a model absent from it is not created. The ABC-suffixed folder is
    // reproduced in the data folder, and the export and dossier locations default to the documents
    // and root folders, each with a trailing slash.
    void premierDemarrage()
    {
        Ecrire(programme->filePath("Caisses.QXM"), "caisses");
        QVERIFY(QDir(programme->path()).mkdir("MIRTO-PC.ABC"));
        Demarrer();

        const Parametres& p = LesParametres();
        QCOMPARE(p.CheminDonnees, Donnees());
        QCOMPARE(p.CheminModeles, Donnees() + "/QX_MODEL/");
        QVERIFY(QFileInfo(Donnees() + "/QX_MODEL").isDir());
        QCOMPARE(Lire(Donnees() + "/QX_MODEL/Caisses.QXM"), QByteArray("caisses"));
        QVERIFY(!QFile::exists(Donnees() + "/QX_MODEL/Modele_82.QXM"));
        QVERIFY(QFileInfo(Donnees() + "/MIRTO-PC.ABC").isDir());
        QVERIFY(QFileInfo(documents->path() + "/Gestion/Corbeille").isDir());
        QCOMPARE(p.EmplacementExportations, documents->path() + "/");
        QCOMPARE(p.EmplacementDossiers, racine->path() + "/");
        QCOMPARE(LaSession().DateDuJour, QString("12/12/2026"));
        QCOMPARE(LaSession().SMICHoraireDefaut, 12.02);
        QCOMPARE(LaSession().PlafondSSDefaut, 4005.0);
        QCOMPARE(LaSession().HoraireMensuelDefaut, 151.67);
        QCOMPARE(LaSession().PlafondSSJourDefaut, 220.0);
        QVERIFY(LaSession().BaremeFormateursDefaut[15] > 0);

        const QByteArray ini = Lire(Ini());
        const QList<QByteArray> lignes = ini.split('\n');
        // Fourteen CRLF pairs and fourteen line feeds in total means every line ends with CR LF
        // and no bare LF is written.
        QCOMPARE(ini.count("\r\n"), 14);
        QCOMPARE(ini.count('\n'), 14);
        QCOMPARE(lignes[0], QByteArray("Arial\r"));
        QCOMPARE(lignes[2] + lignes[3] + lignes[4], QByteArray("EUR\rEUR\rEUR\r"));
        QCOMPARE(lignes[6], QByteArray("OO\r"));
        QCOMPARE(lignes[9], QByteArray("2\r"));
        // The settings file must carry no group or other read or write permission.
        QCOMPARE(QFile(Ini()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A model copy that fails never leaves a truncated model behind.
    void modelesRemplaces()
    {
        // Used machine: an older copy of a model already in QX_MODEL is replaced by the program
        // folder's copy. Listing exactly one file also shows that no temporary copy is left next
        // to it.
        QDir().mkpath(Donnees() + "/QX_MODEL");
        Ecrire(Donnees() + "/QX_MODEL/Modele_82.QXM", "ancien");
        Ecrire(programme->filePath("Modele_82.QXM"), "nouveau");
        Demarrer();
        QCOMPARE(Lire(Donnees() + "/QX_MODEL/Modele_82.QXM"), QByteArray("nouveau"));
        QCOMPARE(QDir(Donnees() + "/QX_MODEL").entryList(QDir::Files), QStringList{"Modele_82.QXM"});
    }

    // Each row is a settings file as found on disk, with the values expected once it is read. Rows
    // that stop early or hold unreadable values show the defaults: state 2, options "OO",
    // placement all zero.
    void parametres_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QString>("police");
        QTest::addColumn<QString>("symboles");
        QTest::addColumn<QString>("motDePasse");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("etat");
        QTest::addColumn<QList<double>>("placement");

        const QList<double> rien{0, 0, 0, 0};
        // The byte 0x80 is read as Windows-1252, giving the euro sign. The three currency lines
        // become one string of three-character fields, "€  F  EUR", and the password is
        // upper-cased.
        QTest::newRow("complet normal")
            << QByteArray("Times New Roman\r\nABC\r\n\x80\r\nF\r\nEUR\r\nsecret\r\nON\r\n\r\n\r\n0\r\n1500\r\n900\r\n12000\r\n9000\r\n")
            << "Times New Roman" << QString::fromUtf8("€  F  EUR") << "SECRET" << "ON" << 0 << QList<double>{1500, 900, 12000, 9000};
        // The font line is trimmed at both ends, but "$" is padded to three characters and each
        // empty currency field becomes three blanks, giving nine characters. The empty options
        // line becomes two blanks.
        QTest::newRow("blancs autour, virgule et guillemet")
            << QByteArray("  Arial, gras  \r\n\"ABC\r\n  $ \r\n\r\n\r\nmot,de\"passe\r\n\r\n")
            << "Arial, gras" << "$        " << "MOT,DE\"PASSE" << "  " << 2 << rien;
        QTest::newRow("monnaie vide prend le texte 25")
            << QByteArray("Arial\r\n\r\n \r\n\r\n\r\n") << "Arial" << "EUREUREUR" << "" << "OO" << 2 << rien;
        // Negative left and top become 0 while width, height and state 0 are kept.
        QTest::newRow("gauche et haut negatifs")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n0\r\n-120\r\n-30\r\n12000\r\n9000\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 0 << QList<double>{0, 0, 12000, 9000};
        // The placement is kept as read, but the row expects state 2 because the window would not
        // fit the screen.
        QTest::newRow("trop large")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n0\r\n20000\r\n0\r\n12000\r\n9000\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 2 << QList<double>{20000, 0, 12000, 9000};
        // Not applied (the window opens maximised) but kept as its normal placement.
        QTest::newRow("agrandie: placement garde")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n2\r\n100\r\n100\r\n9000\r\n8000\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 2 << QList<double>{100, 100, 9000, 8000};
        // A reduced state of 1 is expected to come back as 2, with the placement kept.
        QTest::newRow("reduite devient agrandie")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n1\r\n100\r\n100\r\n9000\r\n8000\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 2 << QList<double>{100, 100, 9000, 8000};
        QTest::newRow("agrandie: zeros ne sont pas un placement")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n2\r\n0\r\n0\r\n0\r\n0\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 2 << rien;
        QTest::newRow("etat illisible, geometrie non numerique")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\nx\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 2 << rien;
        // Bare LF line ends are accepted. A non-numeric left becomes 0 while the other three
        // values stay as read.
        QTest::newRow("geometrie non numerique non appliquee")
            << QByteArray("Arial\nABC\nEUR\nEUR\nEUR\n\nOO\n\n\n0\nabc\n200\n12000\n9000\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 0 << QList<double>{0, 200, 12000, 9000};
        // A top of 1e300, a width of 1e300 and a negative height all become 0, while the valid
        // left of 100 is kept.
        QTest::newRow("geometrie demesuree ou negative non appliquee")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n0\r\n100\r\n1e300\r\n1e300\r\n-9000\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 0 << QList<double>{100, 0, 0, 0};
        QTest::newRow("geometrie infinie non appliquee")
            << QByteArray("Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\n\r\n\r\n0\r\ninf\r\nnan\r\n12000\r\n9000\r\n")
            << "Arial" << "EUREUREUR" << "" << "OO" << 0 << QList<double>{0, 0, 12000, 9000};
        // Bare CR line ends are accepted as well. The symbols are three-character fields: "EUR",
        // "F  " and "USD".
        QTest::newRow("fins de ligne CR seul")
            << QByteArray("Times\rABC\rEUR\rF\rUSD\rsecret\rNO\r\r\r0\r10\r20\r3000\r4000\r")
            << "Times" << "EURF  USD" << "SECRET" << "NO" << 0 << QList<double>{10, 20, 3000, 4000};
    }
    // Checks the values read from each row's file. It then restarts from the file written back, to
    // show the values survive a round trip and are stored as fourteen CRLF lines.
    void parametres()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QString, police);
        QFETCH(QString, symboles);
        QFETCH(QString, motDePasse);
        QFETCH(QString, options);
        QFETCH(int, etat);
        QFETCH(QList<double>, placement);
        QDir().mkpath(Donnees());
        Ecrire(Ini(), fichier);
        Demarrer();
        const Parametres& p = LesParametres();
        QCOMPARE(p.PoliceImpression, police);
        QCOMPARE(p.SymbolesMonnaie, symboles);
        QCOMPARE(p.MotDePasseAcces, motDePasse);
        QCOMPARE(p.OptionsAffichage, options);
        QCOMPARE(p.EtatFenetre, etat);
        QCOMPARE((QList<double>{p.Gauche, p.Haut, p.Largeur, p.Hauteur}), placement);

        // Written back at once, whole lines: reading it again gives the same values.
        const Parametres avant = p;
        // Clearing the state makes the second start-up depend only on the file the first one
        // wrote.
        ReinitialiserEtat();
        Demarrer();
        QCOMPARE(LesParametres().PoliceImpression, avant.PoliceImpression);
        QCOMPARE(LesParametres().MotDePasseAcces, avant.MotDePasseAcces);
        QCOMPARE(LesParametres().SymbolesMonnaie, avant.SymbolesMonnaie);
        QCOMPARE(Lire(Ini()).count("\r\n"), 14);
        // Whatever geometry the row held, the rewritten file must not contain this run of digits.
        QVERIFY(!Lire(Ini()).contains("922337"));
    }

    // A settings file that cannot be written is reported, at start-up as at
    // any other time.
    void parametresNonEcrits()
    {
        // ScriptDialogues catches the message that a failed write shows. Making the first write
        // fail proves the failure at start-up is reported once, naming the settings file.
        ScriptDialogues script;
        script->AttendreMessage();
        InjectionPannes::ArreterApres(0);
        Demarrer();
        InjectionPannes::Desactiver();
        QCOMPARE(script->Affiches.size(), 1);
        QVERIFY2(script->Affiches.last().texte.contains(QStringLiteral("VADAVIRI.INI")),
                 qPrintable(script->Affiches.last().texte));
    }

    // Stopped after any of its writes, the settings file is the old one or
    // the new one, whole.
    void parametresInterrompus()
    {
        // Raises the failure point one write at a time. Each failed attempt must show exactly one
        // message and leave the previous file byte for byte. The loop ends at the first attempt
        // that completes, which must come after at least two writes.
        Demarrer();
        const QByteArray ancien = Lire(Ini());
        LesParametres().PoliceImpression = QStringLiteral("Courier New");
        for (int k = 0;; ++k) {
            const auto boites = std::make_shared<Essai::BoitesNotees>();
            // Messages are collected in BoitesNotees for this attempt only. The previous dialogues
            // are put back before the checks.
            const auto avant = InstallerDialogues(boites);
            InjectionPannes::ArreterApres(k);
            const bool fini = EcrireParametres();
            InjectionPannes::Desactiver();
            InstallerDialogues(avant);
            if (fini) {
                QVERIFY(Lire(Ini()).startsWith("Courier New\r\n"));
                QCOMPARE(Lire(Ini()).count("\r\n"), 14);
                QVERIFY2(k >= 2, "the file and its rename are writes");
                break;
            }
            QCOMPARE(boites->textes.size(), 1);
            QCOMPARE(Lire(Ini()), ancien);
        }
    }

    // The settings file is encoded in Windows-1252. Its eighth and ninth lines give the dossier
    // and export locations, which come back with a trailing slash, and its second line gives the
    // dossier suffix.
    void emplacementsRelus()
    {
        QDir().mkpath(Donnees());
        const QString dossiers = racine->path() + "/ailleurs";
        const QString docs = documents->path() + "/Mes docs";
        Ecrire(Ini(), VersWindows1252("Arial\r\nXYZ\r\nEUR\r\nEUR\r\nEUR\r\n\r\nNO\r\n" + dossiers + "\r\n" + docs + "\r\n"));
        Demarrer();
        QCOMPARE(LesParametres().EmplacementDossiers, dossiers + "/");
        QCOMPARE(LesParametres().EmplacementExportations, docs + "/");
        QCOMPARE(LeDossier().SuffixeDossier, QString("XYZ"));
        QVERIFY(QFileInfo(docs + "/Gestion/Corbeille").isDir());

        // A location that is no absolute path counts as missing.
        ReinitialiserEtat();
        // The relative values "relatif" and "Gestion" are ignored, so both locations fall back to
        // the root and documents folders.
        Ecrire(Ini(), "Arial\r\n\r\nEUR\r\nEUR\r\nEUR\r\n\r\nOO\r\nrelatif\r\nGestion\r\n");
        Demarrer();
        QCOMPARE(LesParametres().EmplacementDossiers, racine->path() + "/");
        QCOMPARE(LesParametres().EmplacementExportations, documents->path() + "/");
    }

    // An export root whose last component is Gestion, in any case and with or without a trailing
    // slash, is moved up to its parent. Gestion inside a longer name, or higher in the path,
    // leaves the root unchanged.
    void dossierGestion_data()
    {
        QTest::addColumn<QString>("choisi");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("dossier Gestion lui-meme") << "/compta/Gestion/" << "/compta/";
        QTest::newRow("casse melangee") << "/compta/GeStIoN" << "/compta/";
        QTest::newRow("Gestion au milieu d'un nom") << "/compta/MaGestionPaie/" << "/compta/MaGestionPaie/";
        QTest::newRow("Gestion plus haut") << "/Gestion/compta/" << "/Gestion/compta/";
    }
    // Whatever the chosen root, Gestion/Corbeille ends up under the corrected root, and no nested
    // Gestion/Gestion is created.
    void dossierGestion()
    {
        QFETCH(QString, choisi);
        QFETCH(QString, attendu);
        LesParametres().EmplacementExportations = documents->path() + choisi;
        VerifierDossierGestion();
        QCOMPARE(LesParametres().EmplacementExportations, documents->path() + attendu);
        QVERIFY(QFileInfo(documents->path() + attendu + "Gestion/Corbeille").isDir());
        QVERIFY(!QFileInfo::exists(documents->path() + choisi + "Gestion/Gestion"));
    }

    // A root that cannot hold the folders is replaced by the documents folder,
    // with one message.
    void dossierGestionImpossible()
    {
        // A regular file stands in the way of the folders, so they cannot be created under it.
        Ecrire(documents->filePath("fichier"), "pas un dossier");
        LesParametres().EmplacementExportations = documents->filePath("fichier") + "/";
        ScriptDialogues script;
        script->AttendreMessage();
        VerifierDossierGestion();
        // One critical message with this title names the unusable path. The root then falls back
        // to the documents folder, where the folders are created.
        QCOMPARE(script->Affiches[0].titre, QString("Dossier des exportations"));
        QCOMPARE(script->Affiches[0].icone, IconeMessage::Critique);
        QVERIFY(script->Affiches[0].texte.contains(documents->filePath("fichier")));
        QCOMPARE(LesParametres().EmplacementExportations, documents->path() + "/");
        QVERIFY(QFileInfo(documents->path() + "/Gestion/Corbeille").isDir());
    }

    // A decimal point is accepted whatever the locale, and a comma under French. Text that is not
    // a number, or is empty, gives 0.
    void texteEnDouble_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("valeur");
        QTest::newRow("point sous fr") << "fr_FR" << "9.61" << 9.61;
        QTest::newRow("point sous en") << "en_US" << "9.61" << 9.61;
        QTest::newRow("virgule sous fr") << "fr_FR" << "9,61" << 9.61;
        QTest::newRow("pas un nombre") << "fr_FR" << "neuf" << 0.0;
        QTest::newRow("vide") << "en_US" << "" << 0.0;
    }
    void texteEnDouble()
    {
        QFETCH(QString, locale);
        QFETCH(QString, texte);
        QFETCH(double, valeur);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(TexteEnDouble(texte), valeur);
    }

    // The version text must be "Version" followed by three dot-separated numbers. Special folder 5
    // resolves to the documents folder set in init, and 6 resolves to an empty path.
    void version()
    {
        QVERIFY(QRegularExpression("^Version \\d+\\.\\d+\\.\\d+$").match(TexteVersion()).hasMatch());
        QCOMPARE(CheminDossierSpecial(5), documents->path());
        QCOMPARE(CheminDossierSpecial(6), QString());
    }

    void nomDossierSortie_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("codePostal");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("barre, deux-points, blancs finaux") << "  PAROISSE S/T: MARC   " << "75001" << "  PAROISSE S-T- MARC-ABC-75001";
        QTest::newRow("code postal blanc") << "ASSOC  " << "     " << "ASSOC-ABC";
        QTest::newRow("guillemet, etoile, question") << "A\"B*C?D<E>F|G" << "" << "A-B-C-D-E-F-G-ABC";
        QTest::newRow("barre oblique inverse et controle") << QString("A\\B\tC") << "" << "A-B-C-ABC";
    }
    void nomDossierSortie()
    {
        QFETCH(QString, nom);
        QFETCH(QString, codePostal);
        QFETCH(QString, attendu);
        QCOMPARE(NomDossierSortie(nom, codePostal, "ABC"), attendu);
    }

    // The open dossier's folder follows its employer's name and postcode.
    void creerDossiersSortie()
    {
        // Creation must also succeed when the folders already exist. Changing the postcode to
        // 13001 yields a new name, so a separate folder is created under Gestion.
        LesParametres().EmplacementExportations = documents->path() + "/";
        LeDossier().SuffixeDossier = "ABC";
        LeDossier().DossierCourant.Nom = "ASSOC";
        LeDossier().DossierCourant.CodePostal = "     ";
        QVERIFY(CreerDossiersSortie());
        QVERIFY(QFileInfo(documents->path() + "/Gestion/ASSOC-ABC/Duvu").isDir());
        QVERIFY(CreerDossiersSortie());
        LeDossier().DossierCourant.CodePostal = "13001";
        QCOMPARE(NomDossierSortie(), QString("ASSOC-ABC-13001"));
        QVERIFY(CreerDossiersSortie());
        QVERIFY(QFileInfo(documents->path() + "/Gestion/ASSOC-ABC-13001/Duvu").isDir());
    }
};

// A core application without GUI is enough here; init relies on its applicationDirPath to find the
// message files.
QTEST_GUILESS_MAIN(TestDemarrage)
#include "test_demarrage.moc"
