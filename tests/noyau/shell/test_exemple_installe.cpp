// The sample dossier built beside the program: an archive the restore
// accepts, unpacked on the very first run, a dossier that opens with its
// employees and its year of payslips, and stored nets that reconcile with
// the stored lines.
#include "EssaiDossiers.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculFichiers.h"
#include "noyau/payslips/TotauxBulletin.h"
#include "noyau/platform/Archive.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/VerrouDossier.h"

using namespace Essai;

namespace {

QString ArchiveInstallee()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/MIRTO-PC.EXE.zip");
}

// Payslip `numero` as stored, its rows read back from the lines file and
// summed again by the totals computation.
BulletinEnCours Relu(int numero, EnrBulletin& stocke)
{
    BulletinEnCours b;
    const DossierCalculFichiers dossier;
    [&] { QVERIFY(dossier.LireBulletin(numero, stocke)); }();
    b.Entete = EnteteDepuisBulletin(stocke, numero);
    AjouterLignesTotaux(b);
    dossier.ParcourirLignesCotisations(stocke.PremiereLigne, stocke.DerniereLigne,
                                       [&b](const EnrCotisation& l) { b.Lignes << LigneDepuisEnregistrement(l); });
    CalculerTotaux(b);
    return b;
}

} // namespace

class TestExempleInstalle : public QObject {
    Q_OBJECT
    DonneesDEssai essai;

private slots:
    void init() { essai.Preparer(); }
    void cleanup()
    {
        FermerFichiersDossier();
        VerrouDossierOuvert().Liberer();
        essai.Liberer();
    }

    // The layout a restore expects: every entry a file of "MIRTO-PC.EXE/",
    // the employer file among them, no lock file.
    void archiveConforme()
    {
        QCOMPARE(LireMessage(TextesListe::SuffixeExemple), QStringLiteral("EXE"));
        QList<Archive::Entree> entrees;
        bool refusee = true;
        QString erreur;
        QVERIFY2(Archive::Lister(ArchiveInstallee(), &entrees, &refusee, &erreur), qPrintable(erreur));
        QStringList noms;
        for (const Archive::Entree& e : entrees) {
            QVERIFY(!e.dossier);
            QVERIFY2(e.nom.startsWith(QStringLiteral("MIRTO-PC.EXE/")), qPrintable(e.nom));
            noms << e.nom.mid(13);
        }
        noms.sort();
        QCOMPARE(noms, (QStringList{"Associat.EXE", "Bulletins 2003-0-3.EXE", "Caisses.EXE", "Cotisations 2004-0-1.EXE",
                                    "LigneCotisations 2004-0-1.EXE", "Modele_82.EXE", "Personne.EXE"}));
    }

    // The very first run unpacks it through the restore; the dossier, never
    // opened before (no time in the list), opens without telling of an
    // earlier user, with three employees and twelve payslips each.
    void premierLancement()
    {
        QVERIFY(QFile::copy(ArchiveInstallee(), essai.Programme() + QStringLiteral("/MIRTO-PC.EXE.zip")));
        const QString donnees = LesParametres().CheminDonnees;
        QVERIFY(PremierLancement(donnees, static_cast<int>(ListerDossiers(donnees, kMaintenant).size())));
        QVERIFY(DeballerDossierExemple(QStringLiteral("EXE")));
        const QList<DossierListe> dossiers = ListerDossiers(donnees, kMaintenant);
        QCOMPARE(dossiers.size(), 1);
        QCOMPARE(dossiers.first().Suffixe, QStringLiteral("EXE"));
        QCOMPARE(dossiers.first().Nom, QStringLiteral("Association Les Jardins du Faubourg"));
        QCOMPARE(dossiers.first().Acces, QString());
        // Unpacked like a restore: the folder and its files are the user's only.
        const auto prive = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QCOMPARE(QFile::permissions(dossiers.first().Dossier), prive | QFile::ExeOwner | QFile::ExeUser);
        const QDir dossier(dossiers.first().Dossier);
        for (const QString& f : dossier.entryList(QDir::Files))
            QCOMPARE(QFile::permissions(dossier.filePath(f)), prive);

        DesignerDossier(QStringLiteral("EXE"));
        QCOMPARE(OuvrirDossier(true), ResultatOuverture::Ouvert);
        QCOMPARE(essai.Boites().Affiches.size(), 0);
        QCOMPARE(LeDossier().NbSalaries, 3);
        QCOMPARE(LeDossier().NbBulletins, 36);
        // Each employee's payslips follow one another from January to December.
        QVector<int> parSalarie(4);
        for (int n = 1; n <= 36; ++n) {
            EnrBulletin b;
            QVERIFY(LireEnr(kFichierBulletins, n, &b));
            QVERIFY(b.NumeroSalarie >= 1 && b.NumeroSalarie <= 3);
            ++parSalarie[b.NumeroSalarie];
            QCOMPARE(b.Periode, QStringLiteral("2026%1").arg(parSalarie[b.NumeroSalarie], 2, 10, QLatin1Char('0')));
        }
        QCOMPARE(parSalarie, (QVector<int>{0, 12, 12, 12}));
    }

