// The model files installed beside the program, read as a new dossier reads
// them, and a payslip made from each standard template and computed by the
// payslip computation: the nets are the ones worked out by hand from the
// 2026 figures; the help's tables of the reduction show what the standard
// lines give, and its CAVIMAC section names their flat base.
#include "ReductionLegaleEssai.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrModele.h"
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculMemoire.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>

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

// An installed help page as text.
QString PageDeLAide(const QString& page)
{
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/aide/") + page);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The cells of each row of a table of an installed help page, as plain
// text: the first table without an id, or the one of id `id`.
QVector<QStringList> TableauDeLAide(const QString& page, const QString& id = QString())
{
    QVector<QStringList> lignes;
    const QString html = PageDeLAide(page);
    const int debut = html.indexOf(id.isEmpty() ? QStringLiteral("<table>") : QStringLiteral("<table id=\"%1\">").arg(id));
    const int fin = html.indexOf(QLatin1String("</table>"), debut);
    if (debut < 0 || fin < 0)
        return lignes;
    static const QRegularExpression ligne(QStringLiteral("<tr>(.*?)</tr>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellule(QStringLiteral("<t[hd]>(.*?)</t[hd]>"));
    for (auto l = ligne.globalMatch(html.mid(debut, fin - debut)); l.hasNext();) {
        QStringList cellules;
        for (auto c = cellule.globalMatch(l.next().captured(1)); c.hasNext();)
            cellules << c.next().captured(1);
        lignes << cellules;
    }
    return lignes;
}

// "0,1998", "+143 €", "−1 €", "1 500,00 €" as numbers.
double NombreAffiche(QString texte)
{
    texte.remove(QStringLiteral("&nbsp;"));
    texte.erase(std::remove_if(texte.begin(), texte.end(), [](QChar c) { return c.isSpace(); }), texte.end());
    texte.remove(QStringLiteral("€")).replace(QChar(0x2212), QLatin1Char('-')).replace(QLatin1Char(','), QLatin1Char('.'));
    return texte.toDouble();
}

// An amount as the help writes it: "1 867,02 €".
QString MontantDeLAide(double montant)
{
    QString texte = QLocale(QLocale::French).toString(montant, 'f', 2);
    for (QChar& c : texte)
        if (c.isSpace())
            c = QLatin1Char(' ');
    return texte + QStringLiteral(" €");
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

    // A January 2026 full-time payslip of template `modele`, as a new
    // dossier with the installed files and the 2026 legal values makes it.
    bool Preparer(const QString& modele, DossierCalculMemoire& dossier, BulletinEnCours& b) const
    {
        const EnrModele* m = Modele(modele);
        if (!m)
            return false;
        dossier.Employeur.HoraireMensuel = 151.67;
        dossier.Employeur.SMICHoraire = 12.02;
        dossier.Employeur.PlafondSS = 4005;
        dossier.Employeur.PlafondSSJour = 220;
        dossier.Cotisations = cotisations_;
        dossier.Caisses = caisses_;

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
        for (const QString& code : LignesDuModele(*m))
            if (!Ajouter(dossier, b, code))
                return false;
        return true;
    }

    // A row of line type `code`, as "Ajouter une ligne" puts it.
    static bool Ajouter(const DossierCalculMemoire& dossier, BulletinEnCours& b, const QString& code)
    {
        EnrCotisation type;
        if (!dossier.LireCotisation(dossier.IndexCotisation(code), type))
            return false;
        LigneBulletin l = LigneDepuisEnregistrement(type);
        l.Statut = StatutLigne::Normale;
        b.Lignes << l;
        return true;
    }

    static LigneBulletin& Ligne(BulletinEnCours& b, const char* code)
    {
        for (LigneBulletin& l : b.Lignes)
            if (l.Code.trimmed() == QLatin1String(code))
                return l;
        static LigneBulletin absente;
        absente = LigneBulletin();
        [&] { QFAIL(code); }();
        return absente;
    }

    static void Saisir(BulletinEnCours& b, const QString& code, double montant)
    {
        Ligne(b, code.toLatin1().constData()).MontantSalarial = montant;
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

    // Two line types that share one floor and one ceiling (in SMIC) and
    // whose maxima add up to the legal maximum coefficient.
    void reductionPartagee()
    {
        const EnrCotisation* urssaf = nullptr;
        const EnrCotisation* retraite = nullptr;
        for (const EnrCotisation& e : cotisations_) {
            if (Sans(e.Code) == QLatin1String("RGDU"))
                urssaf = &e;
            if (Sans(e.Code) == QLatin1String("RGDURC"))
                retraite = &e;
        }
        QVERIFY(urssaf && retraite);
        QCOMPARE(Sans(caisses_.value(urssaf->Caisse - 1).Code), QStringLiteral("URSSAF"));
        QCOMPARE(Sans(caisses_.value(retraite->Caisse - 1).Code), QStringLiteral("AGIRC"));
        for (const EnrCotisation* e : {urssaf, retraite}) {
            QCOMPARE(e->TypeCalcul, qint16(23));
            QCOMPARE(e->Plancher, 1.0);
            QCOMPARE(e->Plafond, 3.0);
            QCOMPARE(e->Regularisation, QStringLiteral("O"));
        }
        QCOMPARE(urssaf->MontantMaxi, 0.3380);
        QCOMPARE(retraite->MontantMaxi, 0.0601);
    }

    // The 2026 reference payslips, worked out by hand from the 2026 rates,
    // every amount rounded to the cent half away from zero as each line is
    // (PSS 4 005; header SMIC 12.02, the reduction's reference all year:
    // floor 1 x 151.67 x 12.02 = 1 823.07, ceiling 3 x that; CSG-CRDS base
    // 98.25 % of gross).
    //
    // At 1 SMIC, gross 1 823.03 (35 h x 52 / 12 x 12.02):
    //   employee: vieillesse plafonnée 6.90 % 125.79, déplafonnée 0.40 %
    //   7.29, AGIRC-ARRCO T1 3.15 % 57.43, CEG T1 0.86 % 15.68 (206.19);
    //   CSG base 1 791.126975: CSG déductible 6.80 % 121.80, non déductible
    //   2.40 % 42.99, CRDS 0.50 % 8.96: 379.94 in all.
    //   Net 1 443.09; taxable 1 823.03 - 206.19 - 121.80 = 1 495.04.
    //   employer: maladie 236.99, vieillesse 155.87 + 38.47, allocations
    //   familiales 95.71, AT 12.76, FNAL 1.82, CSA 5.47, dialogue social
    //   0.29, formation 10.03, chômage 72.92, AGS 4.56, AGIRC-ARRCO 86.05,
    //   CEG 23.52 (744.46), less the reduction, coefficient 0.19905 x
    //   (3 x 1 823.0734 / 1 823.03 - 1) = 0.3981 on one line (725.75),
    //   0.3380 (616.18) to URSSAF and 0.0601 (109.56) to AGIRC-ARRCO on two,
    //   each rounded apart: 18.72.
    //
    // At 1.3 SMIC, 2 369.94: employee 268.04 (163.53 + 9.48 + 74.65 +
    // 20.38) and CSG-CRDS 225.86 (158.34 + 55.88 + 11.64): net 1 876.04,
    // taxable 2 369.94 - 268.04 - 158.34 = 1 943.56; employer 967.78 less
    // 0.2210 (523.76) and 0.0393 (93.14): 350.88 (one line: 0.2603, 616.90).
    //
    // At 2 SMIC, 3 646.06: employee 412.37, CSG-CRDS 347.47 (243.59 deductible):
    // net 2 886.22, taxable 2 990.10; employer 1 488.90 less 0.0845
    // (308.09) and 0.0150 (54.69): 1 126.12 (one line: 0.0995, 362.78). The
    // 2026 law gives 0.0534: the reduction is to be forced at this pay.
    //
    // At 1 PSS, 4 005.00: employee 452.97, CSG-CRDS 381.68 (267.57
    // deductible): net 3 170.35, taxable 3 284.46; employer 1 635.50 less
    // 0.0618 (247.51) and 0.0110 (44.06): 1 343.93 (one line: 0.0728,
    // 291.56). No CET at exactly the ceiling.
    //
    // At 1.5 PSS, 6 007.50, with the CET added by hand (beyond 3 SMIC: no
    // reduction): employee 276.35 + 24.03 + 126.16 + 34.44 on T1, 173.02 +
    // 21.63 on T2 (2 002.50) and CET 8.41: 664.04; CSG base 5 902.36875:
    // 401.36 + 141.66 + 29.51: 1 236.57 in all. Net 4 770.93; taxable
    // 6 007.50 - 664.04 - 401.36 = 4 942.10. Employer 2 464.04 (CET 12.62).
    //
    // CULTE at 1 823.07: the CAVIMAC rates are still zero, so nothing is
    // deducted until the user types them.
    void bulletinDuModele_data()
    {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<double>("brut");
        QTest::addColumn<bool>("cet");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("imposable");
        QTest::addColumn<double>("salariales");
        QTest::addColumn<double>("patronales");
        QTest::addColumn<double>("reductionUneLigne");
        QTest::newRow("non cadre, 1 SMIC")
            << "NONCADRE" << 1823.03 << false << 1443.09 << 1495.04 << -379.94 << -18.72 << 725.75;
        QTest::newRow("non cadre, 1,3 SMIC")
            << "NONCADRE" << 2369.94 << false << 1876.04 << 1943.56 << -493.90 << -350.88 << 616.90;
        QTest::newRow("non cadre, 2 SMIC")
            << "NONCADRE" << 3646.06 << false << 2886.22 << 2990.10 << -759.84 << -1126.12 << 362.78;
        QTest::newRow("non cadre, 1 plafond")
            << "NONCADRE" << 4005.0 << false << 3170.35 << 3284.46 << -834.65 << -1343.93 << 291.56;
        QTest::newRow("non cadre, 1,5 plafond, CET")
            << "NONCADRE" << 6007.5 << true << 4770.93 << 4942.10 << -1236.57 << -2464.04 << 0.0;
        QTest::newRow("culte, 1 SMIC") << "CULTE" << 1823.07 << false << 1823.07 << 1823.07 << 0.0 << 0.0 << 0.0;
    }

    void bulletinDuModele()
    {
        QFETCH(QString, modele);
        QFETCH(double, brut);
        QFETCH(bool, cet);
        QFETCH(double, reductionUneLigne);
        DossierCalculMemoire dossier;
        BulletinEnCours b;
        QVERIFY(Preparer(modele, dossier, b));
        Saisir(b, QStringLiteral("SALBASE"), brut);
        if (cet)
            QVERIFY(Ajouter(dossier, b, QStringLiteral("CET")));
        CalculBulletin(b, dossier).CalculerBulletin();

        const SommesBulletin& s = b.Totaux.Sommes;
        QCOMPARE(Montant2(s.RemunerationSoumise), brut);
        QTEST(Montant2(s.CotisationsSalariales), "salariales");
        QTEST(Montant2(s.CotisationsPatronales), "patronales");
        QTEST(b.Remuneration, "net");
        QTEST(Montant2(s.Imposable), "imposable");

        // The reduction shared between its two funds comes to what one line
        // of the whole coefficient gives, each part rounded apart.
        if (modele == QLatin1String("NONCADRE")) {
            const double parts = Ligne(b, "RGDU").MontantPatronal + Ligne(b, "RGDURC").MontantPatronal;
            QVERIFY2(std::fabs(parts - reductionUneLigne) < 0.0101,
                     qPrintable(QStringLiteral("%1 against %2").arg(parts).arg(reductionUneLigne)));
        }
    }

    // The help's table of the 2026 reduction, column by column (a constant
    // monthly pay of k x 1 823.03): the law's coefficient on the year, that
    // of the standard lines RGDU and RGDURC as the program computes them,
    // each rounded apart, and the monthly gap of their amounts, to the euro.
    void tableauReductionDeLAide()
    {
        const QVector<QStringList> tableau = TableauDeLAide(QStringLiteral("limites.html"));
        QCOMPARE(tableau.size(), 4);
        int colonnes = 0;
        for (int i = 1; i < tableau.at(0).size(); ++i) {
            bool nombre = false;
            const double k = QString(tableau.at(0).at(i)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&nombre);
            if (!nombre)
                continue;   // "3 et plus"
            DossierCalculMemoire dossier;
            BulletinEnCours b;
            QVERIFY(Preparer(QStringLiteral("NONCADRE"), dossier, b));
            const double brut = Montant2(k * 1823.03);
            Saisir(b, QStringLiteral("SALBASE"), brut);
            CalculBulletin(b, dossier).CalculerBulletin();
            const double urssaf = Ligne(b, "RGDU").MontantPatronal;
            const double retraite = Ligne(b, "RGDURC").MontantPatronal;
            const double lignes = std::round(urssaf / brut * 10000) / 10000 + std::round(retraite / brut * 10000) / 10000;
            const double legal = Essai::CoefficientLegal2026(12 * brut, 1820 * 12.02);
            const double ecart = std::round(urssaf + retraite - Montant2(legal * brut));
            const QString colonne = tableau.at(0).at(i);
            QVERIFY2(std::fabs(NombreAffiche(tableau.at(1).at(i)) - legal) < 1e-9, qPrintable(colonne));
            QVERIFY2(std::fabs(NombreAffiche(tableau.at(2).at(i)) - lignes) < 1e-9,
                     qPrintable(QStringLiteral("%1: %2 shown, %3 computed").arg(colonne, tableau.at(2).at(i)).arg(lignes)));
            QVERIFY2(NombreAffiche(tableau.at(3).at(i)) == ecart, qPrintable(colonne));
            ++colonnes;
        }
        QCOMPARE(colonnes, 9);
    }

    // The help's table of the ends of the standard reduction lines, one
    // January pay a row: below 1 SMIC, where the law gives the maximum
    // coefficient and the lines nothing, within half a euro below it,
    // where each line keeps its maximum, and at 1 SMIC, where each line
    // rounds its own amount. The law's reduction and that of the lines as
    // the program computes them, to the cent.
    void reductionAuxBornesDeLAide()
    {
        const QVector<QStringList> tableau = TableauDeLAide(QStringLiteral("limites.html"), QStringLiteral("un-smic"));
        QVERIFY(tableau.size() >= 3);
        bool sousLeSmic = false;
        for (int i = 1; i < tableau.size(); ++i) {
            const QStringList& ligne = tableau.at(i);
            QCOMPARE(ligne.size(), 4);
            const double brut = NombreAffiche(ligne.at(1));
            QVERIFY2(brut > 0, qPrintable(ligne.at(1)));
            DossierCalculMemoire dossier;
            BulletinEnCours b;
            QVERIFY(Preparer(QStringLiteral("NONCADRE"), dossier, b));
            Saisir(b, QStringLiteral("SALBASE"), brut);
            CalculBulletin(b, dossier).CalculerBulletin();
            const double lignes = Montant2(Ligne(b, "RGDU").MontantPatronal + Ligne(b, "RGDURC").MontantPatronal);
            const double legal = Montant2(Essai::CoefficientLegal2026(12 * brut, 1820 * 12.02) * brut);
            QVERIFY2(NombreAffiche(ligne.at(2)) == legal,
                     qPrintable(QStringLiteral("%1: %2 shown, the law gives %3").arg(ligne.at(0), ligne.at(2)).arg(legal)));
            QVERIFY2(NombreAffiche(ligne.at(3)) == lignes,
                     qPrintable(QStringLiteral("%1: %2 shown, the lines give %3").arg(ligne.at(0), ligne.at(3)).arg(lignes)));
            sousLeSmic = sousLeSmic || 12 * brut < 1820 * 12.02;
        }
        QVERIFY(sousLeSmic);
    }

    // The CAVIMAC's flat bases are the monthly SMIC as it is published for
    // 35 h a week, hourly SMIC x 35 x 52 / 12 to the cent (151.67 h would
    // give 4 cents more): the figure the sample dossier takes from June
    // 2026, and the one the help names.
    void basesForfaitairesCavimac()
    {
        const double smicMensuel = Montant2(12.31 * 35 * 52 / 12);
        int vues = 0;
        for (const EnrCotisation& e : cotisations_)
            if (Sans(e.Code) == QLatin1String("CAVMAL") || Sans(e.Code) == QLatin1String("CAVVIEIL")) {
                QVERIFY2(e.MontantBase == smicMensuel, qPrintable(QStringLiteral("%1: %2").arg(e.Code).arg(e.MontantBase)));
                ++vues;
            }
        QCOMPARE(vues, 2);

        QString aide = PageDeLAide(QStringLiteral("limites.html"));
        aide.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QChar(0x00A0), QLatin1Char(' '));
        const int debut = aide.indexOf(QLatin1String("id=\"cavimac\""));
        QVERIFY(debut >= 0);
        const QString section = aide.mid(debut, aide.indexOf(QLatin1String("<h2"), debut) - debut);
        QVERIFY2(section.contains(MontantDeLAide(smicMensuel)), qPrintable(MontantDeLAide(smicMensuel)));
    }

    // Tax-exempt overtime at 1 SMIC in January: 17.33 h at 15.03 EUR. Its
    // CSG-CRDS is wholly non-deductible, so the taxable net is that of the
    // same payslip without overtime (the overtime's retirement
    // contributions and their reduction each round on their own: a cent at
    // most), and the CSG-CRDS of the whole payslip is 9.7 % of 98.25 % of
    // the pay, within the cent of each of its five lines' rounding.
    void heuresSupplementaires()
    {
        DossierCalculMemoire dossier;
        BulletinEnCours sans, avec;
        QVERIFY(Preparer(QStringLiteral("NONCADRE"), dossier, sans));
        QVERIFY(Preparer(QStringLiteral("NONCADRE"), dossier, avec));
        Saisir(sans, QStringLiteral("SALBASE"), 1823.03);
        Saisir(avec, QStringLiteral("SALBASE"), 1823.03);
        LigneBulletin& heures = Ligne(avec, "HSUP25");
        heures.MontantBase = 17.33;
        heures.TauxSalarial = 15.03;
        CalculBulletin(sans, dossier).CalculerBulletin();
        CalculBulletin(avec, dossier).CalculerBulletin();

        QCOMPARE(Ligne(avec, "HSUP25").MontantSalarial, 260.47);
        QCOMPARE(Montant2(avec.Totaux.Sommes.RemunerationSoumise), 2083.50);
        QCOMPARE(Montant2(sans.Totaux.Sommes.Imposable), 1495.04);
        QVERIFY2(std::fabs(avec.Totaux.Sommes.Imposable - sans.Totaux.Sommes.Imposable) < 0.0101,
                 qPrintable(QString::number(avec.Totaux.Sommes.Imposable, 'f', 2)));
        QCOMPARE(Ligne(avec, "CSGDED").MontantSalarial, Ligne(sans, "CSGDED").MontantSalarial);

        double csgCrds = 0;
        for (const char* code : {"CSGDED", "CSGNDED", "CRDS", "CSGHS", "CRDSHS"})
            csgCrds += Ligne(avec, code).MontantSalarial;
        const double attendu = -0.097 * 0.9825 * 2083.50;
        QVERIFY2(std::fabs(csgCrds - attendu) < 0.0101,
                 qPrintable(QStringLiteral("%1 against %2").arg(csgCrds).arg(attendu)));
        QCOMPARE(Ligne(avec, "CSGHS").MontantSalarial, -23.54);
        QCOMPARE(Ligne(avec, "CRDSHS").MontantSalarial, -1.28);
        QCOMPARE(Ligne(sans, "CSGHS").MontantSalarial, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestModelesInstalles)
#include "test_modeles_installes.moc"
