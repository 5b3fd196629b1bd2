// The text exports: byte-exact files (Windows-1252, Tab, CR LF), the
// numbered names that reuse gaps, the folder made first, failures reported.
#include "OutilsEnregistrements.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"
#include "noyau/reports/Exportations.h"

#include <QDir>
#include <QTest>

using namespace Essai;

class TestExportation : public QObject {
    Q_OBJECT

    DossierDEssai essai;
    std::unique_ptr<QTemporaryDir> documents;

    QString Sortie() const
    {
        return documents->path() + QStringLiteral("/Gestion/Association Saint-Jean-TST-75001/Duvu");
    }

    void EcrireSalaries()
    {
        EnrPersonne p;
        p.CodeSalarie = QStringLiteral("E001");
        p.Sexe = QStringLiteral("M");
        p.Civilite = QStringLiteral("M.");
        p.Nom_de_naissance = QStringLiteral("DUPONT");
        p.Nom_d_epouse = QString();
        p.Prenom = QStringLiteral("Jean\tPaul");
        p.Date_de_naissance = QStringLiteral("01/02/1980");
        p.Lieu_de_naissance = QStringLiteral("Paris");
        p.Adresse1 = QStringLiteral("1 rue de l'Église");
        p.Adresse2 = QString();
        p.CodePostal = QStringLiteral("75001");
        p.Adresse3 = QStringLiteral("PARIS");
        p.Etranger = true;
        p.Nationalite = QStringLiteral("belge");
        p.Numero_de_SS = QStringLiteral("180027500100112");
        p.Nature_emploi = QStringLiteral("Sacristain");
        p.TypeContrat = QStringLiteral("I");
        p.Date_entree = QStringLiteral("01/09/2020");
        p.Date_sortie = QString();
        EnrPersonne jamaisEcrit;   // NUL texts
        jamaisEcrit.CodeSalarie = QStringLiteral("E002");
        Ecrire(essai.Chemin(QStringLiteral("Personne.")), p.Encoder() + jamaisEcrit.Encoder());
        QVERIFY(OuvrirFichier(kFichierPersonnes));
    }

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
        b.Totaux = {2000, -145.5, -300, 50, 1854.5, 1854.5};
        Ecrire(essai.Chemin(QStringLiteral("Bulletins 2003-0-3.")), b.Encoder());
        QVERIFY(OuvrirFichier(kFichierBulletins));
    }

    QByteArray LireSortie(const QString& nom) { return Lire(Sortie() + QLatin1Char('/') + nom); }

private slots:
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

    void salaries_octet_par_octet()
    {
        EcrireSalaries();
        const ResultatExportation r = Exporter(GenreExportation::Salaries);
        QVERIFY(r.Reussi);
        QCOMPARE(r.Chemin, Sortie() + QStringLiteral("/salaries_0.txt"));
        const QString attendu =
            LireMessage(44) + QStringLiteral("\r\n")
            + QStringLiteral("E001\tM\tM.\tDUPONT\t\tJean Paul\t01/02/1980\tParis\t1 rue de l'Église\t\t75001\tPARIS\tO\t"
                             "belge\t180027500100112\tSacristain\tI\t01/09/2020\t          \r\n")
            + QStringLiteral("E002\t \t\t\t\t\t          \t\t\t\t\t\tN\t\t\t\t \t          \t          \r\n");
        const QByteArray octets = LireSortie(QStringLiteral("salaries_0.txt"));
        QCOMPARE(octets, VersWindows1252(attendu));
        QVERIFY(octets.contains("l'\xC9glise"));
        QVERIFY(!LireMessage(44).isEmpty());
        // Nothing else in the folder: no temporary file left behind.
        QCOMPARE(QDir(Sortie()).entryList(QDir::Files), QStringList{QStringLiteral("salaries_0.txt")});
    }

    void bulletins_octet_par_octet()
    {
        EcrireBulletins();
        const ResultatExportation r = Exporter(GenreExportation::Bulletins);
        QVERIFY(r.Reussi);
        auto m = [](double v) { return FormaterNombre(v, QStringLiteral("0.00")); };
        const QString attendu = LireMessage(45) + QStringLiteral("\r\n")
                              + QStringLiteral("E001\tMme\tMARTIN\tDURAND\tLucie\t2 place d'Armes\t\t\t\t\t\t          \t"
                                               "Janvier\t202501\t31/01/2025\t%1\t%2\t%3\t%4\t%5\t%6\t%7\r\n")
                                    .arg(m(151.67), m(21.5), m(2000), m(-145.5), m(-300), m(50), m(1854.5));
        QCOMPARE(LireSortie(QStringLiteral("feuilles_remunerations_0.txt")), VersWindows1252(attendu));
    }

    void dossier_vide_donne_l_en_tete_seul()
    {
        QVERIFY(Exporter(GenreExportation::Bulletins).Reussi);
        QCOMPARE(LireSortie(QStringLiteral("feuilles_remunerations_0.txt")),
                 VersWindows1252(LireMessage(45) + QStringLiteral("\r\n")));
    }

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

    void numeros_bornes()
    {
        QTemporaryDir plein;
        for (int n = 0; n <= kDernierNumeroExportation; ++n) {
            QFile f(plein.filePath(QStringLiteral("salaries_%1.txt").arg(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(CheminExportationLibre(plein.path(), GenreExportation::Salaries), QString());
        QCOMPARE(CheminExportationLibre(plein.path(), GenreExportation::Bulletins),
                 plein.filePath(QStringLiteral("feuilles_remunerations_0.txt")));
    }

    void echec_signale()
    {
        // The documents root is a file: no folder can be made under it.
        const QString fichier = documents->filePath(QStringLiteral("pas-un-dossier"));
        Ecrire(fichier, "x");
        LesParametres().EmplacementExportations = fichier + QLatin1Char('/');
        essai.Boites().AttendreMessage();
        const ResultatExportation r = Exporter(GenreExportation::Salaries);
        QVERIFY(!r.Reussi);
        QVERIFY(essai.Boites().Affiches.last().texte.contains(QStringLiteral("pas-un-dossier")));
    }
};

QTEST_GUILESS_MAIN(TestExportation)
#include "test_exportation.moc"