    // The general reduction of 2026 compares the pay with the SMIC of
    // January all year: every payslip carries 12.02 in its header, though
    // Claire Durand's pay follows the SMIC of June (151.67 x 12.31). Over
    // her year, 5 x 1 823.07 + 7 x 1 867.06 = 22 184.77 against a floor of
    // 12 x 151.67 x 12.02 = 21 876.88 and a ceiling of three times that,
    // the reduction is shared between URSSAF, 0.169 x (65 630.64 / 22 184.77
    // - 1) = 0.3310, 7 343.16, and the complementary pension, 0.03005 x the
    // same = 0.0588, 1 304.46.
    void smicDeJanvier()
    {
        premierLancement();
        QCOMPARE(LeDossier().DossierCourant.SMICHoraire, 12.02);
        double urssaf = 0, retraite = 0;
        for (int n = 1; n <= 36; ++n) {
            EnrBulletin stocke;
            const BulletinEnCours b = Relu(n, stocke);
            QCOMPARE(stocke.SMICHoraire, 12.02);
            if (stocke.CodeSalarie.trimmed() != QLatin1String("DURANDC"))
                continue;
            for (const LigneBulletin& l : b.Lignes) {
                if (l.Code == QLatin1String("SALBASE"))
                    QCOMPARE(l.MontantSalarial, b.Entete.Mois >= 6 ? 1867.06 : 1823.07);
                if (l.Code == QLatin1String("RGDU"))
                    urssaf += l.MontantPatronal;
                if (l.Code == QLatin1String("RGDURC"))
                    retraite += l.MontantPatronal;
            }
        }
        QCOMPARE(Montant2(urssaf), 7343.16);
        QCOMPARE(Montant2(retraite), 1304.46);
    }

    // An archive beside the program that a restore would refuse (no employer
    // file) unpacks nothing.
    void archiveRefusee()
    {
        QTemporaryDir sources;
        const QString personnes = sources.filePath(QStringLiteral("Personne.EXE"));
        Ecrire(personnes, QByteArray(343, ' '));
        QString erreur;
        QVERIFY(Archive::Creer(essai.Programme() + QStringLiteral("/MIRTO-PC.EXE.zip"),
                               {{personnes, QStringLiteral("MIRTO-PC.EXE/Personne.EXE")}}, [](int) {}, &erreur));
        QVERIFY(!DeballerDossierExemple(QStringLiteral("EXE")));
        QVERIFY(QDir(LesParametres().CheminDonnees).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }

    // The stored totals are the sums of the stored rows, and the net they
    // give is the hand-worked one where it is known: Claire Durand in
    // January at the SMIC (151.67 x 12.02 = 1 823.07, less 206.19 of
    // retirement contributions and 173.75 of CSG-CRDS), the minister's pay
    // with the fund's rates still zero.
    void netsConcilies_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("net");   // < 0: not worked out by hand
        QTest::newRow("janvier, SMIC") << 1 << "DURANDC" << 1443.13;
        QTest::newRow("culte") << 3 << "LEROYM" << 1500.0;
        QTest::newRow("juin, nouveau SMIC") << 16 << "DURANDC" << -1.0;
        QTest::newRow("décembre, SMIC") << 34 << "DURANDC" << -1.0;
        QTest::newRow("décembre, prime") << 35 << "MOREAUJ" << -1.0;
        QTest::newRow("décembre, culte") << 36 << "LEROYM" << 1500.0;
    }
    void netsConcilies()
    {
        QFETCH(int, numero);
        QFETCH(QString, code);
        QFETCH(double, net);
        premierLancement();
        EnrBulletin stocke;
        const BulletinEnCours relu = Relu(numero, stocke);
        QCOMPARE(stocke.CodeSalarie.trimmed(), code);
        const auto& t = stocke.Totaux;
        QCOMPARE(relu.Totaux.Sommes.RemunerationSoumise, t[ElementsTotaux::RemunerationSoumise]);
        QCOMPARE(relu.Totaux.Sommes.CotisationsSalariales, t[ElementsTotaux::CotisationsSalariales]);
        QCOMPARE(relu.Totaux.Sommes.CotisationsPatronales, t[ElementsTotaux::CotisationsPatronales]);
        QCOMPARE(relu.Totaux.Sommes.NonSoumis, t[ElementsTotaux::NonSoumis]);
        QCOMPARE(relu.Totaux.Sommes.Imposable, t[ElementsTotaux::Imposable]);
        const double netStocke =
            t[ElementsTotaux::RemunerationSoumise] + t[ElementsTotaux::CotisationsSalariales] + t[ElementsTotaux::NonSoumis];
        QCOMPARE(relu.Remuneration, Montant2(netStocke));
        if (net >= 0)
            QCOMPARE(relu.Remuneration, net);
    }
};

QTEST_GUILESS_MAIN(TestExempleInstalle)
#include "test_exemple_installe.moc"
