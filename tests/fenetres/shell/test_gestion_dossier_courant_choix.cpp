// The chooser with this part's commands installed: a backup from its
// button, the deletion of the dossier, its restore from that backup byte for
// byte, and a new dossier that opens its employer settings without a way out
// but OK.
#include "FenetreStable.h"
#include "EssaiDossiers.h"
#include "ExempleEssai.h"
#include "LocaleEssai.h"
#include "fenetres/common/Arret.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "OutilsShell.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/CommandesSauvegarde.h"
#include "fenetres/shell/Gestion_Dossier_Courant.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/VerrouDossier.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>

using namespace Essai;

namespace {

// Maps each top-level file name, hidden ones included, to its bytes; keying by name lets two
// snapshots of the same folder be compared directly. Files whose path ends in access.dnd are left
// out.
QMap<QString, QByteArray> Contenu(const QString& dossier)
{
    QMap<QString, QByteArray> contenu;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString chemin = it.next();
        if (!chemin.endsWith(QLatin1String("access.dnd")))
            contenu.insert(QFileInfo(chemin).fileName(), Lire(chemin));
    }
    return contenu;
}

// How the clerk leaves the employer settings without a new OK.
enum class Sortie { Annuler, CaseDeFermeture, Echap };

// The sample's employer settings opened from the menu, the ceiling and the
// SMIC moved and OK clicked; `avant(fenetre)` runs before OK, `apres` after.
void ModifierParametresExemple(const std::function<void(Gestion_Dossier_Courant&)>& avant,
                               const std::function<void(Gestion_Dossier_Courant&)>& apres)
{
    // `vu` is checked after the script is removed, so a window that never opened fails the test.
    bool vu = false;
    ScriptModal ancien = InstallerScriptModal([&](QDialog& d) {
        auto& f = static_cast<Gestion_Dossier_Courant&>(d);
        vu = true;
        // Both values are changed before `avant`, so a hook can add its own setup to the same
        // edit.
        f.PlafondSS->setText(QStringLiteral("4100"));
        f.SMICHoraire->setText(QStringLiteral("12,31"));
        avant(f);
        f.OK->click();
        // `apres` runs once OK has returned, whether or not OK closed the window.
        apres(f);
    });
    OuvrirParametresEmployeur(false);
    InstallerScriptModal(ancien);
    QVERIFY(vu);
}

// Notes, for each box shown, whether the hourglass was up, and passes the
// box on to the script.
class BoitesSousSablier final : public Dialogues {
public:
    // Keeps a reference to the wrapped script, which must outlive this object.
    explicit BoitesSousSablier(Dialogues& script) : script_(script) {}
    QStringList sousSablier;   // the texts of the boxes shown under it

    // Each override notes the text or title first, then forwards unchanged, so the scripted
    // answers are the same as without this wrapper.
    void Message(const QString& titre, const QString& texte, IconeMessage icone) override
    {
        Noter(texte);
        script_.Message(titre, texte, icone);
    }
    bool Question(const QString& titre, const QString& texte, IconeMessage icone, bool ouiParDefaut) override
    {
        Noter(texte);
        return script_.Question(titre, texte, icone, ouiParDefaut);
    }
    Reponse QuestionAvecAnnuler(const QString& titre, const QString& texte, IconeMessage icone,
                                Reponse parDefaut) override
    {
        Noter(texte);
        return script_.QuestionAvecAnnuler(titre, texte, icone, parDefaut);
    }
    QString FichierEnregistrer(const DemandeFichier& demande) override
    {
        Noter(demande.titre);
        return script_.FichierEnregistrer(demande);
    }
    QString FichierOuvrir(const DemandeFichier& demande) override
    {
        Noter(demande.titre);
        return script_.FichierOuvrir(demande);
    }
    QString ChoisirDossier(const QString& titre, const QString& dossierInitial) override
    {
        Noter(titre);
        return script_.ChoisirDossier(titre, dossierInitial);
    }

private:
    void Noter(const QString& texte)
    {
        // Notes only when an override cursor is set and it is the wait cursor; with no override
        // cursor nothing is noted.
        if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
            sousSablier.append(texte);
    }
    Dialogues& script_;
};

