// The sample dossier built beside the program: an archive the restore
// accepts, unpacked on the very first run, a dossier that opens with its
// employees and its year of payslips, the general reduction forced to the
// law's amounts, and stored payslips that reconcile with and recompute to
// their stored lines.
#include "EssaiDossiers.h"
#include "ReductionLegaleEssai.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculFichiers.h"
#include "noyau/payslips/TotauxBulletin.h"
#include "noyau/payslips/VieBulletin.h"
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

// One month of an employee's reduction lines, and what the law reads.
struct MoisReduction {
    const LigneBulletin* urssaf = nullptr;
    const LigneBulletin* retraite = nullptr;
    double brut = 0;
    double smic = 0;   // the SMIC of the payslip's hours
};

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
    // Claire Durand's pay follows the SMIC of June (151.67 x 12.31).
    void smicDeJanvier()
    {
        premierLancement();
        QCOMPARE(LeDossier().DossierCourant.SMICHoraire, 12.02);
        for (int n = 1; n <= 36; ++n) {
            EnrBulletin stocke;
            const BulletinEnCours b = Relu(n, stocke);
            QCOMPARE(stocke.SMICHoraire, 12.02);
            if (stocke.CodeSalarie.trimmed() != QLatin1String("DURANDC"))
                continue;
            for (const LigneBulletin& l : b.Lignes)
                if (l.Code == QLatin1String("SALBASE"))
                    QCOMPARE(l.MontantSalarial, b.Entete.Mois >= 6 ? 1867.06 : 1823.07);
        }
    }

    // The two reduction lines are forced on every payslip to the law's
    // amounts, as the help has the clerk do. Claire Durand's year,
    // 5 x 1 823.07 + 7 x 1 867.06 = 22 184.77 against the SMIC of
    // 12 x 151.67 h x 12.02 = 21 876.88, has the coefficient 0.02 + 0.3781
    // x (1/2 x (65 630.64 / 22 184.77 - 1))^1.75 = 0.3844: 8 527.83; her
    // January, at 1 SMIC, 0.3981 x 1 823.07 = 725.76, and her December
    // what the year lacks. Julien Moreau's months at 2 450 take 0.1820 x
    // 2 450 = 445.90; his December bonus brings the year, 11 x 2 450 +
    // 2 750 = 29 700, to 0.1769: 5 253.93, hence 349.03 in December.
    // Each month the AGIRC-ARRCO line takes 0.0601 / 0.3981 of the month
    // and the URSSAF line the rest; the months add up to the year to date.
    void reductionLegale_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("annee");
        QTest::addColumn<double>("janvier");
        QTest::addColumn<double>("decembre");
        QTest::newRow("au SMIC, puis au SMIC de juin") << "DURANDC" << 8527.83 << 725.76 << 699.42;
        QTest::newRow("2 450, prime en décembre") << "MOREAUJ" << 5253.93 << 445.90 << 349.03;
    }
    void reductionLegale()
    {
        QFETCH(QString, code);
        QFETCH(double, annee);
        QFETCH(double, janvier);
        QFETCH(double, decembre);
        premierLancement();
        QVector<BulletinEnCours> bulletins;
        QVector<MoisReduction> mois;
        for (int n = 1; n <= 36; ++n) {
            EnrBulletin stocke;
            BulletinEnCours b = Relu(n, stocke);
            if (stocke.CodeSalarie.trimmed() == code)
                bulletins << b;
        }
        QCOMPARE(bulletins.size(), 12);
        for (const BulletinEnCours& b : bulletins) {
            MoisReduction m;
            for (const LigneBulletin& l : b.Lignes) {
                if (l.Code == QLatin1String("RGDU"))
                    m.urssaf = &l;
                if (l.Code == QLatin1String("RGDURC"))
                    m.retraite = &l;
            }
            QVERIFY(m.urssaf && m.retraite);
            m.brut = b.Totaux.Sommes.RemunerationSoumise;
            m.smic = b.Entete.HeuresTravailleesNormales.value_or(0) * b.Entete.SMICHoraire.value_or(0);
            mois << m;
        }
        double brut = 0, smic = 0, pris = 0;
        for (int i = 0; i < 12; ++i) {
            const MoisReduction& m = mois.at(i);
            QCOMPARE(m.urssaf->Statut, StatutLigne::Forcee);
            QCOMPARE(m.retraite->Statut, StatutLigne::Forcee);
            // Forced as the dialog forces: the month's pay as base, the rate it gives.
            QCOMPARE(m.urssaf->MontantBase, m.brut);
            QCOMPARE(m.urssaf->TauxPatronal, Taux3(-m.urssaf->MontantPatronal * 100 / m.brut));
            const double montant = Montant2(m.urssaf->MontantPatronal + m.retraite->MontantPatronal);
            QCOMPARE(m.retraite->MontantPatronal, Montant2(montant * 0.0601 / 0.3981));
            brut += m.brut;
            smic += m.smic;
            pris = Montant2(pris + montant);
            QCOMPARE(pris, Montant2(CoefficientLegal2026(brut, smic) * brut));
            if (i == 0)
                QCOMPARE(montant, janvier);
            if (i == 11)
                QCOMPARE(montant, decembre);
        }
        QCOMPARE(pris, annee);
    }

    // The minister of religion's CAVIMAC lines take the SMIC of each month
    // as their flat base: that of January until May, that of June after.
    void baseCavimac()
    {
        premierLancement();
        int vus = 0;
        for (int n = 1; n <= 36; ++n) {
            EnrBulletin stocke;
            const BulletinEnCours b = Relu(n, stocke);
            if (stocke.CodeSalarie.trimmed() != QLatin1String("LEROYM"))
                continue;
            for (const LigneBulletin& l : b.Lignes) {
                if (l.Code == QLatin1String("CAVMAL") || l.Code == QLatin1String("CAVVIEIL")) {
                    QCOMPARE(l.MontantBase, b.Entete.Mois >= 6 ? 1867.02 : 1823.03);
                    ++vus;
                }
                QVERIFY(!l.Code.startsWith(QLatin1String("RGDU")));
            }
        }
        QCOMPARE(vus, 24);
    }

    // Every stored payslip, opened as the payslip window opens it and
    // computed again, gives back what it stores: the forced lines keep
    // their amounts, the others find theirs again.
    void recalculIdentique()
    {
        premierLancement();
        const DossierCalculFichiers dossier;
        for (int n = 1; n <= 36; ++n) {
            EnrBulletin stocke;
            BulletinEnCours charge;
            QVERIFY(ChargerBulletin(dossier, n, stocke, charge));
            BulletinEnCours recalcule = charge;
            CalculBulletin(recalcule, dossier).CalculerBulletin();
            QCOMPARE(recalcule.Lignes.size(), charge.Lignes.size());
            for (int i = 0; i < charge.Lignes.size(); ++i)
                QVERIFY2(recalcule.Lignes.at(i).MemesValeurs(charge.Lignes.at(i)),
                         qPrintable(QStringLiteral("payslip %1, %2").arg(n).arg(TexteLigne(recalcule.Lignes.at(i)))));
            QVERIFY(recalcule.Totaux.Sommes == charge.Totaux.Sommes);
        }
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
