// The model files installed beside the program, read as a new dossier reads
// them, and a payslip made from each standard template and computed by the
// payslip computation: the nets are the ones worked out by hand from the
// 2026 figures.
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrModele.h"
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculMemoire.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTest>

namespace {

template <class Enr>
QVector<Enr> LireModele(const char* nom)
{
    QVector<Enr> enregistrements;
    QFile f(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(nom));
    if (!f.open(QIODevice::ReadOnly))
        return enregistrements;
    const QByteArray octets = f.readAll();
    if (octets.size() % Enr::Longueur != 0)
        return enregistrements;
    for (int i = 0; i < octets.size(); i += Enr::Longueur)
        enregistrements << Enr::Decoder(octets.constData() + i);
    return enregistrements;
}

QString Sans(const QString& texte)
{
    return texte.trimmed();
}

QStringList LignesDuModele(const EnrModele& m)
{
    QStringList codes;
    for (int i = 0; i < EnrModele::NombreLignes; ++i) {
        const QString code = Sans(m.Lignes.mid(8 * i, 8));
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

} // namespace

class TestModelesInstalles : public QObject {
    Q_OBJECT

    QVector<EnrCaisse> caisses_;
    QVector<EnrCotisation> cotisations_;
    QVector<EnrModele> modeles_;

    const EnrModele* Modele(const QString& code) const
    {
        for (const EnrModele& m : modeles_)
            if (Sans(m.Code) == code)
                return &m;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        caisses_ = LireModele<EnrCaisse>("Caisses.QXM");
        cotisations_ = LireModele<EnrCotisation>("Cotisations 2004-0-1.QXM");
        modeles_ = LireModele<EnrModele>("Modele_82.QXM");
        QVERIFY2(!caisses_.isEmpty() && !cotisations_.isEmpty() && !modeles_.isEmpty(),
                 "the model files are missing beside the program or are not whole records");
    }

    // What the completion and the employer settings rely on: unique codes,
    // fund numbers within the funds file, templates naming line types that
    // exist, the employer's standard fund, flags a reader can compare.
    void fichiersCoherents()
    {
        QSet<QString> codesCaisses;
        for (const EnrCaisse& c : caisses_) {
            QVERIFY2(!codesCaisses.contains(Sans(c.Code)), qPrintable(c.Code));
            codesCaisses.insert(Sans(c.Code));
        }
        QVERIFY(codesCaisses.contains(QStringLiteral("URSSAF")));
        QVERIFY(codesCaisses.contains(QStringLiteral("CAVIMAC")));

        QSet<QString> codes;
        for (const EnrCotisation& e : cotisations_) {
            const QString code = Sans(e.Code);
            QVERIFY2(!code.isEmpty() && !codes.contains(code), qPrintable(code));
            codes.insert(code);
            QVERIFY2(e.Caisse >= 0 && e.Caisse <= caisses_.size(), qPrintable(code));
            for (const QString& drapeau : {e.Regularisation, e.AbattementTP, e.CotisSalarialeSS, e.SupprimeeDesListes})
                QVERIFY2(drapeau == QLatin1String("O") || drapeau == QLatin1String("N"), qPrintable(code));
            QVERIFY2(e.OptionImpression == QLatin1String("T") || e.OptionImpression == QLatin1String("S"),
                     qPrintable(code));
            QCOMPARE(e.LigneForcee, QStringLiteral(" "));
        }
        for (const char* code : {"NONCADRE", "CULTE"}) {
            const EnrModele* m = Modele(QLatin1String(code));
            QVERIFY2(m, code);
            for (const QString& ligne : LignesDuModele(*m))
                QVERIFY2(codes.contains(ligne), qPrintable(ligne));
        }
    }

    // Hand computation from the 2026 rates, every amount rounded to the
    // cent half away from zero as each line is (PSS 4 005; SMIC 12.02 x
    // 151.67 h = 1 823.07; CSG-CRDS base 98.25 % of gross).
    //
    // NONCADRE at 1 SMIC, gross 1 823.07:
    //   employee: vieillesse plafonnée 6.90 % 125.79, déplafonnée 0.40 %
    //   7.29, AGIRC-ARRCO T1 3.15 % 57.43, CEG T1 0.86 % 15.68 (206.19);
    //   CSG base 1 791.166275: CSG déductible 6.80 % 121.80, non déductible
    //   2.40 % 42.99, CRDS 0.50 % 8.96: 379.94 in all.
    //   Net 1 823.07 - 379.94 = 1 443.13; taxable 1 823.07 - 206.19 - 121.80
    //   = 1 495.08 (the net plus the non-deductible CSG and the CRDS).
    //   employer: maladie 237.00, vieillesse 155.87 + 38.47, allocations
    //   familiales 95.71, AT 12.76, FNAL 1.82, CSA 5.47, dialogue social
    //   0.29, formation 10.03, chômage 72.92, AGS 4.56, AGIRC-ARRCO 86.05,
    //   CEG 23.52 (744.47), less the reduction 0.3981 x 1 823.07 = 725.76:
    //   18.71, what the legal reduction leaves (AT beyond its share,
    //   formation, dialogue social, AGS).
    //
    // NONCADRE at 2 SMIC, gross 3 646.14:
    //   employee: 251.58 + 14.58 + 114.85 + 31.36 = 412.37; CSG base
    //   3 582.33255: 243.60 + 85.98 + 17.91: 759.86 in all.
    //   Net 2 886.28; taxable 3 646.14 - 412.37 - 243.60 = 2 990.17.
    //   employer: 474.00 + 311.74 + 76.93 + 191.42 + 25.52 + 3.65 + 10.94
    //   + 0.58 + 20.05 + 145.85 + 9.12 + 172.10 + 47.04 = 1 488.94, less the
    //   reduction of the straight line, 0.19905 x (3 x 1 823.0734 / 3 646.14
    //   - 1) = 0.0995 x 3 646.14 = 362.79: 1 126.15. The 2026 law gives
    //   0.0534, 194.70: the reduction line is to be forced at this pay.
    //
    // NONCADRE at 6 000.00 (1.5 PSS, beyond 3 SMIC: no reduction):
    //   employee: 276.35 (6.90 % of 4 005) + 24.00 + 126.16 (3.15 % of 4 005)
    //   + 34.44 (0.86 %) + 172.37 (8.64 % of 1 995) + 21.55 (1.08 %) = 654.87;
    //   CSG base 5 895.00: 400.86 + 141.48 + 29.48: 1 226.69 in all.
    //   Net 4 773.31; taxable 6 000 - 654.87 - 400.86 = 4 944.27.
    //   employer: 780.00 + 342.43 + 126.60 + 315.00 + 42.00 + 4.01 + 18.00
    //   + 0.96 + 33.00 + 240.00 + 15.00 + 189.04 + 51.66 + 258.35 (12.95 % of
    //   1 995) + 32.32 (1.62 %) = 2 448.37.
    //
    // CULTE at 1 823.07: the CAVIMAC rates are still zero, so nothing is
    // deducted until the user types them.
    void bulletinDuModele_data()
    {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<double>("brut");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("imposable");
        QTest::addColumn<double>("salariales");
        QTest::addColumn<double>("patronales");
        QTest::newRow("non cadre, 1 SMIC") << "NONCADRE" << 1823.07 << 1443.13 << 1495.08 << -379.94 << -18.71;
        QTest::newRow("non cadre, 2 SMIC") << "NONCADRE" << 3646.14 << 2886.28 << 2990.17 << -759.86 << -1126.15;
        QTest::newRow("non cadre, 1.5 plafond") << "NONCADRE" << 6000.0 << 4773.31 << 4944.27 << -1226.69 << -2448.37;
        QTest::newRow("culte, 1 SMIC") << "CULTE" << 1823.07 << 1823.07 << 1823.07 << 0.0 << 0.0;
    }

    void bulletinDuModele()
    {
        QFETCH(QString, modele);
        QFETCH(double, brut);
        const EnrModele* m = Modele(modele);
        QVERIFY(m);

        DossierCalculMemoire dossier;
        dossier.Employeur.HoraireMensuel = 151.67;
        dossier.Employeur.SMICHoraire = 12.02;
        dossier.Employeur.PlafondSS = 4005;
        dossier.Employeur.PlafondSSJour = 220;
        dossier.Cotisations = cotisations_;
        dossier.Caisses = caisses_;

        BulletinEnCours b;
        EnteteBulletin& e = b.Entete;
        e.NumeroBulletin = 1;
        e.NumeroSalarie = 1;
        e.Annee = 2026;
        e.Mois = 1;
        e.HeuresTravailleesNormales = 151.67;
        e.SMICHoraire = 12.02;
        e.JoursTravailles = 21;
        e.TxAbattementCSG = 1.75;
        e.TxAbattementFraisProfessionnels = 0;
        e.BaseForfaitaire = 0;
        AjouterLignesTotaux(b);
        for (const QString& code : LignesDuModele(*m)) {
            EnrCotisation type;
            QVERIFY(dossier.LireCotisation(dossier.IndexCotisation(code), type));
            LigneBulletin l = LigneDepuisEnregistrement(type);
            l.Statut = StatutLigne::Normale;
            if (code == QLatin1String("SALBASE"))
                l.MontantSalarial = brut;
            b.Lignes << l;
        }
        CalculBulletin(b, dossier).CalculerBulletin();

        const SommesBulletin& s = b.Totaux.Sommes;
        QCOMPARE(Montant2(s.RemunerationSoumise), brut);
        QTEST(Montant2(s.CotisationsSalariales), "salariales");
        QTEST(Montant2(s.CotisationsPatronales), "patronales");
        QTEST(b.Remuneration, "net");
        QTEST(Montant2(s.Imposable), "imposable");
    }
};

QTEST_GUILESS_MAIN(TestModelesInstalles)
#include "test_modeles_installes.moc"
