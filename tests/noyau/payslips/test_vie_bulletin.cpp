// The life of a payslip without its window: a blank payslip, the period
// floor, the continuation from the previous payslip, templates, loading;
// line entry (what a code puts into its row, numbers being typed, the row
// limit) and the forcing of a line.
#include "DialoguesScriptes.h"
#include "DossierBulletinsEssai.h"
#include "noyau/payslips/CongesPayes.h"
#include "noyau/payslips/ForcageLigne.h"
#include "noyau/payslips/SaisieLigne.h"
#include "noyau/payslips/ValidationBulletin.h"
#include "noyau/payslips/VieBulletin.h"

#include <QLocale>
#include <QTest>

using namespace Essai;

namespace {

const LigneBulletin* LigneDeCode(const BulletinEnCours& b, const QString& code)
{
    for (const LigneBulletin& l : b.Lignes)
        if (l.Code == code)
            return &l;
    return nullptr;
}

EnrModele Modele(const QStringList& codes)
{
    EnrModele m;
    m.Code = QStringLiteral("NONCADRE");
    m.Lignes = QString(320, QLatin1Char(' '));
    for (int i = 0; i < codes.size(); ++i)
        m.Lignes.replace(8 * i, 8, codes[i].leftJustified(8));
    return m;
}

} // namespace

