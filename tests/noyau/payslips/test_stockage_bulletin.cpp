// Storing a validated payslip: where its lines go (byte by byte), the yearly
// cumulated taxable pay (as the repair and the printed payslip count it too),
// which payslip must be validated again after it, and a machine stopped at
// every write of the storage.
#include "LocaleEssai.h"
#include "OutilsListeAffichage.h"
#include "OutilsStockage.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/Cumuls.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculMemoire.h"
#include "noyau/payslips/ImpressionBulletin.h"
#include "noyau/payslips/StockageBulletin.h"
#include "noyau/payslips/ValidationBulletin.h"
#include "noyau/platform/Nombres.h"

#include <QDir>

using namespace Essai;

namespace {

QStringList Codes(const QString& prefixe, int nombre)
{
    QStringList r;
    for (int i = 1; i <= nombre; ++i)
        r << QStringLiteral("%1%2").arg(prefixe).arg(i);
    return r;
}

QByteArray LignesEncodees(const BulletinEnCours& b)
{
    QByteArray r;
    for (const LigneBulletin& l : b.Lignes)
        if (!l.EstTotal())
            r += EnregistrementDepuisLigne(l).Encoder();
    return r;
}

EnrBulletin LireBulletin(int numero)
{
    EnrBulletin b;
    [&] { QVERIFY(LireEnr(kFichierBulletins, numero, &b)); }();
    return b;
}

// Validates `saisi` as payslip `numero`, starting from what the file holds.
bool Valider(int numero, const BulletinEnCours& saisi)
{
    EnrBulletin courant;
    if (numero <= LeDossier().NbBulletins)
        courant = LireBulletin(numero);
    const BulletinAEnregistrer a = PreparerBulletin(numero, courant, saisi, SalarieEssai(QStringLiteral("A")), 151.67);
    return EcrireBulletin(a, courant);
}

// Every bit of a double shows: QCOMPARE on doubles is fuzzy.
QString TousLesChiffres(double v)
{
    return QString::number(v, 'g', 17);
}

// Texts are as wide as their characters and one line high: what is read
// here is the figures, not where they fall.
class MesureSimple final : public MesureTexte {
public:
    double HauteurTexte(const QString&, double, const PoliceDocument&, int) const override { return 200; }
    double LargeurTexte(const QString& texte, const PoliceDocument&) const override { return 10.0 * texte.size(); }
};

// The year's taxable cumul that printed payslip `numero` shows.
QString CumulImprime(int numero)
{
    MesureSimple mesure;
    Document d(mesure);
    PreparerPageBulletin(d);
    d.StartDoc();
    ImprimerBulletinPaye(d, numero, [](Document&) {});
    d.EndDoc();
    const QStringList textes = Textes(d.Pages().first());
    const int rubrique = static_cast<int>(textes.indexOf(QStringLiteral("Cumuls année")));
    if (rubrique < 0 || rubrique + 2 >= textes.size() || textes[rubrique + 1] != QStringLiteral("Net imposable"))
        return QStringLiteral("<absent>");
    return textes[rubrique + 2];
}

} // namespace

Q_DECLARE_METATYPE(QVector<double>)

