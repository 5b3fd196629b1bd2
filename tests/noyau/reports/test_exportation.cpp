// The text exports: byte-exact files (Windows-1252, Tab, CR LF), the
// numbered names that reuse gaps, the folder made first, failures reported.
#include "LocaleEssai.h"
#include "OutilsEnregistrements.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Archive.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"
#include "noyau/reports/Exportations.h"

#include <QDir>
#include <QTest>
#include <cstring>
#include <limits>

using namespace Essai;

namespace {

// The exports of a dossier are compared with the files first written from
// it; MIRTO_REFERENCES_EXPORTS names a folder where the files written now
// are put beside them, to be looked at (and taken as the new references
// only when the dossier itself was meant to change).
const QString kReferences = QStringLiteral(MIRTO_DONNEES_TESTS "/exportations/");

// Writes the current bytes into the folder named by MIRTO_REFERENCES_EXPORTS before comparing, so
// the new file is there even when the comparison fails. On a difference it reports the first line
// that differs, counted from 1, with both lines decoded from Windows-1252.
void ComparerALaReference(const QByteArray& octets, const QString& reference)
{
    const QString dossier = qEnvironmentVariable("MIRTO_REFERENCES_EXPORTS");
    if (!dossier.isEmpty()) {
        // The folder is made first so the file can be put in it even on the first run.
        QDir().mkpath(dossier);
        Ecrire(QDir(dossier).filePath(reference), octets);
    }
    const QByteArray attendu = Lire(kReferences + reference);
    if (octets == attendu)
        return;
    // Splitting on LF leaves each piece with its trailing CR, so a line that differs only in its
    // ending is still caught.
    const QList<QByteArray> lignes = octets.split('\n'), attendues = attendu.split('\n');
    int i = 0;
    while (i < lignes.size() && i < attendues.size() && lignes[i] == attendues[i])
        ++i;
    QFAIL(qPrintable(QStringLiteral("%1, line %2:\n  written:  %3\n  expected: %4")
                         .arg(reference)
                         .arg(i + 1)
                         .arg(DepuisWindows1252(lignes.value(i)), DepuisWindows1252(attendues.value(i)))));
}

} // namespace

// Each test gets a freshly prepared dossier and a fresh temporary documents root, which init makes
// the export location.
class TestExportation : public QObject {
    Q_OBJECT

    DossierDEssai essai;
    // Recreated in init and destroyed in cleanup, so every test's exports start in an empty
    // folder.
    std::unique_ptr<QTemporaryDir> documents;

    // The folder the exports must land in, built here from the name and postal code that init
    // gives the dossier, so the code under test's own path building is what gets checked.
    QString Sortie() const
    {
        return documents->path() + QStringLiteral("/Gestion/Association Saint-Jean-TST-75001/Duvu");
    }

    // Two employee records: a full one with a Tab inside a field, a letter from the code page's
    // upper half and a foreign nationality, and one where only the code is set.
    void EcrireSalaries()
    {
        EnrPersonne p;
        p.CodeSalarie = QStringLiteral("E001");
        p.Sexe = QStringLiteral("M");
        p.Civilite = QStringLiteral("M.");
        p.Nom_de_naissance = QStringLiteral("DUPONT");
        p.Nom_d_epouse = QString();
        // The Tab must not split the field: the export shows "Jean Paul".
        p.Prenom = QStringLiteral("Jean\tPaul");
        p.Date_de_naissance = QStringLiteral("01/02/1980");
        p.Lieu_de_naissance = QStringLiteral("Paris");
        p.Adresse1 = QStringLiteral("1 rue de l'Église");
        p.Adresse2 = QString();
        p.CodePostal = QStringLiteral("75001");
        p.Adresse3 = QStringLiteral("PARIS");
        // Shown as "O" in the export; the second record, left false, shows "N".
        p.Etranger = true;
        p.Nationalite = QStringLiteral("belge");
        p.Numero_de_SS = QStringLiteral("180027500100112");
        p.Nature_emploi = QStringLiteral("Sacristain");
        p.TypeContrat = QStringLiteral("I");
        p.Date_entree = QStringLiteral("01/09/2020");
        // An empty exit date still fills its column with ten blanks.
        p.Date_sortie = QString();
        EnrPersonne jamaisEcrit;   // NUL texts
        jamaisEcrit.CodeSalarie = QStringLiteral("E002");
        // Both records go into one file, and the file is opened only once the bytes are on disk.
        Ecrire(essai.Chemin(QStringLiteral("Personne.")), p.Encoder() + jamaisEcrit.Encoder());
        QVERIFY(OuvrirFichier(kFichierPersonnes));
    }