class TestVieBulletin : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void nouveauBulletin()
    {
        const DossierCalculMemoire d = DossierEssai();
        const EnteteBulletin e = EnteteNouveauBulletin(d.Employeur, 2025, 3, 98.25);
        QCOMPARE(e.LibelleFeuille, QStringLiteral("BULLETIN DE PAYE"));
        QCOMPARE(e.DateVersement, QStringLiteral("28/03/2025"));
        QCOMPARE(*e.HeuresTravailleesNormales, 151.67);
        QCOMPARE(*e.SMICHoraire, 12.02);
        QCOMPARE(e.Conges.AcquisMois, 2.5);
        QCOMPARE(e.Conges.Restant + e.Conges.AcquisN + e.Conges.PrisMois, 0.0);
        // Payslip numbers are 16-bit.
        QVERIFY(NouveauBulletinPossible(MaxBulletins - 1));
        QVERIFY(!NouveauBulletinPossible(MaxBulletins));
    }

    void plancher_data()
    {
        QTest::addColumn<int>("annee");
        QTest::addColumn<int>("mois");
        QTest::addColumn<QString>("plancher");
        QTest::addColumn<bool>("acceptee");
        QTest::newRow("janvier 2000 sans bulletin") << 2000 << 1 << PeriodePlancherInitiale << false;
        QTest::newRow("février 2000 sans bulletin") << 2000 << 2 << PeriodePlancherInitiale << true;
        QTest::newRow("même mois") << 2025 << 1 << QStringLiteral("202501") << false;
        QTest::newRow("mois suivant") << 2025 << 2 << QStringLiteral("202501") << true;
    }
    void plancher()
    {
        QFETCH(int, annee);
        QFETCH(int, mois);
        QFETCH(QString, plancher);
        QFETCH(bool, acceptee);
        QCOMPARE(PeriodeAcceptee(annee, mois, plancher, QString()), acceptee);
    }

    void plancherDuSalarie()
    {
        const DossierCalculMemoire d = DossierEssai();
        QCOMPARE(PeriodePlancher(d, 2, 1), QStringLiteral("202501"));
        QCOMPARE(PeriodePlancher(d, 2, 2), PeriodePlancherInitiale);
        QCOMPARE(BulletinPrecedentSalarie(d, 1, 2), 1);
        QCOMPARE(BulletinPrecedentSalarie(d, 1, 1), 0);
    }

    void modeleParDefaut()
    {
        QCOMPARE(ModeleParDefaut(QStringLiteral("URSSAF")), QStringLiteral("NONCADRE"));
        QCOMPARE(ModeleParDefaut(QStringLiteral("CAVIMAC")), QStringLiteral("CULTE"));
        QCOMPARE(ModeleParDefaut(QStringLiteral("MSA")), QString());
    }

    // The next period, and the payment date carried to it when the payslip
    // before has no other before it: as many months after the period as
    // before, on the same day, cut to the end of a shorter month.
    void periodeEtDateSuivantes_data()
    {
        QTest::addColumn<int>("annee");
        QTest::addColumn<int>("mois");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("31 janvier, février plus court") << 2027 << 1 << "31/01/2027" << "202702" << "28/02/2027";
        QTest::newRow("versé le mois suivant") << 2027 << 1 << "05/02/2027" << "202702" << "05/03/2027";
        QTest::newRow("28 février, le 28") << 2026 << 2 << "28/02/2026" << "202603" << "28/03/2026";
        QTest::newRow("29 février, le 29") << 2028 << 2 << "29/02/2028" << "202803" << "29/03/2028";
        QTest::newRow("30 novembre, le 30") << 2026 << 11 << "30/11/2026" << "202612" << "30/12/2026";
        QTest::newRow("30 avril, le 30") << 2026 << 4 << "30/04/2026" << "202605" << "30/05/2026";
        QTest::newRow("30 janvier, février plus court") << 2026 << 1 << "30/01/2026" << "202602" << "28/02/2026";
        QTest::newRow("15 juin") << 2026 << 6 << "15/06/2026" << "202607" << "15/07/2026";
        QTest::newRow("28 février bissextile") << 2028 << 2 << "28/02/2028" << "202803" << "28/03/2028";
        QTest::newRow("29 janvier, année bissextile") << 2028 << 1 << "29/01/2028" << "202802" << "29/02/2028";
        QTest::newRow("décembre versé en janvier") << 2026 << 12 << "05/01/2027" << "202701" << "05/02/2027";
        QTest::newRow("décembre") << 2024 << 12 << "28/12/2024" << "202501" << "28/01/2025";
        QTest::newRow("date illisible") << 2025 << 3 << "xx/yy/zzzz" << "202504" << "28/04/2025";
        QTest::newRow("date impossible") << 2025 << 3 << "31/02/2025" << "202504" << "28/04/2025";
    }
    void periodeEtDateSuivantes()
    {
        QFETCH(int, annee);
        QFETCH(int, mois);
        QFETCH(QString, date);
        QFETCH(QString, periode);
        QFETCH(QString, attendue);
        int a = annee, m = mois;
        PeriodeSuivante(a, m);
        QCOMPARE(TextePeriode(a, m), periode);
        QCOMPARE(DateVersementPourPeriode(date, annee, mois, a, m), attendue);
        // The payslip that continues one of that period is paid so.
        const DossierCalculMemoire d = DossierEssai();
        EnrBulletin precedent = d.Bulletins[0];
        precedent.Periode = TextePeriode(annee, mois);
        precedent.DateVersement = date;
        EnrBulletin enr;
        BulletinEnCours b;
        ContinuerBulletin(d, precedent, 1, 2, enr, b);
        QCOMPARE(b.Entete.DateVersement, attendue);
    }

    // The day an employee is paid on, when the last payment date falls on a
    // short month's last day, is read back through his own payslips: the
    // first date on another day gives it, the 31st standing for the month's
    // end. The date the continued payslip proposes, and the one it proposes
    // when the clerk moves its period a month on, follow that day.
    void jourDeVersementDuSalarie_data()
    {
        // The payslips stored, oldest first: "YYYYMM dd/mm/yyyy" for the
        // employee continued, "2:YYYYMM dd/mm/yyyy" for another employee.
        QTest::addColumn<QStringList>("bulletins");
        QTest::addColumn<QString>("attendue");
        QTest::addColumn<QString>("moisDApres");   // the period moved a month further
        QTest::newRow("le 28") << QStringList{"202601 28/01/2026", "202602 28/02/2026"} << "28/03/2026"
                               << "28/04/2026";
        QTest::newRow("fin de mois") << QStringList{"202601 31/01/2026", "202602 28/02/2026"} << "31/03/2026"
                                     << "30/04/2026";
        QTest::newRow("le 30") << QStringList{"202601 30/01/2026", "202602 28/02/2026"} << "30/03/2026"
                               << "30/04/2026";
        QTest::newRow("le 29") << QStringList{"202601 29/01/2026", "202602 28/02/2026"} << "29/03/2026"
                               << "29/04/2026";
        QTest::newRow("le 29, bissextile") << QStringList{"202801 29/01/2028", "202802 29/02/2028"} << "29/03/2028"
                                           << "29/04/2028";
        QTest::newRow("fin de mois, bissextile") << QStringList{"202801 31/01/2028", "202802 29/02/2028"}
                                                 << "31/03/2028" << "30/04/2028";
        QTest::newRow("le 30 après avril") << QStringList{"202603 30/03/2026", "202604 30/04/2026"} << "30/05/2026"
                                           << "30/06/2026";
        QTest::newRow("fin de mois après avril") << QStringList{"202603 31/03/2026", "202604 30/04/2026"}
                                                 << "31/05/2026" << "30/06/2026";
        QTest::newRow("mars manquant") << QStringList{"202601 31/01/2026", "202602 28/02/2026", "202604 30/04/2026"}
                                       << "31/05/2026" << "30/06/2026";
        QTest::newRow("autre salarié en fin de mois")
            << QStringList{"2:202601 31/01/2026", "202602 28/02/2026"} << "28/03/2026" << "28/04/2026";
        QTest::newRow("autre salarié le 28 entre deux")
            << QStringList{"202601 31/01/2026", "2:202601 28/01/2026", "2:202602 28/02/2026", "202602 28/02/2026"}
            << "31/03/2026" << "30/04/2026";
        QTest::newRow("décembre versé en janvier") << QStringList{"202612 31/01/2027", "202701 28/02/2027"}
                                                   << "31/03/2027" << "30/04/2027";
        QTest::newRow("premier bulletin le 28 février") << QStringList{"202602 28/02/2026"} << "28/03/2026"
                                                        << "28/04/2026";
        QTest::newRow("premier bulletin le 30 novembre") << QStringList{"202611 30/11/2026"} << "30/12/2026"
                                                         << "30/01/2027";
        QTest::newRow("que des fins de mois courts")
            << QStringList{"202604 30/04/2026", "202606 30/06/2026"} << "30/07/2026" << "30/08/2026";
        QTest::newRow("date d'avant illisible")
            << QStringList{"202601 31/01/2026", "202602 xx/02/2026", "202603 30/04/2026"} << "30/05/2026"
            << "30/06/2026";
        QTest::newRow("31 janvier") << QStringList{"202601 31/01/2026"} << "28/02/2026" << "31/03/2026";
        QTest::newRow("15 juin") << QStringList{"202606 15/06/2026"} << "15/07/2026" << "15/08/2026";
        QTest::newRow("décembre versé le 5 janvier") << QStringList{"202612 05/01/2027"} << "05/02/2027"
                                                     << "05/03/2027";
    }
    void jourDeVersementDuSalarie()
    {
        QFETCH(QStringList, bulletins);
        QFETCH(QString, attendue);
        QFETCH(QString, moisDApres);
        DossierCalculMemoire d = DossierEssai();
        const EnrBulletin modele = d.Bulletins[0];
        d.Bulletins.clear();
        int dernier = 0;
        for (QString b : bulletins) {
            EnrBulletin e = modele;
            if (b.startsWith(QLatin1String("2:"))) {
                e.NumeroSalarie = 2;
                b.remove(0, 2);
            }
            e.Periode = b.left(6);
            e.DateVersement = b.mid(7);
            d.Bulletins.append(e);
            if (e.NumeroSalarie == 1)
                dernier = d.Bulletins.size();
        }
        EnrBulletin enr;
        BulletinEnCours c;
        ContinuerBulletin(d, d.Bulletins[dernier - 1], dernier, d.Bulletins.size() + 1, enr, c);
        QCOMPARE(c.Entete.DateVersement, attendue);
        int annee = c.Entete.Annee, mois = c.Entete.Mois;
        PeriodeSuivante(annee, mois);
        QCOMPARE(c.Entete.DateProposee.SuivrePeriode(c.Entete.DateVersement, annee, mois), moisDApres);
    }

    // Payslips continued one from another, each stored with the date it was
    // proposed, keep the day the employee is paid on through short months and
    // long ones, whatever day that is.
    void dateEnChaine_data()
    {
        QTest::addColumn<QString>("premiere");   // the January 2026 payslip's date
        QTest::addColumn<QStringList>("attendues");
        QTest::newRow("fin de mois") << "31/01/2026"
                                     << QStringList{"28/02/2026", "31/03/2026", "30/04/2026", "31/05/2026",
                                                    "30/06/2026"};
        QTest::newRow("le 30") << "30/01/2026"
                               << QStringList{"28/02/2026", "30/03/2026", "30/04/2026", "30/05/2026", "30/06/2026"};
        QTest::newRow("le 28") << "28/01/2026"
                               << QStringList{"28/02/2026", "28/03/2026", "28/04/2026", "28/05/2026", "28/06/2026"};
    }
    void dateEnChaine()
    {
        QFETCH(QString, premiere);
        QFETCH(QStringList, attendues);
        DossierCalculMemoire d = DossierEssai();
        d.Bulletins[0].Periode = TextePeriode(2026, 1);
        d.Bulletins[0].DateVersement = premiere;
        for (const QString& attendue : attendues) {
            const EnrBulletin precedent = d.Bulletins.last();
            EnrBulletin enr;
            BulletinEnCours b;
            ContinuerBulletin(d, precedent, d.Bulletins.size(), d.Bulletins.size() + 1, enr, b);
            QCOMPARE(b.Entete.DateVersement, attendue);
            EnrBulletin stocke = precedent;
            stocke.Periode = TextePeriode(b.Entete.Annee, b.Entete.Mois);
            stocke.DateVersement = b.Entete.DateVersement;
            d.Bulletins.append(stocke);
        }
    }

    // The date the program proposes follows the period chosen, carried from
    // the date it started from, until the clerk types his own; a stored
    // payslip's date is never moved.
    void dateProposee_data()
    {
        QTest::addColumn<QString>("reference");   // "" for the default date
        QTest::addColumn<QStringList>("etapes");  // "MM/YYYY" a period chosen, anything else a date typed
        QTest::addColumn<QString>("attendue");
        QTest::newRow("défaut, mois") << "" << QStringList{"01/2027"} << "28/01/2027";
        QTest::newRow("défaut, mois puis année") << "" << QStringList{"12/2027", "12/2026"} << "28/12/2026";
        QTest::newRow("continuation, fin de mois") << "31/01/2027" << QStringList{"02/2027", "03/2027", "04/2027"}
                                                   << "30/04/2027";
        QTest::newRow("date tapée") << "" << QStringList{"02/2027", "05/03/2027", "04/2027"} << "05/03/2027";
        QTest::newRow("date tapée puis période") << "" << QStringList{"15/03/2027", "04/2027", "28/04/2027", "05/2027"}
                                                 << "28/04/2027";
    }
    void dateProposee()
    {
        QFETCH(QString, reference);
        QFETCH(QStringList, etapes);
        QFETCH(QString, attendue);
        DateVersementProposee p(reference, 2027, 1);
        QString affichee = p.Proposer(2027, reference.isEmpty() ? 1 : 2);
        for (const QString& e : etapes) {
            if (e.size() == 7)
                affichee = p.SuivrePeriode(affichee, e.right(4).toInt(), e.left(2).toInt());
            else
                affichee = e;
        }
        QCOMPARE(affichee, attendue);

        // Nothing proposed: a stored payslip's date stays.
        DateVersementProposee aucune;
        QCOMPARE(aucune.SuivrePeriode(QStringLiteral("31/01/2027"), 2027, 3), QStringLiteral("31/01/2027"));
        // A blank payslip proposes the default date of its period.
        EnteteBulletin e = EnteteNouveauBulletin(DossierEssai().Employeur, 2027, 1, 98.25);
        QCOMPARE(e.DateProposee.SuivrePeriode(e.DateVersement, 2026, 12), QStringLiteral("28/12/2026"));
    }

    // The next month's payslip: period and date moved on, leave rolled
    // forward, the dossier's SMIC where the previous one had none, lines
    // unlocked and computed, forced lines kept, and its own line range.
    void continuation()
    {
        const DossierCalculMemoire d = DossierEssai();
        EnrBulletin enr;
        enr.PremiereLigne = 2;   // the previous payslip's range must not survive
        enr.DerniereLigne = 3;
        BulletinEnCours b;
        ContinuerBulletin(d, d.Bulletins[0], 1, 2, enr, b);

        QCOMPARE(b.Entete.Annee, 2025);
        QCOMPARE(b.Entete.Mois, 2);
        QCOMPARE(b.Entete.DateVersement, QStringLiteral("28/02/2025"));
        QCOMPARE(*b.Entete.SMICHoraire, 12.02);
        QCOMPARE(b.Entete.NumeroBulletin, 2);
        QCOMPARE(b.Entete.Conges.Restant, 0.0);
        QCOMPARE(b.Entete.Conges.AcquisN, 10.5);
        QCOMPARE(b.Entete.Conges.PrisMois, 0.0);
        QCOMPARE(b.Entete.Conges.AcquisMois, 2.5);
        QVERIFY(!b.Entete.Conges.Cloture);

        QCOMPARE(b.Lignes.size(), 7);
        const LigneBulletin* sal = LigneDeCode(b, QStringLiteral("SAL"));
        const LigneBulletin* c11 = LigneDeCode(b, QStringLiteral("C11"));
        QVERIFY(sal && c11);
        QCOMPARE(sal->Statut, StatutLigne::Normale);
        QCOMPARE(TexteCellule(*sal, 5), QStringLiteral("2000,00"));
        QCOMPARE(c11->Statut, StatutLigne::Forcee);
        QCOMPARE(TexteCellule(*c11, 5), QStringLiteral("-50,00"));
        QCOMPARE(b.Totaux.Sommes.RemunerationSoumise, 2000.0);
        QCOMPARE(b.Remuneration, 1950.0);

        QCOMPARE(enr.NumeroSalarie, qint16(1));
        QCOMPARE(enr.PremiereLigne, d.NbLignesCotisations() + 1);
        QCOMPARE(enr.DerniereLigne, d.NbLignesCotisations());
    }

    // A continued payslip is computed in its own period and place: a
    // regularised line of January starts the year again instead of
    // cumulating the previous year's payslips, and what is shown before
    // validation is what validation stores and what recomputing gives.
    void continuationDansSaPeriode()
    {
        const DossierCalculMemoire d = DossierRegularisation();
        EnrBulletin enr;
        BulletinEnCours affiche;
        ContinuerBulletin(d, d.Bulletins[1], 2, 3, enr, affiche);
        QCOMPARE(affiche.Entete.Annee, 2026);
        QCOMPARE(affiche.Entete.Mois, 1);
        const LigneBulletin* r = LigneDeCode(affiche, QStringLiteral("REG"));
        QVERIFY(r);
        QCOMPARE(TexteCellule(*r, 3), QStringLiteral("1000,00"));
        QCOMPARE(TexteCellule(*r, 5), QStringLiteral("-100,00"));

        BulletinEnCours valide = affiche;
        CalculBulletin(valide, d).CalculerBulletin();
        BulletinEnCours recalcule = affiche;
        CalculBulletin(recalcule, d).RecalculerToutesLignes();
        for (const BulletinEnCours* autre : {&valide, &recalcule}) {
            QCOMPARE(autre->Lignes.size(), affiche.Lignes.size());
            for (int i = 0; i < affiche.Lignes.size(); ++i)
                for (int colonne : {3, 4, 5, 6, 7})
                    QCOMPARE(TexteCellule(autre->Lignes[i], colonne), TexteCellule(affiche.Lignes[i], colonne));
        }
    }

    void chargement()
    {
        DossierCalculMemoire d = DossierEssai();
        EnrBulletin vide = d.Bulletins[0];
        vide.PremiereLigne = 4;
        vide.DerniereLigne = 3;
        d.Bulletins.append(vide);
        EnrBulletin enr;
        BulletinEnCours b;
        QVERIFY(ChargerBulletin(d, 1, enr, b));
        QCOMPARE(b.Lignes.size(), 7);
        QCOMPARE(LigneDeCode(b, QStringLiteral("SAL"))->Statut, StatutLigne::Verrouillee);
        QCOMPARE(LigneDeCode(b, QStringLiteral("C11"))->Statut, StatutLigne::Forcee);
        QCOMPARE(b.Remuneration, 1950.0);
        QVERIFY(ChargerBulletin(d, 2, enr, b));
        QCOMPARE(b.Lignes.size(), 5);
        QVERIFY(!ChargerBulletin(d, 3, enr, b));
    }

    // A payslip whose line range runs past the lines file is loaded (and
    // continued) without lines, and the user is told which payslip it is.
    void lignesHorsFichier()
    {
        DossierCalculMemoire d = DossierEssai();
        d.Bulletins[0].DerniereLigne = d.NbLignesCotisations() + 1;
        EnrBulletin enr;
        BulletinEnCours b;
        {
            ScriptDialogues script;
            script->AttendreMessage();
            QVERIFY(ChargerBulletin(d, 1, enr, b));
            QVERIFY2(script->Affiches.last().texte.contains(QStringLiteral("n° 1 ")),
                     qPrintable(script->Affiches.last().texte));
        }
        QCOMPARE(b.Lignes.size(), 5);
        {
            ScriptDialogues script;
            script->AttendreMessage();
            ContinuerBulletin(d, d.Bulletins[0], 1, 2, enr, b);
            QVERIFY(script->Affiches.last().texte.contains(QStringLiteral("n° 1 ")));
        }
        QCOMPARE(b.Lignes.size(), 5);
        // Inside the file: every line, and nothing said.
        QVector<EnrCotisation> lignes;
        QVERIFY(LireLignesBulletin(d, 1, DossierEssai().Bulletins[0], lignes));
        QCOMPARE(lignes.size(), 2);
    }

    // A payslip reopened after the one before it was stored again takes its
    // two computed counters from that one, by the continuation's rule, plus
    // the days the clerk had added to or taken from them; its own days
    // acquired and taken stay, and a closed one is closed again. The
    // previous payslip was corrected from `avant` to `precedent`.
    void congesRevalides_data()
    {
        QTest::addColumn<QList<double>>("avant");       // restant, acquisN, acquisMois, pris
        QTest::addColumn<QList<double>>("precedent");   // restant, acquisN, acquisMois, pris
        QTest::addColumn<QList<double>>("stocke");      // restant, acquisN, acquisMois, pris
        QTest::addColumn<bool>("cloture");
        QTest::addColumn<double>("restant");
        QTest::addColumn<double>("acquisN");
        // Never adjusted: stored as the roll-forward of the payslip before.
        QTest::newRow("pris sur l'année N-1") << QList<double>{8, 20, 2.5, 0} << QList<double>{8, 20, 2.5, 2}
                                              << QList<double>{8, 22.5, 2.5, 10} << false << 6.0 << 22.5;
        QTest::newRow("pris au-delà du reste") << QList<double>{6, 22.5, 2.5, 4} << QList<double>{6, 22.5, 2.5, 10}
                                               << QList<double>{2, 25, 2, 1.5} << false << 0.0 << 21.0;
        QTest::newRow("clôturé") << QList<double>{6, 22.5, 2.5, 4} << QList<double>{6, 22.5, 2.5, 10}
                                 << QList<double>{27, 0, 2, 1.5} << true << 21.0 << 0.0;
        // Two more days left from last year, one less acquired this year.
        QTest::newRow("ajusté") << QList<double>{8, 20, 2.5, 0} << QList<double>{8, 20, 2.5, 2}
                                << QList<double>{10, 21.5, 2.5, 10} << false << 8.0 << 21.5;
        QTest::newRow("ajusté puis clôturé") << QList<double>{6, 22.5, 2.5, 4} << QList<double>{6, 22.5, 2.5, 10}
                                             << QList<double>{30, 0, 2, 1.5} << true << 24.0 << 0.0;
        // The previous payslip stored again unchanged: nothing moves.
        QTest::newRow("précédent inchangé") << QList<double>{8, 20, 2.5, 2} << QList<double>{8, 20, 2.5, 2}
                                            << QList<double>{10, 21.5, 2.5, 10} << false << 10.0 << 21.5;
    }
    void congesRevalides()
    {
        QFETCH(QList<double>, avant);
        QFETCH(QList<double>, precedent);
        QFETCH(QList<double>, stocke);
        QFETCH(bool, cloture);
        QFETCH(double, restant);
        QFETCH(double, acquisN);
        const auto conges = [](const QList<double>& c, bool clos) {
            return CompteursConges{c[1], c[0], c[2], c[3], clos};
        };
        const CompteursConges c =
            ReporterCongesSurBulletin(conges(precedent, false), conges(avant, false), conges(stocke, cloture));
        QCOMPARE(c.Restant, restant);
        QCOMPARE(c.AcquisN, acquisN);
        QCOMPARE(c.AcquisMois, stocke[2]);
        QCOMPARE(c.PrisMois, stocke[3]);
        QCOMPARE(c.Cloture, cloture);
    }

    // The payslip the cascade reopens: loaded with the counters carried
    // from the employee's payslip before it, as that one was corrected, its
    // own adjustment kept; not loaded at all when its lines run past the
    // lines file, since storing it would lose them.
    void revalidation()
    {
        DossierCalculMemoire d = DossierEssai();
        EnrBulletin fevrier = d.Bulletins[0];
        fevrier.Periode = QStringLiteral("202502");
        // January's roll-forward (0 and 10.5) with two days more left from
        // last year.
        fevrier.CongesRestant = 2;
        fevrier.CongesAcquisN = 10.5;
        fevrier.CongesPrisMois = 1;
        d.Bulletins.append(fevrier);
        QVERIFY(!CongesAvantValidation(d, 3));
        QVERIFY(!CongesAvantValidation(d, 0));
        const std::optional<CompteursConges> janvier = CongesAvantValidation(d, 1);
        QVERIFY(janvier);
        QCOMPARE(janvier->PrisMois, 6.0);
        // January stored again with four days taken instead of six.
        d.Bulletins[0].CongesPrisMois = 4;
        EnrBulletin enr;
        BulletinEnCours b;
        QVERIFY(ChargerBulletinARevalider(d, 2, janvier, enr, b));
        QCOMPARE(b.Lignes.size(), 7);
        QCOMPARE(b.Entete.Conges.Restant, 2.0);
        QCOMPARE(b.Entete.Conges.AcquisN, 12.5);
        QCOMPARE(b.Entete.Conges.PrisMois, 1.0);
        QCOMPARE(enr.CongesRestant, 2.0);   // the record as stored
        // Without January as it was, February's counters stand.
        QVERIFY(ChargerBulletinARevalider(d, 2, std::nullopt, enr, b));
        QCOMPARE(b.Entete.Conges.Restant, 2.0);
        QCOMPARE(b.Entete.Conges.AcquisN, 10.5);

        d.Bulletins[1].DerniereLigne = d.NbLignesCotisations() + 1;
        enr = EnrBulletin();
        b = BulletinEnCours();
        ScriptDialogues script;
        script->AttendreMessage();
        QVERIFY(!ChargerBulletinARevalider(d, 2, janvier, enr, b));
        QVERIFY2(script->Affiches.last().texte.contains(QStringLiteral("n° 2 ")),
                 qPrintable(script->Affiches.last().texte));
        QVERIFY(b.Lignes.isEmpty());
        QCOMPARE(enr.NumeroSalarie, qint16(0));
    }

    void modele()
    {
        const DossierCalculMemoire d = DossierEssai();
        BulletinEnCours b;
        AjouterLignesTotaux(b);
        CalculBulletin calcul(b, d);
        // Unknown codes and blank slots add nothing; rows come in section order.
        QCOMPARE(AppliquerModele(calcul, Modele({"C11", "", "INCONNU", "SAL"})), 2);
        QCOMPARE(b.Lignes.size(), 7);
        QCOMPARE(b.Lignes[0].Code, QStringLiteral("SAL"));
        QCOMPARE(b.Lignes[0].TypeCalcul, 50);
        QCOMPARE(b.Lignes[2].Code, QStringLiteral("C11"));
        QCOMPARE(TexteCellule(b.Lignes[2], 4), QStringLiteral("6,900"));

        BulletinEnCours vide;
        AjouterLignesTotaux(vide);
        CalculBulletin calculVide(vide, d);
        QCOMPARE(AppliquerModele(calculVide, Modele({})), 0);
        QCOMPARE(vide.Lignes.size(), 5);
    }

    void limiteLignes()
    {
        BulletinEnCours b;
        AjouterLignesTotaux(b);
        while (b.Lignes.size() < MaxLignesGrille - 1)
            b.Lignes.append(LigneBulletin());
        QVERIFY(PeutAjouterLigne(b));
        b.Lignes.append(LigneBulletin());
        QVERIFY(!PeutAjouterLigne(b));
        // A template stops at the limit too.
        const DossierCalculMemoire d = DossierEssai();
        CalculBulletin calcul(b, d);
        QCOMPARE(AppliquerModele(calcul, Modele({"SAL"})), 0);
    }

    void saisieNombre_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("borne");
        QTest::addColumn<int>("etat");
        QTest::addColumn<double>("valeur");
        const int nombre = int(EtatSaisieNombre::Nombre), entamee = int(EtatSaisieNombre::Entamee),
                  refusee = int(EtatSaisieNombre::Refusee);
        QTest::newRow("vide") << "" << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("signe") << "-" << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("virgule") << "," << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("signe et virgule") << "-," << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("montant") << "-1234,5" << BorneMontantSaisi << nombre << -1234.5;
        QTest::newRow("million") << "1234567" << BorneMontantSaisi << refusee << 0.0;
        QTest::newRow("taux de 100") << "100" << BorneTauxSaisi << refusee << 0.0;
        QTest::newRow("taux de 99,5") << "99.5" << BorneTauxSaisi << nombre << 99.5;
        QTest::newRow("lettres collées") << "abc" << BorneMontantSaisi << refusee << 0.0;
        // "1.234,50" typed shows "1,234,50", no number: the cell stays 0
        // at each key, and the box keeps the keys typed so that the last
        // ones never make a number of their own.
        QTest::newRow("tapé 1.234,") << "1,234," << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("tapé 1.234,5") << "1,234,5" << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("tapé 1.234,50") << "1,234,50" << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("tapé 1.2.3") << "1,2,3" << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("tapé 5,,") << "5,," << BorneMontantSaisi << entamee << 0.0;
        QTest::newRow("collé 1.234,50") << "1.234,50" << BorneMontantSaisi << nombre << 1234.5;
        QTest::newRow("collé 12 5") << "12 5" << BorneMontantSaisi << entamee << 0.0;
    }
    void saisieNombre()
    {
        QFETCH(QString, texte);
        QFETCH(double, borne);
        QFETCH(int, etat);
        QFETCH(double, valeur);
        double v = -1;
        QCOMPARE(int(LireSaisieNombre(texte, borne, &v)), etat);
        QCOMPARE(v, valeur);
    }

    void remplissageParType()
    {
        const DossierCalculMemoire d = DossierEssai();
        LigneBulletin l;
        l.Statut = StatutLigne::Forcee;
        ZonesSaisieLigne z = RemplirLigneDepuisType(l, d.Cotisations[3], 0, 0);   // C01, fixed amounts
        QCOMPARE(l.Statut, StatutLigne::Normale);
        QCOMPARE(l.MontantSalarial, -12.5);
        QCOMPARE(l.MontantPatronal, -25.0);
        QVERIFY(!z.MontantSalarial && !z.MontantPatronal);
        QCOMPARE(l.Libelle, QStringLiteral("Libellé C01"));

        LigneBulletin b;
        b.MontantBase = 80;
        z = RemplirLigneDepuisType(b, d.Cotisations[4], 150, 0);   // C00, base 0, flat base 150
        QCOMPARE(b.MontantBase, 150.0);
        QVERIFY(!z.MontantBase);
        b.MontantBase = 80;
        z = RemplirLigneDepuisType(b, d.Cotisations[4], 0, 0);
        QCOMPARE(b.MontantBase, 80.0);
        QVERIFY(z.MontantBase);
        QCOMPARE(b.TauxPatronal, 4.0);

        LigneBulletin h;
        z = RemplirLigneDepuisType(h, d.Cotisations[1], 0, 0);   // HEU, rate typed
        QVERIFY(z.MontantBase && z.TauxSalarial && !z.MontantSalarial);
    }

    // A contribution opens with its amounts as positive numbers and goes
    // back negative and forced.
    void forcageAllerRetour()
    {
        LigneBulletin l;
        l.Code = QStringLiteral("C11");
        l.TypeCalcul = 11;
        l.MontantSalarial = -12.5;
        l.MontantPatronal = -25;
        l.TauxSalarial = 6.9;
        SaisieForcage s = SaisieDepuisLigne(l);
        QCOMPARE(s.MontantSalarial, QStringLiteral("12,50"));
        QCOMPARE(s.MontantPatronal, QStringLiteral("25,00"));
        QVERIFY(ControlerForcage(s, 11).Ok);
        s.Libelle = QStringLiteral("Forcée");
        EcrireForcage(s, l);
        QCOMPARE(l.MontantSalarial, -12.5);
        QCOMPARE(l.MontantPatronal, -25.0);
        QCOMPARE(l.Statut, StatutLigne::Forcee);
        QCOMPARE(l.FondCode, CouleurCodeForcee);
        QCOMPARE(l.Libelle, QStringLiteral("Forcée"));

        LigneBulletin p;
        p.TypeCalcul = 50;
        p.MontantSalarial = 1000;
        const SaisieForcage sp = SaisieDepuisLigne(p);
        QCOMPARE(sp.MontantSalarial, QStringLiteral("1000,00"));
        QCOMPARE(sp.TauxPatronal, QStringLiteral("0,000"));
    }

    void controleForcage_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("plancher");
        QTest::addColumn<QString>("plafond");
        QTest::addColumn<QString>("tauxSalarial");
        QTest::addColumn<QString>("montantSalarial");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("plancherApres");
        QTest::addColumn<QString>("plafondApres");
        QTest::newRow("plafond ouvert") << "0" << "1000" << "0" << "1" << "0" << 11 << 0 << "1000" << "999999,99";
        QTest::newRow("bornes échangées") << "0" << "1000" << "500" << "1" << "0" << 11 << 0 << "500" << "1000";
        QTest::newRow("sans tranche") << "0" << "0" << "0" << "1" << "0" << 11 << 0 << "0" << "0";
        QTest::newRow("base vide") << "" << "0" << "0" << "1" << "0" << 11 << 200 << "0" << "0";
        QTest::newRow("plancher négatif") << "0" << "-1" << "0" << "1" << "0" << 11 << 11 << "-1" << "0";
        QTest::newRow("taux de 100") << "0" << "0" << "0" << "100" << "0" << 11 << 10 << "0" << "0";
        QTest::newRow("taux unitaire de 100") << "0" << "0" << "0" << "100" << "0" << 55 << 61 << "0" << "0";
        QTest::newRow("montant d'un million") << "0" << "0" << "0" << "1" << "1000000" << 11 << 11 << "0" << "0";
    }
    void controleForcage()
    {
        QFETCH(QString, base);
        QFETCH(QString, plancher);
        QFETCH(QString, plafond);
        QFETCH(QString, tauxSalarial);
        QFETCH(QString, montantSalarial);
        QFETCH(int, type);
        QFETCH(int, message);
        QFETCH(QString, plancherApres);
        QFETCH(QString, plafondApres);
        SaisieForcage s;
        s.MontantBase = base;
        s.TranchePlancher = plancher;
        s.TranchePlafond = plafond;
        s.TauxSalarial = tauxSalarial;
        s.TauxPatronal = QStringLiteral("0");
        s.MontantSalarial = montantSalarial;
        s.MontantPatronal = QStringLiteral("0");
        const ControleForcage c = ControlerForcage(s, type);
        QCOMPARE(c.Ok, message == 0);
        QCOMPARE(c.Message, message);
        QCOMPARE(s.TranchePlancher, plancherApres);
        QCOMPARE(s.TranchePlafond, plafondApres);
    }

    void calculsForcage()
    {
        SaisieForcage s;
        s.MontantBase = QStringLiteral("10");
        s.TranchePlancher = s.TranchePlafond = QStringLiteral("0");
        s.TauxSalarial = QStringLiteral("12,5");
        s.TauxPatronal = QStringLiteral("0");
        s.MontantSalarial = s.MontantPatronal = QStringLiteral("7");
        SaisieForcage unite = s;
        QVERIFY(CalculerMontantsForcage(unite, 55).Ok);
        QCOMPARE(unite.MontantSalarial, QStringLiteral("125,00"));
        QVERIFY(CalculerMontantsForcage(s, 11).Ok);
        QCOMPARE(s.MontantSalarial, QStringLiteral("1,25"));

        s.MontantBase = QStringLiteral("0");
        QVERIFY(CalculerTauxForcage(s, 11).Ok);
        QCOMPARE(s.TauxSalarial, QStringLiteral("0,000"));
        s.MontantBase = QStringLiteral("200");
        s.MontantSalarial = QStringLiteral("10");
        QVERIFY(CalculerTauxForcage(s, 11).Ok);
        QCOMPARE(s.TauxSalarial, QStringLiteral("5,000"));
    }
};

QTEST_GUILESS_MAIN(TestVieBulletin)
#include "test_vie_bulletin.moc"
