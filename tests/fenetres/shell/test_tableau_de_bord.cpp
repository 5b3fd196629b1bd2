#include <QTest>
class TestTableauDeBord : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestTableauDeBord)
#include "test_tableau_de_bord.moc"