// Notes whether the hourglass is up each time the progress bar moves on.
struct BarreSousSablier {
    // `figures` counts the bar's non-zero moves and `sousSablier` those made under the wait
    // cursor; the test wants the two equal.
    int figures = 0, sousSablier = 0;
    explicit BarreSousSablier(QProgressBar* barre)
    {
        // With `barre` as context the connection ends when the bar is destroyed; `this` is
        // captured, so the struct must stay at the same address while the bar can still move.
        QObject::connect(barre, &QProgressBar::valueChanged, barre, [this](int valeur) {
            if (valeur == 0)
                return;   // the bar set back
            ++figures;
            // The bool adds 1 when the wait cursor is up and 0 otherwise.
            sousSablier +=
                QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
    }
};

} // namespace

// Registers Sortie with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Sortie)

class TestGestionDossierCourantChoix : public QObject {
    Q_OBJECT
    DonneesDEssai essai;
    // The end-of-program handler replaced in init, reinstalled in cleanup.
    std::function<void()> ancienneFin;

    DialoguesScriptes& Boites() { return essai.Boites(); }

private slots:
    // The French locale is set once for every test in the class.
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        // Each test starts with the chooser's run state reset, a settings file inside the test
        // data, an empty end-of-program handler and this part's archive commands and employer
        // window registered.
        ChoixSuffixe::ReinitialiserExecution();
        LesParametres().FichierParametres = essai.Donnees() + QStringLiteral("/VADAVIRI.INI");
        ancienneFin = InstallerFinProgramme([] {});
        EnregistrerCommandesArchives();
        EnregistrerOuvertureGestionDossierCourant();
    }
    void cleanup()
    {
        // Undoes init: commands cleared, no new-dossier hook, the old end-of-program handler back,
        // the dossier lock released and fault injection turned off before the test data is freed.
        LesCommandesArchives() = {};
        InstallerParametresNouveauDossier(nullptr);
        InstallerFinProgramme(ancienneFin);
        VerrouDossierOuvert().Liberer();
        InjectionPannes::Desactiver();
        essai.Liberer();
    }