    // One payslip whose address ends in CR LF, which must not start a new line in the export.
    void EcrireBulletins()
    {
        EnrBulletin b;
        b.CodeSalarie = QStringLiteral("E001");
        b.Civilite = QStringLiteral("Mme");
        b.Nom_de_naissance = QStringLiteral("MARTIN");
        b.Nom_d_epouse = QStringLiteral("DURAND");
        b.Prenom = QStringLiteral("Lucie");
        b.Adresse1 = QStringLiteral("2 place d'Armes\r\n");
        b.LibelleFeuille = QStringLiteral("Janvier");
        b.Periode = QStringLiteral("202501");
        b.DateVersement = QStringLiteral("31/01/2025");
        b.HeuresTravaillees = 151.67;
        b.JoursTravailles = 21.5;
        // Six totals are stored, but the expected line below has five amount columns after the
        // hours and days.
        b.Totaux = {2000, -145.5, -300, 50, 1854.5, 1854.5};
        Ecrire(essai.Chemin(QStringLiteral("Bulletins 2003-0-3.")), b.Encoder());
        QVERIFY(OuvrirFichier(kFichierBulletins));
    }

    // Reads a file from the export folder checked by Sortie.
    QByteArray LireSortie(const QString& nom) { return Lire(Sortie() + QLatin1Char('/') + nom); }

private slots:
    // The French locale is fixed once, so the numbers formatted in the expected texts use the same
    // conventions as the export.
    void initTestCase() { FixerLocaleFrancaise(); }
    // The export root ends with a slash, and the dossier's name and postal code set here are the
    // ones Sortie puts in the path.
    void init()
    {
        essai.Preparer();
        documents = std::make_unique<QTemporaryDir>();
        LesParametres().EmplacementExportations = documents->path() + QLatin1Char('/');
        LeDossier().DossierCourant.Nom = QStringLiteral("Association Saint-Jean");
        LeDossier().DossierCourant.CodePostal = QStringLiteral("75001");
    }
    void cleanup()
    {
        essai.Liberer();
        documents.reset();
    }

    // The first export of an empty folder is numbered 0. Its text is the header line from message
    // 44, then one row per employee, fields joined by Tab, every line ending in CR LF, all in
    // Windows-1252.
    void salaries_octet_par_octet()
    {
        EcrireSalaries();
        const ResultatExportation r = Exporter(GenreExportation::Salaries);
        QVERIFY(r.Reussi);
        QCOMPARE(r.Chemin, Sortie() + QStringLiteral("/salaries_0.txt"));
        // In the E002 row the never-written texts come out empty. The one-character fields still
        // show one blank, the two dates ten blanks, and the false foreign flag "N".
        const QString attendu =
            LireMessage(44) + QStringLiteral("\r\n")
            + QStringLiteral("E001\tM\tM.\tDUPONT\t\tJean Paul\t01/02/1980\tParis\t1 rue de l'Église\t\t75001\tPARIS\tO\t"
                             "belge\t180027500100112\tSacristain\tI\t01/09/2020\t          \r\n")
            + QStringLiteral("E002\t \t\t\t\t\t          \t\t\t\t\t\tN\t\t\t\t \t          \t          \r\n");
        const QByteArray octets = LireSortie(QStringLiteral("salaries_0.txt"));
        QCOMPARE(octets, VersWindows1252(attendu));
        // É must be the single byte 0xC9 of the code page, not a multi-byte sequence.
        QVERIFY(octets.contains("l'\xC9glise"));
        // A header that is really there, so the byte comparison above checks more than line
        // endings.
        QVERIFY(!LireMessage(44).isEmpty());
        // Nothing else in the folder: no temporary file left behind.
        QCOMPARE(QDir(Sortie()).entryList(QDir::Files), QStringList{QStringLiteral("salaries_0.txt")});
    }

