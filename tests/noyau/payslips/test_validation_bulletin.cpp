// The checks of a payslip's entry before it is stored, and the header checks
// of the tab strip: limits of every box, their order, the period between the
// employee's previous and next payslips, and the line codes.
#include "noyau/reference/ValidationCotisation.h"
#include "noyau/common/Catalogue.h"
#include "noyau/payslips/ValidationBulletin.h"

#include <QTest>

namespace M = MessagesValidation;

Q_DECLARE_METATYPE(ChampBulletin)

namespace {

// Builds an entry that passes every check, so each test changes one box and sees only that box's
// refusal. Its March 2026 period comes right after the floor 202602, the first month accepted, and
// its numbers use the decimal comma.
SaisieBulletin SaisieValide()
{
    SaisieBulletin s;
    s.Annee = 2026;
    s.Mois = 3;
    s.PeriodePlancher = QStringLiteral("202602");
    s.DateVersement = QStringLiteral("31/03/2026");
    s.TxAbattementCSG = QStringLiteral("1,75");
    s.TxAbattementFraisProfessionnels = QStringLiteral("0");
    s.BaseForfaitaire = QStringLiteral("0,000");
    s.HeuresTravailleesNormales = QStringLiteral("151,67");
    s.JoursTravailles = QStringLiteral("21");
    s.SMICHoraire = QStringLiteral("12,31");
    s.CongesRestant = QStringLiteral("0,0");
    s.CongesAcquisN = QStringLiteral("0,0");
    s.CongesAcquisMois = QStringLiteral("2,5");
    s.CongesPrisMois = QStringLiteral("0,0");
    return s;
}

// Gives limites() a writable reference to the text of any box named in a row. Any field not listed
// here, such as MoisFeuille or CodeSalarie, falls to the default and would overwrite the
// leave-taken box, so rows must use only the fields listed.
QString& Texte(SaisieBulletin& s, ChampBulletin champ)
{
    switch (champ) {
    case ChampBulletin::DateVersement: return s.DateVersement;
    case ChampBulletin::TextHautBulletin: return s.TextHautBulletin;
    case ChampBulletin::TextBasBulletin: return s.TextBasBulletin;
    case ChampBulletin::TxAbattementCSG: return s.TxAbattementCSG;
    case ChampBulletin::TxAbattementFraisProfessionnels: return s.TxAbattementFraisProfessionnels;
    case ChampBulletin::BaseForfaitaire: return s.BaseForfaitaire;
    case ChampBulletin::HeuresTravailleesNormales: return s.HeuresTravailleesNormales;
    case ChampBulletin::JoursTravailles: return s.JoursTravailles;
    case ChampBulletin::SMICHoraire: return s.SMICHoraire;
    case ChampBulletin::CongesRestant: return s.CongesRestant;
    case ChampBulletin::CongesAcquisN: return s.CongesAcquisN;
    case ChampBulletin::CongesAcquisMois: return s.CongesAcquisMois;
    default: return s.CongesPrisMois;
    }
}

// The code is what validation looks up through Existe; calculation type 50 is kept fixed for every
// test row.
LigneBulletin Ligne(const QString& code)
{
    LigneBulletin l;
    l.Code = code;
    l.TypeCalcul = 50;
    return l;
}

bool Existe(const QString& code)
{
    return code == QLatin1String("SAL") || code == QLatin1String("CSG");
}

} // namespace