    // OK told that the disk did not confirm the employer's record, then the
    // window left without OK: the save begun is finished all the same, now
    // or, when the disk still fails, at the next opening, each fund and line
    // type carried over once, as a save without a hitch does; till then the
    // dossier is closed.
    void enregistrementNonConfirmePuisSortie_data()
    {
        QTest::addColumn<Sortie>("sortie");
        QTest::addColumn<bool>("disqueRetabli");
        QTest::newRow("Annuler") << Sortie::Annuler << true;
        QTest::newRow("case de fermeture") << Sortie::CaseDeFermeture << true;
        QTest::newRow("Echap") << Sortie::Echap << true;
        QTest::newRow("Annuler, disque toujours en panne") << Sortie::Annuler << false;
    }
    void enregistrementNonConfirmePuisSortie()
    {
        QFETCH(Sortie, sortie);
        QFETCH(bool, disqueRetabli);
        // `boites` records the questions and messages shown; the previous dialogs are kept in
        // `script` and reinstalled at the end.
        auto boites = std::make_shared<BoitesNoteesOui>();
        const std::shared_ptr<Dialogues> script = InstallerDialogues(boites);
        DeballerExemple(essai);
        const QString dossier = DossierExemple(essai);
        // `ouvrir` names the sample dossier and requires it to open; `fermer` closes its files and
        // releases its lock.
        const auto ouvrir = [] {
            DesignerDossier(kSuffixeExemple);
            QCOMPARE(OuvrirDossier(true), ResultatOuverture::Ouvert);
        };
        const auto fermer = [] {
            FermerFichiersDossier();
            VerrouDossierOuvert().Liberer();
        };
        // One open and close first, so the baseline `ouvert` already holds whatever an opening
        // changes and only the save shows in the comparisons.
        ouvrir();
        fermer();
        const QMap<QString, QByteArray> ouvert = FichiersDossier(dossier);

        // The same save without a hitch.
        ouvrir();
        // Control run without faults: after OK the window is gone, and it changes 1 employer, 3
        // fund and 11 line type records, with two questions and no message.
        ModifierParametresExemple([](Gestion_Dossier_Courant&) {}, [](Gestion_Dossier_Courant& f) {
            QVERIFY(!f.isVisible());
        });
        fermer();
        const QMap<QString, QByteArray> controle = FichiersDossier(dossier);
        QCOMPARE(EnregistrementsChanges(ouvert, controle, kFichierAssociation), 1);
        QCOMPARE(EnregistrementsChanges(ouvert, controle, kFichierCaisses), 3);
        QCOMPARE(EnregistrementsChanges(ouvert, controle, kFichierCotisations), 11);
        QCOMPARE(boites->questions.size(), 2);
        QCOMPARE(boites->messages, QStringList());
        // The files go back to `ouvert` so the faulty run starts from the same bytes as the
        // control run.
        RetablirDossier(dossier, ouvert);
        boites->questions.clear();

        ouvrir();
        ModifierParametresExemple(
            [](Gestion_Dossier_Courant&) {
                // The trace of the save is flushed (the file, then its
                // folder); the employer's record is not.
                InjectionPannes::EchouerSynchronisationsApres(2);
            },
            [&](Gestion_Dossier_Courant& f) {
                // The unconfirmed write keeps the window open and tells one message naming the
                // employer file.
                QVERIFY(f.isVisible());
                QCOMPARE(boites->messages, QStringList{NonConfirmeExemple(QStringLiteral("Associat."))});
                // When the disk is back before the window is left, finishing the save on the way
                // out can succeed.
                if (disqueRetabli)
                    InjectionPannes::Desactiver();
                switch (sortie) {
                case Sortie::Annuler: f.Annuler->click(); break;
                case Sortie::CaseDeFermeture: f.close(); break;
                case Sortie::Echap: QTest::keyClick(&f, Qt::Key_Escape); break;
                }
                QVERIFY(!f.isVisible());
            });
        // The input flags are back to "NNNNNN" whichever way the window was left.
        QCOMPARE(LaSession().DrapeauxSaisie, QStringLiteral("NNNNNN"));
        // The dossier stays open and locked only when the disk came back; otherwise it has been
        // closed.
        QCOMPARE(DossierOuvertVerrouille(), disqueRetabli);
        const QStringList ditsEnQuittant = boites->messages;
        boites->messages.clear();
        // With the disk still failing, the faults are lifted and the dossier reopened, and that
        // opening finishes the save.
        if (!disqueRetabli) {
            InjectionPannes::Desactiver();
            fermer();
            ouvrir();
        }
        fermer();
        const QMap<QString, QByteArray> apres = FichiersDossier(dossier);
        QCOMPARE(EnregistrementsChanges(ouvert, apres, kFichierAssociation), 1);
        QCOMPARE(EnregistrementsChanges(ouvert, apres, kFichierCaisses), 3);
        QCOMPARE(EnregistrementsChanges(ouvert, apres, kFichierCotisations), 11);
        // Both paths end byte for byte as the control run did, so nothing is carried over twice.
        QCOMPARE(apres, controle);
        QCOMPARE(boites->questions.size(), 2);
        if (disqueRetabli) {
            QCOMPARE(ditsEnQuittant,
                     (QStringList{NonConfirmeExemple(QStringLiteral("Associat.")),
                                  LireMessage(TextesEnregistrementEmployeur::TermineEnQuittant, ValeursDeLaSaisie())}));
            QCOMPARE(boites->messages, QStringList());
        } else {
            QCOMPARE(ditsEnQuittant,
                     (QStringList{NonConfirmeExemple(QStringLiteral("Associat.")),
                                  NonConfirmeExemple(QStringLiteral("Associat.")),
                                  LireMessage(TextesEnregistrementEmployeur::NonTermineDossierFerme,
                                              ValeursDeLaSaisie())}));
            QCOMPARE(boites->messages,
                     QStringList{LireMessage(TextesEnregistrementEmployeur::TermineALOuverture, ValeursDeLaSaisie())});
        }
        InstallerDialogues(script);
    }

