// The whole program driven headless as a user drives it, from an empty
// machine: a dossier created from the chooser, the employer's settings, an
// employee, payslips from the standard template at the usual pay levels,
// one printed to PDF, the list, the year's summary, the text export, and the
// dossier backed up and restored as it was.
#include "FenetreStable.h"
#include "../platform/test_document_outils.h"
#include "DialoguesScriptes.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "OutilsShell.h"
#include "fenetres/payslips/Gestion_bulletins.h"
#include "fenetres/platform/ApercuDocument.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/EnrModele.h"
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/DossierCalculFichiers.h"
#include "noyau/payslips/VieBulletin.h"
#include "noyau/platform/Nombres.h"
#include "fenetres/reference/Gestion_salaries.h"
#include "fenetres/reports/Exportation.h"
#include "fenetres/reports/ListeBulletins.h"
#include "fenetres/reports/Recapitulatif1.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/Gestion_Dossier_Courant.h"
#include "fenetres/shell/InstallationFenetres.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Horloge.h"
#include "noyau/shell/VerrouDossier.h"

#include <QAction>
#include <QDir>
#include <QMap>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace Essai;

namespace {

// The dossier's files by name, with their bytes; its in-use lock is no
// part of its data, and no backup holds it.
QMap<QString, QByteArray> Fichiers(const QString& dossier)
{
    QMap<QString, QByteArray> fichiers;
    for (const QFileInfo& info : QDir(dossier).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (info.fileName() == QLatin1String(kNomVerrou))
            continue;
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly))
            fichiers.insert(info.fileName(), f.readAll());
    }
    return fichiers;
}

// Acts on each modal window by its kind; any other modal window fails the
// test.
class ScriptFenetresModales {
public:
    std::function<void(ChoixSuffixe&)> choix;
    std::function<void(Gestion_Dossier_Courant&)> employeur;
    std::function<void(Gestion_salaries&)> salaries;
    std::function<void(Exportation&)> exportation;