class TestStockageBulletin : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    QString Chemin(const char* table) const { return essai.Chemin(QString::fromLatin1(table)); }

    // Payslip 1 of employee 1 with lines 1 to 3, payslip 2 of employee 2 with
    // lines 4 and 5.
    void DeuxBulletins()
    {
        Rouvrir();
        QVERIFY(Valider(1, BulletinSaisi(1, QStringLiteral("202601"), Codes(QStringLiteral("A"), 3))));
        QVERIFY(Valider(2, BulletinSaisi(2, QStringLiteral("202601"), Codes(QStringLiteral("B"), 2))));
        QCOMPARE(LeDossier().NbLignesCotisations, 5);
    }

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init() { essai.Preparer(); }
    void cleanup() { essai.Liberer(); }

    // Revalidating payslip 1: as many lines or fewer rewrite its own run
    // (and the lines file keeps its length); more go past the end and the old
    // run stays as it was.
    void allocation_data()
    {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<int>("premiere");
        QTest::addColumn<int>("derniere");
        QTest::addColumn<int>("nbLignes");
        QTest::newRow("autant") << 3 << 1 << 3 << 5;
        QTest::newRow("moins") << 2 << 1 << 2 << 5;
        QTest::newRow("aucune") << 0 << 1 << 0 << 5;
        QTest::newRow("une de plus") << 4 << 6 << 9 << 9;
    }
    void allocation()
    {
        QFETCH(int, nombre);
        QFETCH(int, premiere);
        QFETCH(int, derniere);
        QFETCH(int, nbLignes);
        DeuxBulletins();
        const QByteArray avant = Lire(Chemin(kLignes));
        const BulletinEnCours saisi = BulletinSaisi(1, QStringLiteral("202601"), Codes(QStringLiteral("N"), nombre));
        QVERIFY(Valider(1, saisi));

        const EnrBulletin b = LireBulletin(1);
        QCOMPARE(b.PremiereLigne, premiere);
        QCOMPARE(b.DerniereLigne, derniere);
        QCOMPARE(LeDossier().NbLignesCotisations, nbLignes);
        const QByteArray apres = Lire(Chemin(kLignes));
        QCOMPARE(apres.size(), nbLignes * 250);
        QCOMPARE(apres.mid((premiere - 1) * 250, nombre * 250), LignesEncodees(saisi));
        // Everything else of the file is as it was: payslip 2's lines, and
        // the old run's records the new lines did not cover.
        const int debut = nombre > 0 ? premiere - 1 : 0;
        const int fin = nombre > 0 ? derniere : 0;
        QCOMPARE(apres.left(debut * 250) + apres.mid(fin * 250, avant.size() - fin * 250),
                 avant.left(debut * 250) + avant.mid(fin * 250));
    }

    // A new payslip goes past the end; one without lines stores the empty
    // range just past the end and the lines file does not grow.
    void nouveauBulletin()
    {
        DeuxBulletins();
        QVERIFY(Valider(3, BulletinSaisi(1, QStringLiteral("202602"), {})));
        EnrBulletin b = LireBulletin(3);
        QCOMPARE(b.PremiereLigne, 6);
        QCOMPARE(b.DerniereLigne, 5);
        QCOMPARE(LeDossier().NbLignesCotisations, 5);
        QCOMPARE(LeDossier().NbBulletins, 3);
        QVERIFY(Valider(4, BulletinSaisi(1, QStringLiteral("202603"), Codes(QStringLiteral("C"), 2))));
        b = LireBulletin(4);
        QCOMPARE(b.PremiereLigne, 6);
        QCOMPARE(b.DerniereLigne, 7);
    }

    // The stored record: the employee copied, the header converted, a blank
    // reserve, blank reserves of the lines, a forced line marked "F".
    void enregistrementStocke()
    {
        Rouvrir();
        BulletinEnCours saisi = BulletinSaisi(1, QStringLiteral("202603"), Codes(QStringLiteral("A"), 2));
        saisi.Lignes[1].Statut = StatutLigne::Forcee;
        saisi.Lignes[0].Statut = StatutLigne::Verrouillee;
        QVERIFY(Valider(1, saisi));
        const QByteArray octets = Lire(Chemin(kBulletins));
        QCOMPARE(octets.size(), 1000);
        QCOMPARE(octets.mid(973, 27), QByteArray(27, ' '));
        const EnrBulletin b = LireBulletin(1);
        QCOMPARE(b.CodeSalarie, QStringLiteral("A       "));
        QCOMPARE(b.Prenom.trimmed(), QStringLiteral("Jean"));
        QCOMPARE(b.Periode, QStringLiteral("202603"));
        QCOMPARE(b.TxAbattementCSG, (1.75 - 5) / 100);
        QCOMPARE(b.Totaux[ElementsTotaux::Imposable], 2100.0);
        const QByteArray lignes = Lire(Chemin(kLignes));
        QCOMPARE(lignes.mid(226, 1), QByteArray(" "));
        QCOMPARE(lignes.mid(250 + 226, 1), QByteArray("F"));
        QCOMPARE(lignes.mid(230, 20), QByteArray(20, ' '));
        QCOMPARE(lignes.mid(130, 92), QByteArray(92, '\0'));
    }

    // The header and footer texts are stored with CR LF between their
    // lines, however the box hands them over, and shown again with the
    // box's own line breaks.
    void texteLibreEnCrLf_data()
    {
        QTest::addColumn<QString>("saisi");
        QTest::newRow("LF") << QStringLiteral("Prime\nde fin\nd'année");
        QTest::newRow("CR LF") << QStringLiteral("Prime\r\nde fin\r\nd'année");
        QTest::newRow("CR") << QStringLiteral("Prime\rde fin\rd'année");
    }
    void texteLibreEnCrLf()
    {
        QFETCH(QString, saisi);
        Rouvrir();
        BulletinEnCours b = BulletinSaisi(1, QStringLiteral("202603"), Codes(QStringLiteral("A"), 1));
        b.Entete.TextHautBulletin = saisi;
        b.Entete.TextBasBulletin = saisi;
        QVERIFY(Valider(1, b));
        const QByteArray attendu = QByteArrayLiteral("Prime\r\nde fin\r\nd'ann\xe9""e");
        const QByteArray octets = Lire(Chemin(kBulletins));
        QCOMPARE(octets.mid(380, attendu.size()), attendu);
        QCOMPARE(octets.mid(620, attendu.size()), attendu);
        QCOMPARE(octets.mid(380 + attendu.size(), 240 - attendu.size()), QByteArray(240 - attendu.size(), ' '));
        const EnteteBulletin e = EnteteDepuisBulletin(LireBulletin(1), 1);
        QCOMPARE(e.TextHautBulletin, QStringLiteral("Prime\nde fin\nd'année"));
        QCOMPARE(e.TextBasBulletin, QStringLiteral("Prime\nde fin\nd'année"));
    }

    // Validation computes the payslip before storing it: rows in section
    // order, totals from the computed rows; the part-time coefficient from
    // the dossier's monthly hours. The print offer names the payslip.
    void calculeAvantDeStocker()
    {
        Rouvrir();
        DossierCalculMemoire dossier;
        dossier.Employeur.HoraireMensuel = 151.67;
        BulletinEnCours saisi = BulletinSaisi(1, QStringLiteral("202603"), Codes(QStringLiteral("A"), 2));
        for (LigneBulletin& l : saisi.Lignes)
            if (!l.EstTotal())
                l.Statut = StatutLigne::Verrouillee;
        saisi.Lignes.move(0, saisi.Lignes.size() - 1);   // a row after the totals
        saisi.Entete.HeuresTravailleesNormales = 100;
        CalculerTotaux(saisi);
        saisi.Lignes[0].MontantBase = saisi.Lignes[0].MontantSalarial = 5000;   // not summed yet
        EnrBulletin courant;
        QVERIFY(CalculerEtEnregistrerBulletin(1, courant, saisi, SalarieEssai(QStringLiteral("A")), dossier));
        QVERIFY(!saisi.Lignes.first().EstTotal());
        const EnrBulletin b = LireBulletin(1);
        QCOMPARE(b.Totaux[ElementsTotaux::RemunerationSoumise], 6000.0);
        QCOMPARE(b.CoefficientTempsPartiel, 100 / 151.67);
        QCOMPARE(courant.Encoder(), b.Encoder());
        QCOMPARE(QuestionImpression(1), QStringLiteral("Voulez-vous imprimer le bulletin de rémunération n° 1 ?"));
        QCOMPARE(TitreApercuBulletin(b), QStringLiteral("Bulletin_A_202603"));
    }

    // Line codes are looked up in the dossier's line-types file, on their
    // eight characters.
    void codesDuDossier()
    {
        Ecrire(Chemin("Cotisations 2004-0-1."), Ligne(QStringLiteral("SAL")) + Ligne(QStringLiteral("CSGDED")));
        QVERIFY(OuvrirFichier(kFichierCotisations));
        SaisieBulletin s;
        s.MoisActif = false;
        s.DateVersement = QStringLiteral("31/03/2026");
        for (QString* t : {&s.TxAbattementCSG, &s.TxAbattementFraisProfessionnels, &s.BaseForfaitaire,
                           &s.HeuresTravailleesNormales, &s.JoursTravailles, &s.CongesRestant, &s.CongesAcquisN,
                           &s.CongesAcquisMois, &s.CongesPrisMois})
            *t = QStringLiteral("0");
        s.SMICHoraire = QStringLiteral("12,31");
        QVector<LigneBulletin> lignes{Remuneration(QStringLiteral("SAL"), 1), Remuneration(QStringLiteral("CSGDED"), 1)};
        QVERIFY(!ControlerValidation(s, lignes));
        lignes.append(Remuneration(QStringLiteral("CSG"), 1));
        QCOMPARE(ControlerValidation(s, lignes)->Ligne, 2);
    }

    // Element 5 adds the employee's earlier payslips of the year, going
    // down, passing over other employees, up to the first of another year.
    void cumulImposable()
    {
        Ecrire(Chemin(kBulletins), Bulletin(1, "202601", 999) + Bulletin(1, "202512", 100) + Bulletin(1, "202601", 200)
                                       + Bulletin(2, "202601", 5000) + Bulletin(1, "202602", 300));
        Rouvrir();
        QCOMPARE(CumulImposableAnnee(6, 1, QStringLiteral("202603"), 50), 550.0);
        QCOMPARE(CumulImposableAnnee(3, 1, QStringLiteral("202601"), 50), 50.0);
        QCOMPARE(CumulImposableAnnee(6, 2, QStringLiteral("202603"), 50), 5050.0);
        QCOMPARE(CumulImposableAnnee(1, 1, QStringLiteral("202601"), 7), 7.0);
        // Through validation: the first payslip of a year counts alone.
        QVERIFY(Valider(6, BulletinSaisi(1, QStringLiteral("202603"), Codes(QStringLiteral("A"), 1))));
        EnrBulletin b = LireBulletin(6);
        QCOMPARE(b.Totaux[ElementsTotaux::ImposableCumule], 1000.0 + 500);
        QVERIFY(Valider(7, BulletinSaisi(3, QStringLiteral("202603"), Codes(QStringLiteral("A"), 1))));
        b = LireBulletin(7);
        QCOMPARE(b.Totaux[ElementsTotaux::ImposableCumule], b.Totaux[ElementsTotaux::Imposable]);
    }

    // The year's taxable pay is rounded to the cent as it is summed: the
    // float sum of these three months is 13599.999999999998.
    void cumulImposableAuCentime()
    {
        Ecrire(Chemin(kBulletins), Bulletin(1, "202601", 4000.24) + Bulletin(1, "202602", 4599.86));
        Rouvrir();
        const double cumul = CumulImposableAnnee(3, 1, QStringLiteral("202603"), 4999.9);
        QCOMPARE(QString::number(cumul, 'g', 17), QStringLiteral("13600"));
    }

    // Element 5 is the sum of the months' taxable totals, each rounded to
    // the cent as its payslip prints it: the same for the validation (which
    // adds the year going down), the repair (going up) and the printed
    // payslip, for every month, and the printed cumul of the last month is
    // the one given. Employee 1's months lie between another employee's
    // payslips, after a December of the year before.
    void cumulDesMoisAuCentime_data()
    {
        QTest::addColumn<QVector<double>>("mois");
        QTest::addColumn<QString>("imprime");
        QTest::newRow("1 312,773 chaque mois") << QVector<double>(12, 1312.773) << QStringLiteral("15\u00A0753,24");
        QTest::newRow("1 312,776 chaque mois") << QVector<double>(12, 1312.776) << QStringLiteral("15\u00A0753,36");
        QTest::newRow("100,00 puis -0,005") << (QVector<double>{100} + QVector<double>(11, -0.005))
                                           << QStringLiteral("99,89");
        QTest::newRow("-0,005 puis 100,00") << (QVector<double>(11, -0.005) + QVector<double>{100})
                                            << QStringLiteral("99,89");
        QTest::newRow("demi-centimes") << QVector<double>(12, 0.005) << QStringLiteral("0,12");
        QTest::newRow("somme flottante") << QVector<double>{4000.24, 4599.86, 4999.9}
                                         << QStringLiteral("13\u00A0600,00");
        QTest::newRow("un seul mois") << QVector<double>{2.675} << QStringLiteral("2,68");
    }
    void cumulDesMoisAuCentime()
    {
        QFETCH(QVector<double>, mois);
        QFETCH(QString, imprime);
        QByteArray octets = Bulletin(1, "202512", 777.777) + Bulletin(2, "202601", 0.125);
        QVector<int> numeros;
        for (int m = 0; m < mois.size(); ++m) {
            const QString periode = QStringLiteral("2026%1").arg(m + 1, 2, 10, QLatin1Char('0'));
            octets += Bulletin(1, periode, mois[m]) + Bulletin(2, periode, 1.005);
            numeros.append(3 + 2 * m);
        }
        Ecrire(Chemin(kBulletins), octets);
        Ecrire(Chemin("Personne."), Personne(QStringLiteral("A")) + Personne(QStringLiteral("B")));
        Rouvrir();
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        QVERIFY(RecalculerCumuls());

        QStringList validation, reparation, impression;
        for (int m = 0; m < mois.size(); ++m) {
            const EnrBulletin b = LireBulletin(numeros[m]);
            validation << TousLesChiffres(CumulImposableAnnee(numeros[m], 1, b.Periode, mois[m]));
            reparation << TousLesChiffres(b.Totaux[ElementsTotaux::ImposableCumule]);
            impression << TousLesChiffres(CumulsAnnee(numeros[m], 1, QStringLiteral("2026")).CumulImposable);
        }
        QCOMPARE(reparation, validation);
        QCOMPARE(impression, validation);
        LesParametres().SymbolesMonnaie = QStringLiteral("EUR   EUR");
        QCOMPARE(CumulImprime(numeros.last()), imprime + QStringLiteral(" EUR"));
        double attendu = 0;
        QVERIFY(LireNombre(imprime, &attendu));
        QCOMPARE(validation.last(), TousLesChiffres(attendu));
    }

    // The payslips file is read in blocks: walks that cross several of
    // them, up and down, find what a record-by-record walk finds.
    void parcoursParBlocs()
    {
        QByteArray octets;
        double attendu = 0;
        for (int i = 1; i <= 700; ++i) {
            const qint16 salarie = i % 7 == 0 ? 1 : 2;
            octets += Bulletin(salarie, i <= 100 ? "202512" : "202601", i);
            if (salarie == 1 && i > 100)
                attendu += i;
        }
        octets += Bulletin(3, "202601", 0);
        Ecrire(Chemin(kBulletins), octets);
        Rouvrir();
        QCOMPARE(CumulImposableAnnee(702, 1, QStringLiteral("202602"), 0), attendu);
        QCOMPARE(BulletinARevalider(0, 3, QStringLiteral("202601")), 701);
        QCOMPARE(BulletinARevalider(693, 1, QStringLiteral("202601")), 700);
        QCOMPARE(ChercherPeriodeSuivante(1, 3), QStringLiteral("202601"));
    }

    // After a payslip is stored, its employee's next payslip is validated
    // again when it is of the same year; none after the last, none across
    // a year, whatever other employees' payslips lie between.
    void chaine()
    {
        Ecrire(Chemin(kBulletins), Bulletin(1, "202603", 1) + Bulletin(2, "202603", 1) + Bulletin(1, "202604", 1)
                                       + Bulletin(1, "202605", 1) + Bulletin(2, "202701", 1) + Bulletin(1, "202701", 1));
        Rouvrir();
        QCOMPARE(BulletinARevalider(1, 1, QStringLiteral("202603")), 3);
        QCOMPARE(BulletinARevalider(3, 1, QStringLiteral("202604")), 4);
        QCOMPARE(BulletinARevalider(4, 1, QStringLiteral("202605")), 0);
        QCOMPARE(BulletinARevalider(6, 1, QStringLiteral("202701")), 0);
        QCOMPARE(BulletinARevalider(2, 2, QStringLiteral("202603")), 0);
        // The period a modified payslip must stay before.
        QCOMPARE(ChercherPeriodeSuivante(1, 1), QStringLiteral("202604"));
        QCOMPARE(ChercherPeriodeSuivante(4, 1), QStringLiteral("202701"));
        QCOMPARE(ChercherPeriodeSuivante(6, 1), QString());
    }

    // Stopped after its k-th write (or with its k-th flush to disk failing),
    // the storage leaves every payslip whole once the dossier is reopened:
    // the one being stored as it was before or as validated, the others as
    // they were. The user is told, and validating again from what the files
    // hold then finishes the work.
    void arretAChaqueEcriture_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("nombre");
        QTest::addColumn<bool>("disque");   // flushes fail instead of writes
        for (bool disque : {false, true}) {
            const char* quoi = disque ? "vidage, " : "écriture, ";
            QTest::addRow("%snouveau", quoi) << 3 << 2 << disque;
            QTest::addRow("%snouveau sans ligne", quoi) << 3 << 0 << disque;
            QTest::addRow("%sen place", quoi) << 1 << 3 << disque;
            QTest::addRow("%smoins de lignes", quoi) << 1 << 1 << disque;
            QTest::addRow("%sà la fin", quoi) << 1 << 4 << disque;
        }
    }
    void arretAChaqueEcriture()
    {
        QFETCH(int, numero);
        QFETCH(int, nombre);
        QFETCH(bool, disque);
        essai.SansScript();
        auto boites = std::make_shared<BoitesNotees>();
        const auto ancien = InstallerDialogues(boites);
        const BulletinEnCours saisi = BulletinSaisi(1, QStringLiteral("202601"), Codes(QStringLiteral("N"), nombre));
        struct Arret {
            int k;
            QVector<BulletinStocke> avant, apres, repris;
        };
        QVector<Arret> arrets;
        QVector<BulletinStocke> fini;
        for (int k = 0; fini.isEmpty(); ++k) {
            QDir(essai.Dossier()).removeRecursively();
            QDir().mkpath(essai.Dossier());
            DeuxBulletins();
            Arret a{k, BulletinsSurDisque(Chemin(kBulletins), Chemin(kLignes)), {}, {}};
            boites->textes.clear();
            if (disque)
                InjectionPannes::EchouerSynchronisationsApres(k);
            else
                InjectionPannes::ArreterApres(k);
            const bool ok = Valider(numero, saisi);
            InjectionPannes::Desactiver();
            Rouvrir();
            a.apres = BulletinsSurDisque(Chemin(kBulletins), Chemin(kLignes));
            if (ok) {
                fini = a.apres;
                break;
            }
            QVERIFY(!boites->textes.isEmpty());
            QVERIFY(boites->textes.last().contains(QStringLiteral("jusqu'au bout")));
            QVERIFY(Valider(numero, saisi));
            a.repris = BulletinsSurDisque(Chemin(kBulletins), Chemin(kLignes));
            arrets.append(a);
        }
        InstallerDialogues(ancien);
        QVERIFY2(arrets.size() >= (nombre == 0 ? 1 : 2), "the lines and the record are writes, each flushed");
        QCOMPARE(fini.at(numero - 1).lignes, LignesEncodees(saisi));
        const int i = numero - 1;
        for (const Arret& a : arrets) {
            const QString k = QStringLiteral("arrêt après %1 écritures").arg(a.k);
            QVERIFY(a.apres.size() == a.avant.size() || a.apres.size() == a.avant.size() + 1);
            for (int j = 0; j < a.avant.size(); ++j)
                if (j != i)
                    QVERIFY2(a.apres.at(j) == a.avant.at(j), qPrintable(k));
            const bool ancien = i < a.avant.size() ? a.apres.at(i) == a.avant.at(i) : a.apres.size() == a.avant.size();
            const bool nouveau = i < a.apres.size() && a.apres.at(i) == fini.at(i);
            QVERIFY2(ancien || nouveau, qPrintable(k));
            // Validating again finishes the work.
            QVERIFY2(a.repris == fini, qPrintable(k));
        }
    }
};

QTEST_GUILESS_MAIN(TestStockageBulletin)
#include "test_stockage_bulletin.moc"