    // Same layout for payslips: header from message 45, then hours, days and amounts in "0.00"
    // after the text fields.
    void bulletins_octet_par_octet()
    {
        EcrireBulletins();
        const ResultatExportation r = Exporter(GenreExportation::Bulletins);
        QVERIFY(r.Reussi);
        // Formats under the locale set in initTestCase, so the expected decimals match the
        // export's.
        auto m = [](double v) { return FormaterNombre(v, QStringLiteral("0.00")); };
        // The CR LF of the address is gone: the field ends at "2 place d'Armes" and the row still
        // ends with a single CR LF.
        const QString attendu = LireMessage(45) + QStringLiteral("\r\n")
                              + QStringLiteral("E001\tMme\tMARTIN\tDURAND\tLucie\t2 place d'Armes\t\t\t\t\t\t          \t"
                                               "Janvier\t202501\t31/01/2025\t%1\t%2\t%3\t%4\t%5\t%6\t%7\r\n")
                                    .arg(m(151.67), m(21.5), m(2000), m(-145.5), m(-300), m(50), m(1854.5));
        QCOMPARE(LireSortie(QStringLiteral("feuilles_remunerations_0.txt")), VersWindows1252(attendu));
    }

    // With no payslip written, the export still succeeds and holds exactly the header line.
    void dossier_vide_donne_l_en_tete_seul()
    {
        QVERIFY(Exporter(GenreExportation::Bulletins).Reussi);
        QCOMPARE(LireSortie(QStringLiteral("feuilles_remunerations_0.txt")),
                 VersWindows1252(LireMessage(45) + QStringLiteral("\r\n")));
    }

    // Each kind takes its lowest free number, and the other kind's files don't count. Here 0 and 1
    // are taken, giving salaries_2. Once 0 is removed, 0 is reused and salaries_1 is left
    // untouched. feuilles_remunerations_0 already exists, so the payslips get 1.
    void numeros_reutilisent_les_trous()
    {
        QVERIFY(QDir().mkpath(Sortie()));
        Ecrire(Sortie() + QStringLiteral("/salaries_0.txt"), "ancien 0");
        Ecrire(Sortie() + QStringLiteral("/salaries_1.txt"), "ancien 1");
        Ecrire(Sortie() + QStringLiteral("/feuilles_remunerations_0.txt"), "autre");
        QCOMPARE(Exporter(GenreExportation::Salaries).Chemin, Sortie() + QStringLiteral("/salaries_2.txt"));
        QVERIFY(QFile::remove(Sortie() + QStringLiteral("/salaries_0.txt")));
        QCOMPARE(Exporter(GenreExportation::Salaries).Chemin, Sortie() + QStringLiteral("/salaries_0.txt"));
        QCOMPARE(Lire(Sortie() + QStringLiteral("/salaries_1.txt")), QByteArray("ancien 1"));
        QCOMPARE(Exporter(GenreExportation::Bulletins).Chemin,
                 Sortie() + QStringLiteral("/feuilles_remunerations_1.txt"));
    }

