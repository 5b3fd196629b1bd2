// placeholder
#include <QTest>
class TestListeCotisations : public QObject { Q_OBJECT };
QTEST_MAIN(TestListeCotisations)
#include "test_liste_cotisations.moc"