class TestValidationBulletin : public QObject {
    Q_OBJECT

private slots:
    // Each box at and beyond its limits, as the user may type it: with ","
    // or ".", with blanks between thousands; the message box and the tab.
    void limites_data()
    {
        QTest::addColumn<ChampBulletin>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("message");   // 0 accepted
        using C = ChampBulletin;
        // The catalogue's invalid-value message, expected where the text cannot be read as a
        // number or a date at all. This differs from a readable value outside its range, which
        // gets the box's own message.
        const int NAN_ = TextesCatalogue::BoiteValeurInvalide;
        QTest::newRow("abattement CSG 100") << C::TxAbattementCSG << "100" << 0;
        QTest::newRow("abattement CSG 0") << C::TxAbattementCSG << "0" << 0;
        QTest::newRow("abattement CSG 100,001") << C::TxAbattementCSG << "100,001" << M::AbattementCSG;
        QTest::newRow("abattement CSG -0.01") << C::TxAbattementCSG << "-0.01" << M::AbattementCSG;
        QTest::newRow("abattement CSG texte") << C::TxAbattementCSG << "abc" << NAN_;
        QTest::newRow("abattement CSG vide") << C::TxAbattementCSG << "" << NAN_;
        QTest::newRow("abattement frais 100") << C::TxAbattementFraisProfessionnels << "100.000" << 0;
        QTest::newRow("abattement frais 101") << C::TxAbattementFraisProfessionnels << "101" << M::AbattementFraisProfessionnels;
        // A no-break space between thousands is accepted as well as the plain blanks of the next
        // row. Both readings of the same million are refused for its size, not as unreadable.
        QTest::newRow("base forfaitaire 999 999,99") << C::BaseForfaitaire << QStringLiteral("999\u00A0999,99") << 0;
        QTest::newRow("base forfaitaire 1 000 000") << C::BaseForfaitaire << "1 000 000,000" << M::MontantHorsLimites;
        QTest::newRow("base forfaitaire 1,000,000.00") << C::BaseForfaitaire << "1,000,000.00" << M::MontantHorsLimites;
        QTest::newRow("base forfaitaire -1") << C::BaseForfaitaire << "-1" << M::MontantHorsLimites;
        QTest::newRow("heures 260") << C::HeuresTravailleesNormales << "260" << 0;
        QTest::newRow("heures 260,01") << C::HeuresTravailleesNormales << "260,01" << M::Heures;
        QTest::newRow("heures -1") << C::HeuresTravailleesNormales << "-1" << M::Heures;
        // A blank that does not separate a group of three digits makes the text unreadable, unlike
        // thousands grouping.
        QTest::newRow("heures 1 5") << C::HeuresTravailleesNormales << "1 5" << NAN_;
        QTest::newRow("SMIC 12,0.2") << C::SMICHoraire << "12,0.2" << NAN_;
        QTest::newRow("jours 31") << C::JoursTravailles << "31" << 0;
        QTest::newRow("jours 31.5") << C::JoursTravailles << "31.5" << M::Jours;
        QTest::newRow("SMIC 1") << C::SMICHoraire << "1" << 0;
        QTest::newRow("SMIC 999,999") << C::SMICHoraire << "999,999" << 0;
        QTest::newRow("SMIC 1000") << C::SMICHoraire << "1 000" << M::SMICHoraire;
        QTest::newRow("SMIC 0,99") << C::SMICHoraire << "0,99" << M::SMICHoraire;
        QTest::newRow("restant -99,9") << C::CongesRestant << "-99,9" << 0;
        QTest::newRow("restant -100") << C::CongesRestant << "-100" << M::Conges;
        QTest::newRow("acquis N 100") << C::CongesAcquisN << "100" << M::Conges;
        QTest::newRow("acquis mois texte") << C::CongesAcquisMois << "2,5j" << NAN_;
        QTest::newRow("pris 99.9") << C::CongesPrisMois << "99.9" << 0;
        QTest::newRow("date d/m/yyyy") << C::DateVersement << "5/3/2026" << 0;
        QTest::newRow("date impossible") << C::DateVersement << "31/02/2026" << NAN_;
        QTest::newRow("date vide") << C::DateVersement << "" << NAN_;
        // Trailing blanks on the third line keep it at three lines. A trailing CR LF, as two rows
        // below, opens an empty fourth line and is refused.
        QTest::newRow("haut trois lignes") << C::TextHautBulletin << "a\r\nb\r\nc   " << 0;
        QTest::newRow("haut quatre lignes") << C::TextHautBulletin << "a\r\nb\r\nc\r\nd" << M::TexteTropLong;
        QTest::newRow("haut trois lignes et retour") << C::TextHautBulletin << "a\r\nb\r\nc\r\n" << M::TexteTropLong;
        QTest::newRow("bas quatre lignes LF") << C::TextBasBulletin << "a\nb\nc\nd" << M::TexteTropLong;
    }
    // Sets one box, then validates with a single known SAL line so the line checks never
    // interfere. When refused, the field must be the one changed. Free text boxes carry no tab,
    // leave counters point to the leave tab, and every other box points to the header-and-footer
    // tab.
    void limites()
    {
        QFETCH(ChampBulletin, champ);
        QFETCH(QString, texte);
        QFETCH(int, message);
        SaisieBulletin s = SaisieValide();
        Texte(s, champ) = texte;
        const auto refus = ControlerValidation(s, {Ligne(QStringLiteral("SAL"))}, Existe);
        QCOMPARE(refus ? refus->Message : 0, message);
        if (!refus)
            return;
        QCOMPARE(refus->Champ, champ);
        const bool texteLibre = champ == ChampBulletin::TextHautBulletin || champ == ChampBulletin::TextBasBulletin;
        // Relies on the leave counters being consecutive in ChampBulletin, from CongesRestant to
        // CongesPrisMois.
        const bool conge = champ >= ChampBulletin::CongesRestant && champ <= ChampBulletin::CongesPrisMois;
        if (texteLibre)
            QVERIFY(!refus->Onglet);
        else
            QCOMPARE(*refus->Onglet, conge ? OngletBulletin::Conges : OngletBulletin::EnteteEtPied);
    }