    // When every number from 0 to kDernierNumeroExportation is taken, no path is given (an empty
    // string), while the other kind still starts at 0.
    void numeros_bornes()
    {
        QTemporaryDir plein;
        // The bound is included, so the last number allowed is taken too. Opening each file for
        // writing is enough to create it empty.
        for (int n = 0; n <= kDernierNumeroExportation; ++n) {
            QFile f(plein.filePath(QStringLiteral("salaries_%1.txt").arg(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(CheminExportationLibre(plein.path(), GenreExportation::Salaries), QString());
        QCOMPARE(CheminExportationLibre(plein.path(), GenreExportation::Bulletins),
                 plein.filePath(QStringLiteral("feuilles_remunerations_0.txt")));
    }

    // The sample dossier installed beside the program: its employees and
    // its year of payslips, exported as they always were.
    void exemple_octet_par_octet_data()
    {
        // The kind is stored as an int and cast back in the test.
        QTest::addColumn<int>("genre");
        QTest::addColumn<QString>("reference");
        QTest::newRow("salaries") << int(GenreExportation::Salaries) << "exemple_salaries.txt";
        QTest::newRow("bulletins") << int(GenreExportation::Bulletins) << "exemple_feuilles_remunerations.txt";
    }
    // The sample dossier is taken from the archive beside the test program. Only the entries under
    // "MIRTO-PC.EXE/" ending in ".EXE" get a name: the prefix is dropped and the final "EXE"
    // replaced by the test suffix. For example, "MIRTO-PC.EXE/Personne.EXE" becomes "Personne."
    // plus kSuffixe. Every other entry gets an empty name.
    void exemple_octet_par_octet()
    {
        QFETCH(int, genre);
        QFETCH(QString, reference);
        const QString archive = QCoreApplication::applicationDirPath() + QStringLiteral("/MIRTO-PC.EXE.zip");
        const QString avant = QStringLiteral("MIRTO-PC.EXE/");
        bool refusee = false;
        QString erreur;
        QVERIFY2(Archive::Extraire(
                     archive, essai.Dossier(),
                     [&](const Archive::Entree& e) {
                         // The dossier's files under the test's own suffix.
                         return e.nom.startsWith(avant) && e.nom.endsWith(QStringLiteral(".EXE"))
                                    ? e.nom.mid(avant.size()).chopped(3) + QString::fromLatin1(kSuffixe)
                                    : QString();
                     },
                     {}, &refusee, &erreur),
                 qPrintable(erreur));
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        QVERIFY(OuvrirFichier(kFichierBulletins));
        // The sample holds 36 payslips; this checks the extraction and opening before any export
        // is compared.
        QCOMPARE(LeDossier().NbBulletins, 36);
        const ResultatExportation r = Exporter(static_cast<GenreExportation>(genre));
        QVERIFY(r.Reussi);
        ComparerALaReference(Lire(r.Chemin), reference);
    }

    // Records at the edges of what their fields hold: amounts that round
    // half away from zero on their decimal value, that round to zero, that
    // are no number, that are too large for a payslip; texts never written,
    // damaged by a NUL or a line break, or in the code page's upper half.
    void bulletins_aux_limites()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infini = std::numeric_limits<double>::infinity();
        // Each row is one payslip: hours, days, then the first five of its totals. The sixth total
        // keeps its default.
        const QVector<std::array<double, 7>> montants = {
            {2.675, 1.005, -2.675, 0.125, -0.125, 0.005, -0.005},
            {-0.0, -0.004999, 0.0049999, 1e-300, -1e-300, 4.9e-324, 0.995},
            {nan, infini, -infini, 1e15, -1e15, 123456789012.345, 999999999999999.9},
            {1e20, -1e22, 1.7976931348623157e308, 33.3349999999, 1234567.895, 8.345, 0.045},
            {151.67, 21.5, 1999.999, -0.015, 10.105, 100.0049999999, 2e-3},
        };
        QByteArray enregistrements;
        for (int i = 0; i < montants.size(); ++i) {
            EnrBulletin b;
            const auto& m = montants[i];
            b.HeuresTravaillees = m[0];
            b.JoursTravailles = m[1];
            // Total t takes amount t + 2: totals 0 to 4 come from amounts 2 to 6.
            for (int t = 0; t < 5; ++t)
                b.Totaux[static_cast<std::size_t>(t)] = m[static_cast<std::size_t>(t + 2)];
            // Record 1 gets control characters, non-ASCII letters, a blank first name, a Tab in
            // the period, CR LF in the date and LF in the label.
            if (i == 1) {
                b.CodeSalarie = QStringLiteral("E\x01\x7f");
                b.Nom_de_naissance = QString::fromUtf8("\xc5\x92UVRE \xe2\x82\xac\xc2\x81\xc2\x9d");
                b.Prenom = QStringLiteral(" ");
                b.Periode = QStringLiteral("2026\t1");
                b.DateVersement = QStringLiteral("\r\n/12/2026");
                b.LibelleFeuille = QStringLiteral("fin\n");
            }
            // Record 2 gets an accented capital, a social security number with blanks and an entry
            // date.
            if (i == 2) {
                b.Civilite = QStringLiteral("Mme");
                b.Adresse3 = QStringLiteral("SAINT-\u00c9TIENNE");
                b.Numero_de_SS = QStringLiteral("1 80 02");
                b.Date_entree = QStringLiteral("01/01/2020");
            }
            // The record is encoded first and then patched, so record 3 holds bytes the fields'
            // setters could not produce.
            QByteArray brut = b.Encoder();
            if (i == 3) {
                // A NUL inside a name, trailing NULs after blanks, a NUL in a raw field.
                std::memcpy(brut.data() + EnrBulletin::PositionNomNaissance, "AB\0CD  \0\0", 10);
                brut[EnrBulletin::PositionPeriode + 2] = '\0';
            }
            enregistrements += brut;
        }
        // All five records go into one payslip file before it is opened.
        Ecrire(essai.Chemin(QStringLiteral("Bulletins 2003-0-3.")), enregistrements);
        QVERIFY(OuvrirFichier(kFichierBulletins));
        const ResultatExportation r = Exporter(GenreExportation::Bulletins);
        QVERIFY(r.Reussi);
        ComparerALaReference(Lire(r.Chemin), QStringLiteral("bulletins_aux_limites.txt"));
    }

    // A file of thousands of payslips is written block after block; a write
    // refused, or a record that can no longer be read, midway stops the
    // export with its message and never gives a partial file its name (a
    // machine stopped by the fault injection leaves its temporary file, as
    // a real stop would; a read failure removes it).
    void echec_en_cours_d_ecriture_data()
    {
        // false: the fault injection refuses a write midway. true: the payslip file is cut short
        // after being opened.
        QTest::addColumn<bool>("lecture");
        QTest::newRow("écriture refusée") << false;
        QTest::newRow("fichier raccourci") << true;
    }
    void echec_en_cours_d_ecriture()
    {
        QFETCH(bool, lecture);
        EnrBulletin b;
        b.CodeSalarie = QStringLiteral("E001");
        b.Nom_de_naissance = QStringLiteral("MARTIN");
        b.Totaux = {2000, -145.5, -300, 50, 1854.5, 1854.5};
        const QByteArray un = b.Encoder();
        const QString chemin = essai.Chemin(QStringLiteral("Bulletins 2003-0-3."));
        // 5000 identical records, enough for the export to run over several blocks.
        Ecrire(chemin, un.repeated(5000));
        QVERIFY(OuvrirFichier(kFichierBulletins));
        // The export folder exists beforehand, so the listings at the end look at a real folder.
        QVERIFY(QDir().mkpath(Sortie()));
        // The file is cut to 2000 records only after it has been opened, so the export meets the
        // end of the file partway through.
        if (lecture)
            QVERIFY(QFile::resize(chemin, 2000 * qint64(un.size())));
        else
            InjectionPannes::ArreterApres(1);
        // Exactly one message must be shown during the export.
        essai.Boites().AttendreMessage();
        const ResultatExportation r = Exporter(GenreExportation::Bulletins);
        // Turned off right after the export and before any check, since a failing QVERIFY returns
        // early and would leave the injection armed for later tests.
        InjectionPannes::Desactiver();
        QVERIFY(!r.Reussi);
        QCOMPARE(essai.Boites().Affiches.size(), 1);
        // The message names what failed: the dossier's payslip file for a read, the export's name
        // for a refused write.
        QVERIFY(essai.Boites().Affiches.first().texte.contains(lecture ? QStringLiteral("Bulletins 2003-0-3.")
                                                                       : QStringLiteral("feuilles_remunerations_0")));
        // No .txt file under any name, hidden files included. After a refused write, only the
        // temporary file may remain.
        QCOMPARE(QDir(Sortie()).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden), QStringList());
        // After a read failure even the temporary file is gone.
        if (lecture)
            QCOMPARE(QDir(Sortie()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void echec_signale()
    {
        // The documents root is a file: no folder can be made under it.
        const QString fichier = documents->filePath(QStringLiteral("pas-un-dossier"));
        // A plain file stands where the export root's folders would have to be made.
        Ecrire(fichier, "x");
        LesParametres().EmplacementExportations = fichier + QLatin1Char('/');
        essai.Boites().AttendreMessage();
        const ResultatExportation r = Exporter(GenreExportation::Salaries);
        QVERIFY(!r.Reussi);
        // The last message names the path that could not be made.
        QVERIFY(essai.Boites().Affiches.last().texte.contains(QStringLiteral("pas-un-dossier")));
    }
};

// Runs without a GUI, but with the application object that applicationDirPath needs.
QTEST_GUILESS_MAIN(TestExportation)
#include "test_exportation.moc"
