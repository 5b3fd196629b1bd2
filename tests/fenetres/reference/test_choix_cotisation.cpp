// placeholder
#include <QTest>
class TestChoixCotisation : public QObject { Q_OBJECT };
QTEST_MAIN(TestChoixCotisation)
#include "test_choix_cotisation.moc"
