// Qt's own dialogs speak French like the program, whatever the language of
// the desktop it is started from.
#include "fenetres/platform/DialoguesQt.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {
// A button's words without the mark of its access key, which the theme decides.
QString SansRaccourci(QString texte)
{
    // Every ampersand goes, so "&Annuler" and "Annul&er" both compare as "Annuler".
    return texte.remove(QLatin1Char('&'));
}
} // namespace

class TestDialoguesQt : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before any test function, so the translations are in place before any
    // dialog below is built.
    void initTestCase()
    {
        // An English desktop: the French words come from the program alone.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(InstallerTraductionsQt(), "Qt's French translations (qt6-translations-l10n) are not installed");
        // A second call must succeed as well.
        QVERIFY(InstallerTraductionsQt());
    }

    // Each row gives the accept mode and the French word expected on that mode's accept button.
    void dialogueDeFichier_data()
    {
        QTest::addColumn<bool>("enregistrer");
        QTest::addColumn<QString>("valider");
        QTest::newRow("enregistrer") << true << "Enregistrer";
        QTest::newRow("ouvrir") << false << "Ouvrir";
    }
    void dialogueDeFichier()
    {
        QFETCH(bool, enregistrer);
        QFETCH(QString, valider);
        QFileDialog dialogue(nullptr, QStringLiteral("Enregistrer sous..."), QDir::tempPath());
        // Only Qt's own widget dialog has the button box and the named labels looked up below; a
        // native dialog would not have them.
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
        dialogue.setAcceptMode(enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        auto* boutons = dialogue.findChild<QDialogButtonBox*>();
        QVERIFY(boutons);
        QPushButton* annuler = boutons->button(QDialogButtonBox::Cancel);
        QVERIFY(annuler);
        QCOMPARE(SansRaccourci(annuler->text()), QStringLiteral("Annuler"));
        // The accept button's role follows the mode: Save when saving, Open when opening.
        QPushButton* accepter = boutons->button(enregistrer ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        QVERIFY(accepter);
        QCOMPARE(SansRaccourci(accepter->text()), valider);
        auto* nom = dialogue.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        QVERIFY(nom);
        QCOMPARE(SansRaccourci(nom->text()), QStringLiteral("Nom de fichier :"));
        auto* regarder = dialogue.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(regarder);
        // The "look in" label only has to lose its English wording, whatever French text takes its
        // place.
        QVERIFY2(!regarder->text().contains(QStringLiteral("Look")), qPrintable(regarder->text()));
    }

    void boiteDeMessage()
    {
        // Yes and No are standard buttons, so their words come from Qt's translations, not from
        // the program's own strings.
        QMessageBox boite(QMessageBox::Question, QStringLiteral("MIRTO Duvu"), QStringLiteral("Quitter MIRTO Duvu"),
                          QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(SansRaccourci(boite.button(QMessageBox::Yes)->text()), QStringLiteral("Oui"));
        QCOMPARE(SansRaccourci(boite.button(QMessageBox::No)->text()), QStringLiteral("Non"));
    }
};

QTEST_MAIN(TestDialoguesQt)
#include "test_dialogues_qt.moc"