    // Previous payslip in February: March is the first period accepted. A
    // stored payslip followed by the employee's May payslip must stay before
    // May, or revalidating May after it could never succeed.
    void periode_data()
    {
        QTest::addColumn<int>("mois");
        QTest::addColumn<QString>("suivante");
        QTest::addColumn<bool>("acceptee");
        // The floor from SaisieValide is 202602, so February itself and anything earlier are
        // refused.
        QTest::newRow("février") << 2 << "" << false;
        QTest::newRow("janvier") << 1 << "" << false;
        QTest::newRow("mars") << 3 << "" << true;
        QTest::newRow("décembre") << 12 << "" << true;
        // With the next payslip in 202605, the period must be strictly before it: April passes,
        // May and June do not.
        QTest::newRow("avril avant mai") << 4 << "202605" << true;
        QTest::newRow("mai, la période du suivant") << 5 << "202605" << false;
        QTest::newRow("juin après le suivant") << 6 << "202605" << false;
    }
    void periode()
    {
        QFETCH(int, mois);
        QFETCH(QString, suivante);
        QFETCH(bool, acceptee);
        SaisieBulletin s = SaisieValide();
        s.Mois = mois;
        s.PeriodeSuivante = suivante;
        // No lines are passed, so only the header checks can refuse.
        const auto refus = ControlerValidation(s, {}, Existe);
        QCOMPARE(!refus, acceptee);
        if (refus)
            QCOMPARE(*refus, (RefusSaisie{M::PeriodeRefusee, OngletBulletin::EnteteEtPied, ChampBulletin::MoisFeuille}));
        // A month that cannot be changed any more is not checked.
        s.MoisActif = false;
        // With the month locked, even a refused period yields no refusal.
        QVERIFY(!ControlerValidation(s, {}, Existe));
        // Floor 200001: January 2000 equals the floor and is refused, February is the month after
        // and passes.
        QVERIFY(!PeriodeAcceptee(2000, 1, QStringLiteral("200001"), QString()));
        QVERIFY(PeriodeAcceptee(2000, 2, QStringLiteral("200001"), QString()));
    }

