/*
 * An empty Qt test case with one no-op slot, run without a GUI.
 */
#include <QTest>
class TestCalcul : public QObject {
    Q_OBJECT
private slots:
    void vide() {}
};
QTEST_GUILESS_MAIN(TestCalcul)
#include "test_calcul.moc"