    void sauvegarderSupprimerRestaurer()
    {
        const QString dossier =
            essai.CreerDossier(QStringLiteral("MIRTO-PC.AB1"), Employeur(QStringLiteral("ALPHA"), QStringLiteral("LYON")));
        // Whole records, one payslip pointing at both lines: what a restore
        // accepts back.
        QByteArray bulletin(1000, 'b');
        ChampsEnr::EcrireEntier32(bulletin.data(), 358, 1);
        ChampsEnr::EcrireEntier32(bulletin.data(), 362, 2);
        const QList<QPair<QString, QByteArray>> tables{
            {QStringLiteral("Personne."), QByteArray(343, 'p')},
            {QStringLiteral("Caisses."), QByteArray(2 * 222, 'c')},
            {QStringLiteral("Cotisations 2004-0-1."), QByteArray(250, 't')},
            {QStringLiteral("Bulletins 2003-0-3."), bulletin},
            {QStringLiteral("LigneCotisations 2004-0-1."), QByteArray(2 * 250, 'l')},
            {QStringLiteral("Modele_82."), QByteArray(365, 'm')}};
        // Each table name gets the suffix AB1 appended, as the dossier's files are named.
        for (const auto& [table, octets] : tables)
            Ecrire(dossier + QLatin1Char('/') + table + QStringLiteral("AB1"), octets);
        // Snapshot the restore must give back exactly.
        const QMap<QString, QByteArray> avant = Contenu(dossier);
        auto shell = std::make_shared<Essai::ShellEnregistre>();
        auto ancienShell = InstallerShell(shell);
        ChoixSuffixe choix;
        choix.show();
        choix.Suffixe->setText(QStringLiteral("AB1"));
        // Typing the suffix selects the one existing dossier, row 0.
        QCOMPARE(choix.ListeDossiers->SelectedRow(), 0);
        // The hourglass shows while the archive is written or read, and
        // every box, before and after, with the normal pointer; the chooser
        // keeps its height whatever the progress bar did.
        auto boites = std::make_shared<BoitesSousSablier>(Boites());
        const std::shared_ptr<Dialogues> script = InstallerDialogues(boites);
        BarreSousSablier barre(choix.ProgressBar1);
        QVERIFY(AttendreFenetreStable(&choix));
        // The chooser's height once it has settled, compared after the save and after the restore.
        const int hauteur = choix.height();

        const QString archive = essai.Documents() + QStringLiteral("/sauvegarde AB1.zip");
        Boites().AttendreEnregistrer(archive).AttendreMessage();
        choix.Sauvegarder->click();
        // The save dialog was asked to start in the employer's folder under Documents/Gestion.
        QCOMPARE(Boites().Affiches.at(0).demande.dossier,
                 essai.Documents() + QStringLiteral("/Gestion/ALPHA-AB1-75011"));
        QVERIFY(shell->demandes.contains(QStringLiteral("reveler ") + archive));
        QVERIFY(choix.Frame1->isEnabled());
        QVERIFY(AttendreFenetreStable(&choix));
        QCOMPARE(choix.height(), hauteur);

        // The deletion question is answered yes, then one message is answered.
        Boites().AttendreQuestion(true).AttendreMessage();
        choix.Supprimer->click();
        QVERIFY(!QFileInfo::exists(dossier));
        QCOMPARE(choix.ListeDossiers->RowCount(), 0);
        // The deleted dossier leaves something in the Gestion/Corbeille folder.
        QVERIFY(!QDir(essai.Documents() + QStringLiteral("/Gestion/Corbeille")).isEmpty());

        // The suffix is typed again because the list is now empty.
        choix.Suffixe->setText(QStringLiteral("AB1"));
        Boites().AttendreOuvrir(archive).AttendreMessage();
        choix.Restaurer->click();
        // The restore gives back every file as it was before the save.
        QCOMPARE(Contenu(dossier), avant);
        QCOMPARE(choix.ListeDossiers->RowCount(), 1);
        QVERIFY(AttendreFenetreStable(&choix));
        QCOMPARE(choix.height(), hauteur);
        // The bar moved at least once, and every move happened under the wait cursor, while no box
        // appeared under it and no override cursor is left.
        QVERIFY(barre.figures > 0);
        QCOMPARE(barre.sousSablier, barre.figures);
        QCOMPARE(boites->sousSablier, QStringList());
        QVERIFY(!QGuiApplication::overrideCursor());
        InstallerDialogues(script);
        InstallerShell(ancienShell);
    }

