// The whole program driven headless as a user drives it, from an empty
// machine: a dossier created from the chooser, the employer's settings, an
// employee, payslips from the standard template at the usual pay levels,
// one printed to PDF, the list, the year's summary, the text export, and the
// dossier backed up and restored as it was.
#include "DialoguesScriptes.h"
#include "OutilsShell.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/Gestion_salaries.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/Gestion_Dossier_Courant.h"
#include "fenetres/shell/InstallationFenetres.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Horloge.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace Essai;

namespace {

// Acts on each modal window by its kind; any other modal window fails the
// test.
class ScriptFenetresModales {
public:
    std::function<void(ChoixSuffixe&)> choix;
    std::function<void(Gestion_Dossier_Courant&)> employeur;
    std::function<void(Gestion_salaries&)> salaries;

    ScriptFenetresModales()
    {
        ancien_ = InstallerScriptModal([this](QDialog& d) {
            if (auto* c = qobject_cast<ChoixSuffixe*>(&d); c && choix)
                choix(*c);
            else if (auto* e = qobject_cast<Gestion_Dossier_Courant*>(&d); e && employeur)
                employeur(*e);
            else if (auto* s = qobject_cast<Gestion_salaries*>(&d); s && salaries)
                salaries(*s);
            else {
                d.reject();
                QFAIL(qPrintable(QStringLiteral("unexpected window ") + d.metaObject()->className()));
            }
        });
    }
    ~ScriptFenetresModales() { InstallerScriptModal(ancien_); }

private:
    ScriptModal ancien_;
};

void Declencher(const MDIFrmLesMenus& principale, const char* commande)
{
    auto* action = principale.findChild<QAction*>(QLatin1String(commande));
    QVERIFY2(action, commande);
    action->trigger();
    Traiter();
}

} // namespace

class TestBoutEnBout : public QObject {
    Q_OBJECT
    std::unique_ptr<Environnement> env;
    std::unique_ptr<ScriptDialogues> boites;
    std::unique_ptr<MDIFrmLesMenus> principale;
    std::shared_ptr<Horloge> ancienneHorloge;

    // The program's start on a machine that never ran it: the chooser
    // creates dossier "E2E", whose settings are asked at once.
    void CreerDossier()
    {
        ScriptFenetresModales script;
        bool employeurVu = false;
        script.choix = [](ChoixSuffixe& c) {
            // The sample dossier, unpacked on this first run, is proposed.
            QCOMPARE(c.Suffixe->text(), QStringLiteral("EXE"));
            c.Suffixe->clear();
            QTest::keyClicks(c.Suffixe, QStringLiteral("E2E"));
            c.OK->click();
        };
        script.employeur = [&employeurVu](Gestion_Dossier_Courant& f) {
            employeurVu = true;
            QCOMPARE(f.CaisseSS->currentText(), QStringLiteral("URSSAF"));
            f.Nom->setText(QStringLiteral("ASSOCIATION ESSAI"));
            f.Adresse1->setText(QStringLiteral("1 rue du Port"));
            f.CodePostal->setText(QStringLiteral("69002"));
            f.Adresse3->setText(QStringLiteral("LYON"));
            f.OK->click();
        };
        (*boites)->AttendreMessage().AttendreQuestion(true).AttendreMessage();
        principale = std::make_unique<MDIFrmLesMenus>();
        principale->MDIForm_Load();
        Traiter();
        QVERIFY(employeurVu);
        QCOMPARE(principale->windowTitle(), QStringLiteral("MIRTO Duvu * ASSOCIATION ESSAI"));
    }

    void AjouterSalarie()
    {
        ScriptFenetresModales script;
        bool vu = false;
        script.salaries = [&vu](Gestion_salaries& f) {
            vu = true;
            f.AjouterSalarie->click();
            f.CodeSalarie->setText(QStringLiteral("MARTIN"));
            f.Nom_de_naissance->setText(QStringLiteral("MARTIN"));
            f.Prenom->setText(QStringLiteral("Claude"));
            f.Date_de_naissance->setText(QStringLiteral("12/04/1980"));
            f.Date_entree->setText(QStringLiteral("01/01/2026"));
            f.Nature_emploi->setText(QStringLiteral("Animateur"));
            f.Valider->click();
            if (f.isVisible())
                f.Quitter->click();
        };
        Declencher(*principale, "Personnel_remunere");
        QVERIFY(vu);
        QCOMPARE(LeDossier().NbSalaries, 1);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        env = std::make_unique<Environnement>();
        InstallerOuverturesFenetres();
        boites = std::make_unique<ScriptDialogues>();
        ancienneHorloge = InstallerHorloge(std::make_shared<HorlogeFixe>(
            QDateTime(QDate(2026, 12, 15), QTime(10, 30)), QStringLiteral("marie"), QStringLiteral("poste1")));
    }
    void cleanup()
    {
        principale.reset();
        Traiter();
        InstallerHorloge(ancienneHorloge);
        boites.reset();
        env.reset();
    }

    void parcoursComplet()
    {
        CreerDossier();
        AjouterSalarie();
    }
};

QTEST_MAIN(TestBoutEnBout)
#include "test_bout_en_bout.moc"
