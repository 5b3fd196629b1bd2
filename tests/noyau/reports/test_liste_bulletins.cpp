// The payslip list's rows: the period's payslips in period then
// employee-code order, one employee or all, and the "TOTAUX" row.
#include "DossierRapports.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reports/ListeBulletinsDonnees.h"

#include <QTest>

using namespace Essai;

namespace {
// Amounts in the list's format.
QString M(double v)
{
    return FormaterNombre(v, QStringLiteral("###,##0.00"));
}
// Hours in the list's format.
QString H(double v)
{
    return FormaterNombre(v, QStringLiteral("#,##0.00"));
}
// Cells as one text with "|" between them, as the expected strings are written.
QString Texte(const LigneListeBulletins& l)
{
    return Cellules(l.Cellules);
}
}

class TestListeBulletins : public QObject {
    Q_OBJECT

    EssaiRapports essai;

private slots:
    void init() { essai.Preparer(); }
    void cleanup() { essai.Liberer(); }

    // Months are of 2025. salarie 0 means every employee. numeros lists the payslip numbers in row
    // order.
    void lignes_et_totaux_data()
    {
        QTest::addColumn<int>("mois0");
        QTest::addColumn<int>("mois1");
        QTest::addColumn<int>("salarie");
        QTest::addColumn<QStringList>("numeros");
        QTest::addColumn<QString>("totaux");
        // Totals row over January and February: hours, then three amount columns, then the totals
        // row's own key cell and 0 as its number.
        const QString deuxMois = QStringLiteral("|||TOTAUX|%1|%2|%3|%4|ZZZZZZZZZZZZZZ|0")
                                     .arg(H(371.67), M(4700), M(4574.75),
                                          M(4524.75));
        // The rows run 2, 1, 3: row order follows period then employee code, not payslip number.
        QTest::newRow("janvier a fevrier") << 1 << 2 << 0 << QStringList{"2", "1", "3"} << deuxMois;
        // Swapped bounds must give the same rows and totals.
        QTest::newRow("bornes echangees") << 2 << 1 << 0 << QStringList{"2", "1", "3"} << deuxMois;
        // Employee 2 has only payslip 1 in these two months.
        QTest::newRow("un salarie") << 1 << 2 << 2 << QStringList{"1"}
                                    << QStringLiteral("|||TOTAUX|%1|%2|%3|%4|ZZZZZZZZZZZZZZ|0")
                                           .arg(H(151.67), M(2000), M(1905), M(1855));
        // No payslip in June: no rows, and the totals row holds zeros, %2 filling all three amount
        // columns.
        QTest::newRow("aucun bulletin") << 6 << 6 << 0 << QStringList{}
                                        << QStringLiteral("|||TOTAUX|%1|%2|%2|%2|ZZZZZZZZZZZZZZ|0").arg(H(0), M(0));
    }
    void lignes_et_totaux()
    {
        QFETCH(int, mois0);
        QFETCH(int, mois1);
        QFETCH(int, salarie);
        QFETCH(QStringList, numeros);
        QFETCH(QString, totaux);
        const ListeBulletinsDonnees liste =
            ListerBulletins({mois0, QStringLiteral("2025"), mois1, QStringLiteral("2025")}, salarie);
        QStringList lus;
        for (const LigneListeBulletins& l : liste.Lignes)
            lus << l.Cellules[ColonnesListeBulletins::Numero - 1];
        QCOMPARE(lus, numeros);
        QCOMPARE(Texte(liste.Totaux), totaux);
    }

    // January has two payslips. The first row is E001's payslip number 2: code, names, period,
    // hours in "##0.00", then the amounts, with the last two equal. The key is the period followed
    // by the employee code.
    void ligne_d_un_bulletin()
    {
        const ListeBulletinsDonnees liste = ListerBulletins({1, QStringLiteral("2025"), 1, QStringLiteral("2025")}, 0);
        QCOMPARE(liste.Lignes.size(), 2);
        QCOMPARE(Texte(liste.Lignes[0]), QStringLiteral("E001|DUPONT|Jean|Janvier 2025|%1|%2|%3|%3|202501E001|2")
                                             .arg(FormaterNombre(120, QStringLiteral("##0.00")), M(1500), M(1478.75)));
        QCOMPARE(liste.Lignes[0].NumeroBulletin, 2);
        // The totals row belongs to no payslip, so its number is 0.
        QCOMPARE(liste.Totaux.NumeroBulletin, 0);
    }
};

QTEST_GUILESS_MAIN(TestListeBulletins)
#include "test_liste_bulletins.moc"