    ScriptFenetresModales()
    {
        ancien_ = InstallerScriptModal([this](QDialog& d) {
            if (auto* c = qobject_cast<ChoixSuffixe*>(&d); c && choix)
                choix(*c);
            else if (auto* e = qobject_cast<Gestion_Dossier_Courant*>(&d); e && employeur)
                employeur(*e);
            else if (auto* s = qobject_cast<Gestion_salaries*>(&d); s && salaries)
                salaries(*s);
            else if (auto* x = qobject_cast<Exportation*>(&d); x && exportation)
                exportation(*x);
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

// An amount as shown, without its grouping spaces.
QString Montant(QString texte)
{
    return texte.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
}

QString Texte(double montant)
{
    return FormaterNombre(montant, QStringLiteral("0.00"));
}

double Centimes(double montant)
{
    return ArrondirDecimal(montant, 2);
}

// A payslip made in the window: its level, its base pay, and what the
// stored record and the computation core give for it.
// The figures the computation core gives, by itself, for a payslip of the
// dossier's first employee from template "NONCADRE" with `stocke`'s period,
// hours and SMIC and the base pay `salaireBase`: the net to pay and the
// taxable net. Its yearly figures rest on the payslips stored before it.
QPair<double, double> CalculDuNoyau(int numero, const EnrBulletin& stocke, double salaireBase)
{
    const DossierCalculFichiers dossier;
    BulletinEnCours b;
    b.Entete = EnteteNouveauBulletin(LeDossier().DossierCourant, stocke.Periode.left(4).toInt(),
                                     stocke.Periode.mid(4).toInt(),
                                     TexteEnDouble(LireMessage(TextesBulletins::AbattementCSGDefaut)));
    b.Entete.NumeroBulletin = numero;
    b.Entete.NumeroSalarie = stocke.NumeroSalarie;
    b.Entete.CaisseSS = stocke.CaisseSS;
    b.Entete.HeuresTravailleesNormales = stocke.HeuresTravaillees;
    b.Entete.SMICHoraire = stocke.SMICHoraire;
    AjouterLignesTotaux(b);
    CalculBulletin calcul(b, dossier);
    for (int n = 1; n <= LeDossier().NbModeles; ++n) {
        EnrModele modele;
        if (LireEnr(kFichierModeles, n, &modele) && modele.Code.trimmed() == QLatin1String("NONCADRE"))
            AppliquerModele(calcul, modele);
    }
    for (LigneBulletin& ligne : b.Lignes)
        if (ligne.Code.trimmed() == QLatin1String("SALBASE"))
            ligne.MontantSalarial = salaireBase;
    CalculBulletin(b, dossier).CalculerBulletin();
    return {ArrondirDecimal(b.NetAPayer(), 2), ArrondirDecimal(b.Totaux.Sommes.Imposable, 2)};
}

struct BulletinFait {
    QString niveau;
    double salaireBase = 0;
    int numero = 0;
    double brut = 0, net = 0, netImposable = 0;
};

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

    // One payslip of MARTIN: a new one, the employee chosen, the template
    // "NONCADRE" applied, the base pay typed, the payslip computed and validated.
    void FaireBulletin(BulletinFait& b, bool premier, bool imprimer)
    {
        Gestion_bulletins* f = Fille<Gestion_bulletins>(*principale);
        QVERIFY(f);
        f->AjouterBulletin_Click();
        f->CodeSalarie->setCurrentIndex(f->CodeSalarie->findText(QStringLiteral("MARTIN")));
        f->CodeSalarie_Click();
        // Over the lines carried on from the previous payslip, the template
        // is applied once the user has agreed.
        if (!premier)
            (*boites)->AttendreMessage().AttendreQuestion(true);
        f->ComboModeles->setCurrentIndex(f->ComboModeles->findText(QStringLiteral("NONCADRE")));
        f->ComboModeles_Click();
        f->SSTab1->setCurrentIndex(1);
        QCOMPARE(f->ComboModeles->currentText(), QStringLiteral("NONCADRE"));
        Grille& g = *f->ListeCotisations;
        const int ligne = LigneDeTexte(g, 1, QStringLiteral("SALBASE"));
        QVERIFY(ligne >= 0);
        g.SetSelectedRow(ligne);
        f->ListeCotisations_RowChange();
        f->ColonneCourante = 5;
        f->ListeCotisations_ModifierLigne();
        QVERIFY(f->SaisieLigneOuverte());
        f->MontantSalarial->selectAll();
        QTest::keyClicks(f->MontantSalarial, FormaterNombre(b.salaireBase, QStringLiteral("0.00")));
        QTest::keyClick(f->MontantSalarial, Qt::Key_Return);
        f->ExecuterActionLigne(CodesAction::Recalculer);
        const QString netAffiche = f->Remuneration->text();
        b.numero = LeDossier().NbBulletins + 1;
        (*boites)->AttendreQuestion(imprimer);
        f->Valider_Click();
        QCOMPARE(LeDossier().NbBulletins, b.numero);

        EnrBulletin stocke;
        QVERIFY(LireEnr(kFichierBulletins, b.numero, &stocke));
        b.brut = stocke.Totaux[0] + stocke.Totaux[3];
        b.net = Centimes(stocke.Totaux[0] + stocke.Totaux[1] + stocke.Totaux[3]);
        b.netImposable = Centimes(stocke.Totaux[4]);
        // The core's own figures for the stored payslip.
        EnrBulletin relu;
        BulletinEnCours calcule;
        QVERIFY(ChargerBulletin(DossierCalculFichiers(), b.numero, relu, calcule));
        QCOMPARE(Centimes(calcule.NetAPayer()), b.net);
        QCOMPARE(Centimes(calcule.Totaux.Sommes.Imposable), b.netImposable);
        const QPair<double, double> noyau = CalculDuNoyau(b.numero, stocke, b.salaireBase);
        QCOMPARE(Texte(noyau.first), Texte(b.net));
        QCOMPARE(Texte(noyau.second), Texte(b.netImposable));
        QCOMPARE(netAffiche, FormaterNombre(b.net, QStringLiteral("0.00")));
        QCOMPARE(Centimes(stocke.Totaux[0]), b.salaireBase);
        QVERIFY(b.net > 0 && b.net < b.salaireBase);
        qInfo("%s: payslip %d, gross %.2f, net %.2f, taxable net %.2f", qPrintable(b.niveau), b.numero, b.brut,
              b.net, b.netImposable);
    }

    // The payslip shown in the preview, exported to PDF from its menu and
    // read back: the employer, the employee and the net to pay are there.
    void VerifierPdf(const BulletinFait& b)
    {
        PrintPreviewMDI* apercu = Fille<PrintPreviewMDI>(*principale);
        QVERIFY(apercu);
        const QString chemin = env->Documents() + QStringLiteral("/bulletin.pdf");
        const ScriptMenu ancien = InstallerScriptMenu([](QMenu&) { return FrmImages::Instance().Mnu_Exporter_PDF; });
        (*boites)->AttendreEnregistrer(chemin).AttendreQuestion(false);
        QVERIFY(AttendreFenetreStable(apercu));
        QTest::mouseClick(apercu->Apercu->viewport(), Qt::RightButton);
        InstallerScriptMenu(ancien);
        const LecturePdf pdf = LirePdf(chemin);
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        QCOMPARE(pdf.pages.size(), 1);
        QString texte;
        for (const MotPdf& mot : pdf.mots)
            texte += mot.texte;
        texte.remove(QChar(0x00A0)).remove(QChar(0x202F));
        QVERIFY(texte.contains(QStringLiteral("ASSOCIATIONESSAI")));
        QVERIFY(texte.contains(QStringLiteral("MARTIN")));
        QVERIFY2(texte.contains(FormaterNombre(b.net, QStringLiteral("0.00"))), qPrintable(texte));
        PrintPreviewMDI::Decharger();
        Traiter();
    }

    // The list of the year's payslips and the year's summary: both add up
    // to the payslips made, the summary's total of the nets to pay to the
    // cent.
    void VerifierRapports(const QVector<BulletinFait>& bulletins)
    {
        double bruts = 0, nets = 0, imposables = 0;
        for (const BulletinFait& b : bulletins) {
            bruts += b.brut;
            nets += b.net;
            imposables += b.netImposable;
        }
        Declencher(*principale, "Liste_des_Bulletins");
        ListeBulletins* liste = Fille<ListeBulletins>(*principale);
        QVERIFY(liste);
        liste->MoisFeuille[0]->setCurrentIndex(0);
        liste->MoisFeuille[1]->setCurrentIndex(11);
        liste->Lister_Click();
        const Grille& lignes = *liste->ListBulletins;
        QCOMPARE(lignes.RowCount(), bulletins.size() + 1);
        for (int i = 0; i < bulletins.size(); ++i) {
            QCOMPARE(Montant(lignes.CellText(i + 1, 7)), Texte(bulletins[i].net));
            QCOMPARE(Montant(lignes.CellText(i + 1, 8)), Texte(bulletins[i].netImposable));
        }
        const int totaux = lignes.RowCount();
        QCOMPARE(lignes.CellText(totaux, 4), QStringLiteral("TOTAUX"));
        QCOMPARE(Montant(lignes.CellText(totaux, 6)), Texte(bruts));
        QCOMPARE(Montant(lignes.CellText(totaux, 7)), Texte(nets));
        QCOMPARE(Montant(lignes.CellText(totaux, 8)), Texte(imposables));

        Declencher(*principale, "Recapitulatifs");
        Recapitulatif1* recap = Fille<Recapitulatif1>(*principale);
        QVERIFY(recap);
        recap->MoisFeuille[0]->setCurrentIndex(0);
        recap->MoisFeuille[1]->setCurrentIndex(11);
        recap->OK_Click();
        const Grille& g = *recap->ListCotisations;
        const auto total = [&g](const QString& libelle) {
            const int ligne = LigneDeTexte(g, 2, libelle);
            return ligne < 0 ? QStringLiteral("absent") : Montant(g.CellText(ligne + 1, 5));
        };
        QCOMPARE(total(QStringLiteral("Rémunérations soumises à cotisations")), Texte(bruts));
        QCOMPARE(total(QStringLiteral("TOTAL DES NETS A PAYER")), Texte(nets));
        QCOMPARE(total(QStringLiteral("Total imposable")), Texte(imposables));
        qInfo("year: gross %.2f, nets %.2f, taxable %.2f", bruts, nets, imposables);
    }

    // The payslips exported to text, one CR LF line each after the header:
    // the period, and figures that give back each net and taxable net.
    void Exporter(const QVector<BulletinFait>& bulletins)
    {
        ScriptFenetresModales script;
        QString chemin;
        script.exportation = [&chemin](Exportation& e) {
            e.Liste->SetSelectedRow(1);
            e.OK_Click();
            chemin = e.CheminFichier;
            e.Quitter_Click();
        };
        (*boites)->AttendreQuestion(false);
        Declencher(*principale, "mnu_divers_exportations");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lignes = f.readAll().split('\n');
        QCOMPARE(lignes.takeLast(), QByteArray());
        QCOMPARE(lignes.size(), bulletins.size() + 1);
        for (int i = 0; i < bulletins.size(); ++i) {
            QVERIFY(lignes[i + 1].endsWith('\r'));
            const QList<QByteArray> champs = lignes[i + 1].chopped(1).split('\t');
            QCOMPARE(champs.size(), 22);
            QCOMPARE(champs[0], QByteArray("MARTIN"));
            QCOMPARE(champs[13], QStringLiteral("2026%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1());
            const double net = NombreOuZero(QString::fromLatin1(champs[17])) + NombreOuZero(QString::fromLatin1(champs[18]))
                               + NombreOuZero(QString::fromLatin1(champs[20]));
            QCOMPARE(Texte(net), Texte(bulletins[i].net));
            QCOMPARE(QString::fromLatin1(champs[21]), Texte(bulletins[i].netImposable));
        }
    }

    // From the chooser: the dossier backed up, then damaged, then restored
    // from its backup as it was, byte for byte, and opened again.
    void SauvegarderEtRestaurer()
    {
        const QString dossier = LeDossier().CheminDossier;
        const QString archive = env->Documents() + QStringLiteral("/sauvegarde.zip");
        QMap<QString, QByteArray> avant;
        ScriptFenetresModales script;
        script.choix = [&](ChoixSuffixe& c) {
            QCOMPARE(c.Suffixe->text(), QStringLiteral("E2E"));
            avant = Fichiers(dossier);
            (*boites)->AttendreEnregistrer(archive).AttendreMessage();
            c.Sauvegarder->click();
            QVERIFY(QFileInfo::exists(archive));
            QFile bulletins(dossier + QStringLiteral("Bulletins 2003-0-3.E2E"));
            QVERIFY(bulletins.open(QIODevice::WriteOnly | QIODevice::Truncate));
            bulletins.close();
            // Before restoring, the damaged dossier is kept aside.
            (*boites)->AttendreOuvrir(archive).AttendreMessage().AttendreMessage();
            c.Restaurer->click();
            const QMap<QString, QByteArray> apres = Fichiers(dossier);
            QCOMPARE(apres.keys(), avant.keys());
            for (auto i = avant.cbegin(); i != avant.cend(); ++i)
                QVERIFY2(apres.value(i.key()) == i.value(), qPrintable(i.key()));
            c.OK->click();
        };
        const int nbBulletins = LeDossier().NbBulletins;
        Declencher(*principale, "Gestion_Dossiers");
        QCOMPARE(principale->windowTitle(), QStringLiteral("MIRTO Duvu * ASSOCIATION ESSAI"));
        QCOMPARE(LeDossier().NbBulletins, nbBulletins);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        env = std::make_unique<Environnement>();
        InstallerOuverturesFenetres();
        boites = std::make_unique<ScriptDialogues>();
        ancienneHorloge = InstallerHorloge(std::make_shared<HorlogeFixe>(
            QDateTime(QDate(2026, 1, 20), QTime(10, 30)), QStringLiteral("marie"), QStringLiteral("poste1")));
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

        const EnrAssociation& employeur = LeDossier().DossierCourant;
        const double smic = Centimes(employeur.SMICHoraire * employeur.HoraireMensuel);
        const double plafond = employeur.PlafondSS;
        QVector<BulletinFait> bulletins{{QStringLiteral("1 SMIC"), smic},
                                        {QStringLiteral("1,3 SMIC"), Centimes(1.3 * smic)},
                                        {QStringLiteral("2 SMIC"), Centimes(2 * smic)},
                                        {QStringLiteral("1 plafond"), Centimes(plafond)},
                                        {QStringLiteral("1,5 plafond"), Centimes(1.5 * plafond)}};
        Declencher(*principale, "Gestion_des_bulletins");
        for (int i = 0; i < bulletins.size(); ++i) {
            FaireBulletin(bulletins[i], i == 0, i == 0);
            if (QTest::currentTestFailed())
                return;
            if (i == 0)
                VerifierPdf(bulletins[i]);
        }
        VerifierRapports(bulletins);
        Exporter(bulletins);
        SauvegarderEtRestaurer();
    }
};

QTEST_MAIN(TestBoutEnBout)
#include "test_bout_en_bout.moc"