    // The checks come in their order; the payment date is rewritten as soon
    // as it is read, whatever comes after.
    void ordreEtDate()
    {
        SaisieBulletin s = SaisieValide();
        // Both the period (January, before the floor) and the SMIC (0) are wrong; the period is
        // reported because it is checked first.
        s.Mois = 1;
        s.SMICHoraire = QStringLiteral("0");
        QCOMPARE(ControlerValidation(s, {}, Existe)->Message, M::PeriodeRefusee);
        s.Mois = 3;
        // The date is read and rewritten zero-padded in s itself, even though the SMIC refusal
        // that follows ends validation.
        s.DateVersement = QStringLiteral("5/3/2026");
        QCOMPARE(ControlerValidation(s, {}, Existe)->Message, M::SMICHoraire);
        QCOMPARE(s.DateVersement, QStringLiteral("05/03/2026"));
        s.SMICHoraire = QStringLiteral("12,31");
        // A bad leave box and an unknown line code together: the box refusal wins, so box checks
        // run before line codes.
        s.CongesPrisMois = QStringLiteral("x");
        QCOMPARE(ControlerValidation(s, {Ligne(QStringLiteral("???"))}, Existe)->Message, TextesCatalogue::BoiteValeurInvalide);
        // The flat-rate base is not checked while its box is disabled.
        s = SaisieValide();
        s.BaseForfaitaire = QStringLiteral("x");
        s.BaseForfaitaireActive = false;
        QVERIFY(!ControlerValidation(s, {}, Existe));
    }

    // The first row whose code is empty or no line type stops validation on
    // the lines tab with that row; total rows are passed over.
    void codesDesLignes()
    {
        SaisieBulletin s = SaisieValide();
        // A total row sits between two known codes and is skipped, so this list passes.
        QVector<LigneBulletin> lignes{Ligne(QStringLiteral("SAL")), LigneTotal(StatutLigne::TotalRSC),
                                      Ligne(QStringLiteral("CSG"))};
        QVERIFY(!ControlerValidation(s, lignes, Existe));
        // The empty code lands at index 3, the unknown XYZ at index 4. Both are refused with
        // CodeInconnu, and the first one, row 3 counting the total row, is reported.
        lignes.append(Ligne(QString()));
        lignes.append(Ligne(QStringLiteral("XYZ")));
        auto refus = ControlerValidation(s, lignes, Existe);
        QCOMPARE(*refus, (RefusSaisie{BoitesLignes::CodeInconnu, OngletBulletin::Lignes, ChampBulletin::ListeCotisations, 3}));
        // Once the empty row is gone, XYZ moves to index 3 and is refused in its turn.
        lignes.remove(3);
        refus = ControlerValidation(s, lignes, Existe);
        QCOMPARE(refus->Ligne, 3);
    }

    // Leaving the header: an employee must be chosen first; only enabled
    // boxes are checked; a refused period is shown and the header is
    // unlocked all the same.
    void controleEntete()
    {
        SaisieBulletin s = SaisieValide();
        // The employee box is enabled but no employee number has been set, so the header is
        // refused on CodeSalarie.
        s.CodeSalarieActif = true;
        QCOMPARE(*ControlerEntete(s), (RefusSaisie{M::SalarieNonChoisi, OngletBulletin::EnteteEtPied,
                                                    ChampBulletin::CodeSalarie}));
        s.NumeroSalarie = 4;
        QVERIFY(!ControlerEntete(s));
        // Forty days is beyond the 31 accepted, but only while the box is enabled.
        s.JoursTravailles = QStringLiteral("40");
        QCOMPARE(ControlerEntete(s)->Message, M::Jours);
        s.JoursTravaillesActif = false;
        QVERIFY(!ControlerEntete(s));
        // February equals the floor, so the period is refused. Arreter stays false, leaving the
        // header free to be left.
        s.Mois = 2;
        const auto refus = ControlerEntete(s);
        QCOMPARE(refus->Message, M::PeriodeRefusee);
        QVERIFY(!refus->Arreter);
        // The payment date and the leave counters belong to validation only.
        s = SaisieValide();
        s.DateVersement = QStringLiteral("x");
        s.CongesRestant = QStringLiteral("x");
        QVERIFY(!ControlerEntete(s));
    }
};

// Runs the tests under a core application with no windows. The moc file is included because the
// test class is declared in this source file.
QTEST_GUILESS_MAIN(TestValidationBulletin)
#include "test_validation_bulletin.moc"