    // The list was read before another running copy created and opened the
    // dossier: "Restaurer" on the typed suffix is refused as in use, and the
    // other copy's dossier stays as it is.
    void restaurationSurUneListePerimee()
    {
        // The list is read while no dossier exists yet.
        ChoixSuffixe choix;
        choix.show();
        QCOMPARE(choix.ListeDossiers->RowCount(), 0);
        const QString dossier = essai.CreerDossier(QStringLiteral("MIRTO-PC.AB1"),
                                                   Employeur(QStringLiteral("ALPHA"), QString(), 1, QStringLiteral("marie/poste2")));
        const QMap<QString, QByteArray> avant = Contenu(dossier);
        // AutreCopie holds the dossier as another running copy would; Tient confirms it does.
        AutreCopie copie(dossier);
        QVERIFY(copie.Tient());
        choix.Suffixe->setText(QStringLiteral("AB1"));
        // No row is selected since the list predates the dossier, yet Restaurer is enabled by the
        // typed suffix alone.
        QCOMPARE(choix.ListeDossiers->SelectedRow(), -1);
        QVERIFY(choix.Restaurer->isEnabled());
        Boites().AttendreMessage();
        choix.Restaurer->click();
        // The refusal is catalogue message 203 filled with the suffix and the other copy's user
        // and station.
        QCOMPARE(Boites().Affiches.at(0).texte, LireMessage(203, QStringLiteral("AB1"), QStringLiteral("marie/poste2")));
        QCOMPARE(Contenu(dossier), avant);
    }

    // New suffix, OK on the chooser, the creation question answered yes, then the employer window
    // scripted with a name and OK.
    void nouveauDossier()
    {
        ChoixSuffixe choix;
        choix.show();
        choix.Suffixe->setText(QStringLiteral("NEW"));
        bool vu = false;
        ScriptModal ancien = InstallerScriptModal([&vu](QDialog& d) {
            // qobject_cast checks that the modal really is the employer window before it is used.
            auto* f = qobject_cast<Gestion_Dossier_Courant*>(&d);
            QVERIFY(f);
            vu = true;
            QVERIFY(!f->Annuler->isEnabled());
            f->Nom->setText(QStringLiteral("NOUVELLE PAROISSE"));
            f->OK->click();
        });
        Boites().AttendreQuestion(true);
        choix.OK->click();
        InstallerScriptModal(ancien);
        QVERIFY(vu);
        // The new name is both in the session and in the employer record on disk.
        QCOMPARE(ChampsEnr::SansBlancsFinals(LeDossier().DossierCourant.Nom), QStringLiteral("NOUVELLE PAROISSE"));
        const EnrAssociation surDisque =
            EnrAssociation::Decoder(Lire(essai.Dossier(QStringLiteral("MIRTO-PC.NEW")) + QStringLiteral("/Associat.NEW")));
        QCOMPARE(ChampsEnr::SansBlancsFinals(surDisque.Nom), QStringLiteral("NOUVELLE PAROISSE"));
        QCOMPARE(surDisque.PlafondSS, 4005.0);
    }
};

QTEST_MAIN(TestGestionDossierCourantChoix)
#include "test_gestion_dossier_courant_choix.moc"
