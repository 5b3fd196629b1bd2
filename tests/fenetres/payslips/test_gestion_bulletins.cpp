// The payslip window driven headless on a small dossier: a new payslip that
// continues the previous one, a template applied, lines typed, forced and
// computed, requests handed in by other windows, the row limit, net to
// gross from the window, and a payslip case shown with its own figures.
#include "noyau/reference/Modeles.h"
#include "BulletinExemple.h"
#include "CasBulletin.h"
#include "DossierBulletinsEssai.h"
#include "FenetreStable.h"
#include "OutilsEnregistrements.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/payslips/Forcage_ligne_bulletin.h"
#include "fenetres/payslips/Gestion_bulletins.h"
#include "fenetres/payslips/OuvertureBulletins.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/CalculEnvers.h"
#include "noyau/payslips/SuppressionBulletin.h"
#include "noyau/payslips/VieBulletin.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Archive.h"
#include "noyau/platform/Nombres.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Essai;

namespace {

EnrPersonne Salarie(const char* code, qint16 caisse)
{
    EnrPersonne p;
    p.CodeSalarie = QString::fromLatin1(code);
    p.Nom_de_naissance = QString::fromLatin1(code);
    p.Prenom = QStringLiteral("Claude");
    p.Date_sortie = QString();
    p.CaisseSS = caisse;
    return p;
}

// Writes the test dossier's files and opens them as the program does.
void EcrireDossier(const DossierCalculMemoire& d)
{
    Ecrire(CheminFichierDossier(kFichierAssociation), d.Employeur.Encoder());
    Ecrire(CheminFichierDossier(kFichierCotisations), Octets(d.Cotisations));
    Ecrire(CheminFichierDossier(kFichierLignesCotisations), Octets(d.LignesCotisations));
    Ecrire(CheminFichierDossier(kFichierBulletins), Octets(d.Bulletins));
    Ecrire(CheminFichierDossier(kFichierPersonnes),
           Octets(QVector<EnrPersonne>{Salarie("MARTIN", 1), Salarie("DURAND", 1)}));
    EnrCaisse urssaf;
    urssaf.Code = QStringLiteral("URSSAF");
    Ecrire(CheminFichierDossier(kFichierCaisses), urssaf.Encoder());
    EnrModele modele;
    modele.Code = QStringLiteral("NONCADRE");
    modele.Libelle = QStringLiteral("Non cadre");
    modele.Lignes = QStringLiteral("SAL     C11     ").leftJustified(320);
    Ecrire(CheminFichierDossier(kFichierModeles), modele.Encoder());
    for (int n : {kFichierPersonnes, kFichierCaisses, kFichierCotisations, kFichierBulletins,
                  kFichierLignesCotisations, kFichierModeles})
        QVERIFY(OuvrirFichier(n));
    LeDossier().DossierCourant = d.Employeur;
}

// The sample dossier installed beside the program, unpacked as the test
// dossier and opened as the program does.
void OuvrirExemple()
{
    FermerFichiersDossier();
    QDir dossier(LeDossier().CheminDossier);
    for (const QString& f : dossier.entryList(QDir::Files))
        QVERIFY(dossier.remove(f));
    bool refusee = false;
    QString erreur;
    const auto cible = [](const Archive::Entree& e) {
        const QString nom = e.nom.section(QLatin1Char('/'), -1);
        return nom.left(nom.lastIndexOf(QLatin1Char('.')) + 1) + QLatin1String(kSuffixe);
    };
    QVERIFY2(Archive::Extraire(QCoreApplication::applicationDirPath() + QStringLiteral("/MIRTO-PC.EXE.zip"),
                               LeDossier().CheminDossier, cible, {}, &refusee, &erreur),
             qPrintable(erreur));
    for (int n : {kFichierPersonnes, kFichierCaisses, kFichierCotisations, kFichierBulletins,
                  kFichierLignesCotisations, kFichierModeles})
        QVERIFY(OuvrirFichier(n));
    QVERIFY(LireEnr(kFichierAssociation, 1, &LeDossier().DossierCourant));
}

int LigneDeCode(const Grille& g, const QString& code)
{
    for (int i = 0; i < g.RowCount(); ++i)
        if (g.CellText(i + 1, 1) == code)
            return i;
    return -1;
}

// A payslip of MARTIN for `periode` after the payslips of `d`, with a salary
// line of its own at the end of the lines file.
EnrBulletin& AjouterBulletinMartin(DossierCalculMemoire& d, const char* periode)
{
    EnrBulletin b = DossierEssai().Bulletins[0];
    b.Periode = QString::fromLatin1(periode);
    b.DateVersement = QStringLiteral("28/") + b.Periode.mid(4, 2) + QLatin1Char('/') + b.Periode.left(4);
    b.SMICHoraire = 12.02;
    b.PremiereLigne = d.LignesCotisations.size() + 1;
    d.LignesCotisations.append(LigneStockee(d.Cotisations[0], 0, 2000, 0, false));
    b.DerniereLigne = d.LignesCotisations.size();
    d.Bulletins.append(b);
    return d.Bulletins.last();
}

void FixerConges(EnrBulletin& b, double restant, double acquisN, double acquisMois, double pris, bool cloture)
{
    b.CongesRestant = restant;
    b.CongesAcquisN = acquisN;
    b.CongesAcquisMois = acquisMois;
    b.CongesPrisMois = pris;
    b.CheckClotureConges = cloture ? QStringLiteral("O") : QStringLiteral("N");
}

// The text the user reads in message box `numero`, checked not empty.
QString TexteBoite(int numero)
{
    const QString texte = PreparerBoiteMessage(numero).texte;
    if (texte.isEmpty())
        qWarning("message box %d has no text", numero);
    return texte;
}

} // namespace

class TestGestionBulletins : public QObject {
    Q_OBJECT
    DossierDEssai dossier;
    std::unique_ptr<Gestion_bulletins> fenetre;

    Gestion_bulletins& F() { return *fenetre; }
    Grille& G() { return *fenetre->ListeCotisations; }
    DialoguesScriptes& Boites() { return dossier.Boites(); }
    QString Cellule(const QString& code, int colonne) { return G().CellText(LigneDeCode(G(), code) + 1, colonne); }

    void ChoisirSalarie(const QString& code)
    {
        F().CodeSalarie->setCurrentIndex(F().CodeSalarie->findText(code));
        F().CodeSalarie_Click();
    }
    // A new payslip of DURAND, who has none: the template's lines.
    void NouveauAvecModele()
    {
        F().AjouterBulletin_Click();
        ChoisirSalarie(QStringLiteral("DURAND"));
        // Leaving the header tab opens the rest of the header.
        F().SSTab1->setCurrentIndex(1);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        dossier.Preparer();
        LaSession().DateDuJour = QStringLiteral("15/03/2025");
        EcrireDossier(DossierEssai());
        fenetre = std::make_unique<Gestion_bulletins>();
        fenetre->show();
    }
    void cleanup()
    {
        fenetre.reset();
        InstallerScriptModal(nullptr);
        QCOMPARE(Boites().Restants(), 0);
        dossier.Liberer();
    }

    void repos()
    {
        QCOMPARE(G().RowCount(), 5);
        QCOMPARE(G().CellText(1, 8), QStringLiteral("LF-RSC"));
        QCOMPARE(G().CellText(4, 5), QStringLiteral("0,00"));
        QVERIFY(G().CellFont(1, 2).bold());
        QVERIFY(!G().ColumnVisible(8));
        QVERIFY(F().AjouterBulletin->isEnabled());
        QVERIFY(!F().Valider->isEnabled());
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
    }

    // MARTIN's payslip of January goes on into February.
    void continuation()
    {
        F().AjouterBulletin_Click();
        QCOMPARE(F().NumeroBulletin->text(), QStringLiteral("2"));
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('O'));
        QVERIFY(F().CodeSalarie->isEnabled());
        ChoisirSalarie(QStringLiteral("MARTIN"));
        QCOMPARE(F().NomSalarie->text(), QStringLiteral("MARTIN Claude"));
        QCOMPARE(F().MoisFeuille->currentIndex(), 1);
        QCOMPARE(F().AnneeFeuille->currentText(), QStringLiteral("2025"));
        QCOMPARE(F().DateVersement->text(), QStringLiteral("28/02/2025"));
        QCOMPARE(F().SMICHoraire->text(), QStringLiteral("12,02"));
        QCOMPARE(F().CongesRestant->text(), QStringLiteral("0,0"));
        QCOMPARE(F().CongesAcquisN->text(), QStringLiteral("10,5"));
        QCOMPARE(F().CongesPrisMois->text(), QStringLiteral("0,0"));
        QCOMPARE(G().RowCount(), 7);
        QCOMPARE(Cellule("SAL", 5), QStringLiteral("2000,00"));
        QCOMPARE(Cellule("SAL", 8), QString());
        QCOMPARE(Cellule("C11", 8), QStringLiteral("F"));
        QCOMPARE(G().CellBackColor(LigneDeCode(G(), "C11") + 1, 1), QColor(252, 170, 184));
        QCOMPARE(F().Remuneration->text(), QStringLiteral("1950,00"));
        QCOMPARE(F().PeriodePlancher, QStringLiteral("202501"));
        // Its own empty line range, after every stored line.
        QCOMPARE(F().BulletinCourant.PremiereLigne, 4);
        QCOMPARE(F().BulletinCourant.DerniereLigne, 3);
    }

    // A long text pasted at the end of the payslip's title is cut to the
    // title's length, and Ctrl+Z gives the title back.
    void titreColleAnnule()
    {
        F().AjouterBulletin_Click();
        ChoisirSalarie(QStringLiteral("MARTIN"));
        QLineEdit* titre = F().LibelleFeuille;
        QCOMPARE(titre->text(), QStringLiteral("BULLETIN DE PAYE"));
        titre->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("Bulletin de salaire du mois, payé le 28 du mois"));
        QTest::keyClick(titre, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(titre->text(), QStringLiteral("BULLETIN DE PAYEBulletin de sa"));
        QTest::keyClick(titre, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(titre->text(), QStringLiteral("BULLETIN DE PAYE"));
        QCOMPARE(titre->cursorPosition(), 16);
    }

    // The payment date the program proposed follows the month and the year
    // the clerk chooses, on the day the employee is paid on, and is stored
    // so; a date he typed, and a stored payslip's, stay as they are.
    void dateSuitLaPeriode_data()
    {
        QTest::addColumn<QString>("janvier");   // MARTIN's stored payslip 1's date
        QTest::addColumn<bool>("fevrier");      // MARTIN's February payslip stored, paid 28/02/2025
        QTest::addColumn<QString>("salarie");   // a new payslip's employee; "" opens stored payslip 1
        QTest::addColumn<QString>("tapee");     // typed by the clerk first; "" none
        QTest::addColumn<QString>("avant");
        QTest::addColumn<int>("mois");          // index chosen, then
        QTest::addColumn<QString>("annee");     // the year chosen
        QTest::addColumn<QString>("apres");
        QTest::newRow("premier bulletin") << "31/01/2025" << false << "DURAND" << "" << "28/03/2025" << 0 << "2026"
                                          << "28/01/2026";
        QTest::newRow("date tapée") << "31/01/2025" << false << "DURAND" << "05/04/2025" << "28/03/2025" << 3
                                    << "2026" << "05/04/2025";
        QTest::newRow("continuation") << "31/01/2025" << false << "MARTIN" << "" << "28/02/2025" << 3 << "2025"
                                      << "30/04/2025";
        QTest::newRow("continuation, payé le 30") << "30/01/2025" << true << "MARTIN" << "" << "30/03/2025" << 4
                                                  << "2025" << "30/05/2025";
        QTest::newRow("continuation, payé en fin de mois") << "31/01/2025" << true << "MARTIN" << "" << "31/03/2025"
                                                           << 4 << "2025" << "31/05/2025";
        QTest::newRow("bulletin stocké") << "31/01/2025" << false << "" << "" << "31/01/2025" << 2 << "2025"
                                         << "31/01/2025";
    }
    void dateSuitLaPeriode()
    {
        QFETCH(QString, janvier);
        QFETCH(bool, fevrier);
        QFETCH(QString, salarie);
        QFETCH(QString, tapee);
        QFETCH(QString, avant);
        QFETCH(int, mois);
        QFETCH(QString, annee);
        QFETCH(QString, apres);
        DossierCalculMemoire d = DossierEssai();
        d.Bulletins[0].SMICHoraire = 12.02;
        d.Bulletins[0].DateVersement = janvier;
        if (fevrier)
            AjouterBulletinMartin(d, "202502");
        EcrireDossier(d);
        if (salarie.isEmpty()) {
            F().NumeroBulletin->setText(QStringLiteral("1"));
            Boites().AttendreQuestion(true);   // recompute: the header opens
            F().ModifierBulletin_Click();
        } else {
            F().AjouterBulletin_Click();
            ChoisirSalarie(salarie);
        }
        QCOMPARE(F().DateVersement->text(), avant);
        if (!tapee.isEmpty())
            F().DateVersement->setText(tapee);
        F().MoisFeuille->setCurrentIndex(mois);
        F().AnneeFeuille->setCurrentIndex(F().AnneeFeuille->findText(annee));
        QCOMPARE(F().DateVersement->text(), apres);

        F().SSTab1->setCurrentIndex(1);
        Boites().AttendreQuestion(false);   // print
        F().Valider_Click();
        EnrBulletin stocke;
        QVERIFY(LireEnr(kFichierBulletins, salarie.isEmpty() ? 1 : d.NbBulletins() + 1, &stocke));
        QCOMPARE(stocke.Periode, annee + QStringLiteral("%1").arg(mois + 1, 2, 10, QLatin1Char('0')));
        QCOMPARE(stocke.DateVersement, apres);
    }

    // Another payslip opens at the top of its grid with no row chosen,
    // whatever row the previous one was scrolled to.
    void autreBulletinEnHautDeGrille_data()
    {
        QTest::addColumn<bool>("nouveau");   // the next one continued, or the stored one opened again
        QTest::newRow("nouveau bulletin") << true;
        QTest::newRow("bulletin chargé") << false;
    }
    void autreBulletinEnHautDeGrille()
    {
        QFETCH(bool, nouveau);
        DossierCalculMemoire d = DossierEssai();
        for (int i = 0; i < 30; ++i)
            d.LignesCotisations.append(LigneStockee(d.Cotisations[0], 0, 10, 0, false));
        d.Bulletins[0].DerniereLigne = d.LignesCotisations.size();
        d.Bulletins[0].SMICHoraire = 12.02;
        EcrireDossier(d);
        auto ouvrirJanvier = [this] {
            F().NumeroBulletin->setText(QStringLiteral("1"));
            Boites().AttendreQuestion(false);   // recompute?
            F().ModifierBulletin_Click();
        };
        ouvrirJanvier();
        F().SSTab1->setCurrentIndex(1);
        G().SetSelectedRow(G().RowCount() - 1);
        QVERIFY(AttendreFenetreStable(&F()));
        QVERIFY(G().TopRow() > 0);

        F().Abandonner_Click();
        if (nouveau) {
            F().AjouterBulletin_Click();
            ChoisirSalarie(QStringLiteral("MARTIN"));
        } else {
            ouvrirJanvier();
        }
        F().SSTab1->setCurrentIndex(1);
        QVERIFY(AttendreFenetreStable(&F()));
        QCOMPARE(G().RowCount(), 37);
        QCOMPARE(G().TopRow(), 0);
        QCOMPARE(G().SelectedRow(), -1);
        F().Abandonner_Click();
    }

    void modeleEtLignes()
    {
        // The header checks keep the header closed without an employee.
        F().AjouterBulletin_Click();
        Boites().AttendreMessage();
        F().SSTab1->setCurrentIndex(1);
        QCOMPARE(Boites().Affiches.last().texte, TexteBoite(MessagesValidation::SalarieNonChoisi));
        QVERIFY(!F().ListeCotisations->isEnabled());
        F().Abandonner_Click();

        NouveauAvecModele();
        QVERIFY(F().ListeCotisations->isEnabled());
        QVERIFY(F().Valider->isEnabled());
        QCOMPARE(F().ComboModeles->currentText(), QStringLiteral("NONCADRE"));
        QCOMPARE(F().Label_LibelleModele->text(), QStringLiteral("Non cadre"));
        QCOMPARE(G().RowCount(), 7);
        QCOMPARE(G().CellText(1, 1), QStringLiteral("SAL"));
        QCOMPARE(G().CellText(3, 1), QStringLiteral("C11"));
        QCOMPARE(Cellule("C11", 4), QStringLiteral("6,900"));
        // Showing the lines again adds nothing.
        F().SSTab1->setCurrentIndex(0);
        F().SSTab1->setCurrentIndex(1);
        QCOMPARE(G().RowCount(), 7);
    }

    // A line type's label stored with a Tab stays whole in its cell, and
    // the amounts in theirs.
    void libelleAvecTabulation()
    {
        DossierCalculMemoire d = DossierEssai();
        d.Cotisations[0].Libelle = QStringLiteral("Salaire\tde base");
        EcrireDossier(d);
        NouveauAvecModele();
        F().ExecuterActionLigne(CodesAction::Recalculer);
        QCOMPARE(Cellule("SAL", 2), QStringLiteral("Salaire\tde base"));
        QCOMPARE(Cellule("C11", 2), d.Cotisations[2].Libelle.trimmed());
        QCOMPARE(Cellule("SAL", 8), QString());
        QCOMPARE(Cellule("C11", 4), QStringLiteral("6,900"));
    }

    // A payslip validated is stored, and the window is ready for the next.
    void validation()
    {
        NouveauAvecModele();
        F().ExecuterActionLigne(CodesAction::Recalculer);
        Boites().AttendreQuestion(false);
        F().Valider_Click();
        QCOMPARE(LeDossier().NbBulletins, 2);
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
        QVERIFY(F().AjouterBulletin->isEnabled());
        EnrBulletin stocke;
        QVERIFY(LireEnr(kFichierBulletins, 2, &stocke));
        QCOMPARE(stocke.NumeroSalarie, qint16(2));
        QCOMPARE(stocke.Periode, QStringLiteral("202503"));
        QCOMPARE(stocke.DerniereLigne - stocke.PremiereLigne + 1, 2);

        // Deleted again: it is the employee's last payslip.
        F().NumeroBulletin->setText(QStringLiteral("2"));
        Boites().AttendreQuestion(true);
        F().SupprimerBulletin_Click();
        QCOMPARE(LeDossier().NbBulletins, 1);
        QVERIFY(F().NumeroBulletin->text().isEmpty());
    }

    // Once the header is open the employee is fixed: choosing another one
    // would replace the lines typed since. The lines tab has its own help.
    void salarieFixeApresEntete()
    {
        NouveauAvecModele();
        QVERIFY(F().ListeCotisations->isEnabled());
        QVERIFY(!F().CodeSalarie->isEnabled());
        QVERIFY(!F().DonneesSalarie->isEnabled());
        QVERIFY(!LireMessage(TextesBulletins::AideLignes).isEmpty());
        QCOMPARE(LireAideBarreEtat(), LireMessage(TextesBulletins::AideLignes));
        QVERIFY(!LireAideBarreEtat().contains(QStringLiteral("Lister")));
        F().SSTab1->setCurrentIndex(0);
        QVERIFY(LireAideBarreEtat().isEmpty());
        QVERIFY(!F().CodeSalarie->isEnabled());
        F().Abandonner_Click();
    }

    // The header and footer texts are stored with CR LF between their lines
    // and come back with their line breaks.
    void texteSurPlusieursLignes()
    {
        NouveauAvecModele();
        F().TextHautBulletin->setPlainText(QStringLiteral("Prime\nexceptionnelle"));
        F().TextBasBulletin->setPlainText(QStringLiteral("Merci\n\nBonne année"));
        Boites().AttendreQuestion(false);
        F().Valider_Click();
        QCOMPARE(LeDossier().NbBulletins, 2);
        EnrBulletin stocke;
        QVERIFY(LireEnr(kFichierBulletins, 2, &stocke));
        QCOMPARE(stocke.TextHautBulletin.trimmed(), QStringLiteral("Prime\r\nexceptionnelle"));
        QCOMPARE(stocke.TextBasBulletin.trimmed(), QStringLiteral("Merci\r\n\r\nBonne année"));
        F().NumeroBulletin->setText(QStringLiteral("2"));
        Boites().AttendreQuestion(false);
        F().ModifierBulletin_Click();
        QCOMPARE(F().TextHautBulletin->toPlainText(), QStringLiteral("Prime\nexceptionnelle"));
        QCOMPARE(F().TextBasBulletin->toPlainText(), QStringLiteral("Merci\n\nBonne année"));
        F().Abandonner_Click();
    }

    // A payslip continued into January is computed as January's: its
    // regularised line starts the year again, and what the clerk sees
    // before Valider is what "Recalculer" gives and what is stored.
    void continuationEnJanvier()
    {
        EcrireDossier(DossierRegularisation());
        F().AjouterBulletin_Click();
        ChoisirSalarie(QStringLiteral("MARTIN"));
        QCOMPARE(F().MoisFeuille->currentIndex(), 0);
        QCOMPARE(F().AnneeFeuille->currentText(), QStringLiteral("2026"));
        F().SSTab1->setCurrentIndex(1);
        const QStringList colonnes{"3", "4", "5", "6", "7"};
        auto cellules = [this, &colonnes] {
            QStringList r;
            for (const QString& c : colonnes)
                r << Cellule(QStringLiteral("REG"), c.toInt());
            return r;
        };
        const QStringList affichees = cellules();
        QCOMPARE(affichees.at(0), QStringLiteral("1000,00"));
        QCOMPARE(affichees.at(2), QStringLiteral("-100,00"));
        F().ExecuterActionLigne(CodesAction::Recalculer);
        QCOMPARE(cellules(), affichees);

        Boites().AttendreQuestion(false);
        F().Valider_Click();
        QCOMPARE(LeDossier().NbBulletins, 3);
        EnrBulletin stocke;
        QVERIFY(LireEnr(kFichierBulletins, 3, &stocke));
        QCOMPARE(stocke.Periode, QStringLiteral("202601"));
        bool trouvee = false;
        for (qint32 k = stocke.PremiereLigne; k <= stocke.DerniereLigne; ++k) {
            EnrCotisation l;
            QVERIFY(LireEnr(kFichierLignesCotisations, k, &l));
            if (l.Code.trimmed() != QLatin1String("REG"))
                continue;
            trouvee = true;
            QCOMPARE(FormaterNombre(l.MontantBase, QStringLiteral("0.00")), affichees.at(0));
            QCOMPARE(FormaterNombre(l.TauxSalarial * 100, QStringLiteral("0.000")), affichees.at(1));
            QCOMPARE(FormaterNombre(l.MontantSalarial, QStringLiteral("0.00")), affichees.at(2));
        }
        QVERIFY(trouvee);
    }

    // Validating a payslip closes the summary, and reopens the employee's
    // next payslip of the year, which can then only be left by validating
    // it: its yearly figures rest on the payslip just stored.
    void revalidationEnCascade()
    {
        int recapitulatifs = 0;
        LesOuvertures().DechargerRecapitulatif1 = [&recapitulatifs] { ++recapitulatifs; };
        const std::unique_ptr<void, void (*)(void*)> retablir(
            &recapitulatifs, [](void*) { LesOuvertures().DechargerRecapitulatif1 = nullptr; });
        // MARTIN's February, continued from January.
        F().AjouterBulletin_Click();
        ChoisirSalarie(QStringLiteral("MARTIN"));
        F().SSTab1->setCurrentIndex(1);
        recapitulatifs = 0;
        Boites().AttendreQuestion(false);   // print
        F().Valider_Click();
        QCOMPARE(LeDossier().NbBulletins, 2);
        QCOMPARE(recapitulatifs, 1);
        QVERIFY(F().AjouterBulletin->isEnabled());

        // January modified again: February is reopened.
        F().NumeroBulletin->setText(QStringLiteral("1"));
        Boites().AttendreMessage().AttendreQuestion(false);   // a later payslip exists; recompute?
        F().ModifierBulletin_Click();
        QVERIFY(F().Abandonner->isEnabled());
        F().SSTab1->setCurrentIndex(1);
        F().SMICHoraire->setText(QStringLiteral("12,02"));   // stored without one
        recapitulatifs = 0;
        Boites().AttendreQuestion(false).AttendreQuestion(false);   // print; recompute February?
        F().Valider_Click();
        QVERIFY(recapitulatifs >= 1);
        QCOMPARE(F().NumeroBulletinCourant, 2);
        QCOMPARE(F().MoisFeuille->currentIndex(), 1);
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('O'));
        QVERIFY(!F().Abandonner->isEnabled());
        // Not recomputed, it is open for entry all the same: Valider is the
        // way on, and Enter takes it.
        QVERIFY(F().Valider->isEnabled());
        QVERIFY(F().Valider->isDefault());
        // Escape abandons nothing.
        QTest::keyClick(F().LibelleFeuille, Qt::Key_Escape);
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('O'));
        QCOMPARE(F().NumeroBulletinCourant, 2);

        F().SSTab1->setCurrentIndex(1);
        Boites().AttendreQuestion(false);
        F().Valider_Click();
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
        QVERIFY(F().AjouterBulletin->isEnabled());
    }

    // The cascade carries the leave counters forward from the payslip just
    // stored: each later payslip keeps its own days acquired and taken, and
    // one stored closed is closed again on its new counters.
    void congesEnCascade()
    {
        DossierCalculMemoire d = DossierEssai();
        d.Bulletins.clear();
        FixerConges(AjouterBulletinMartin(d, "202510"), 8, 20, 2.5, 0, false);
        FixerConges(AjouterBulletinMartin(d, "202511"), 8, 22.5, 2.5, 10, false);
        FixerConges(AjouterBulletinMartin(d, "202512"), 23, 0, 2, 1.5, true);
        EcrireDossier(d);
        auto conges = [this] {
            return QStringList{F().CongesRestant->text(), F().CongesAcquisN->text(), F().CongesAcquisMois->text(),
                               F().CongesPrisMois->text()};
        };

        F().NumeroBulletin->setText(QStringLiteral("1"));
        Boites().AttendreMessage().AttendreQuestion(false);   // later payslips; recompute?
        F().ModifierBulletin_Click();
        F().CongesPrisMois->setText(QStringLiteral("2"));
        Boites().AttendreQuestion(false).AttendreMessage().AttendreQuestion(false);   // print; November
        F().Valider_Click();
        QCOMPARE(F().NumeroBulletinCourant, 2);
        QCOMPARE(conges(), (QStringList{"6,0", "22,5", "2,5", "10,0"}));

        // November takes more than is left of the previous year: the rest
        // comes from the current year.
        Boites().AttendreQuestion(false).AttendreQuestion(false);   // print; December
        F().Valider_Click();
        QCOMPARE(F().NumeroBulletinCourant, 3);
        QVERIFY(F().CheckClotureConges->isChecked());
        QCOMPARE(conges(), (QStringList{"21,0", "0,0", "2,0", "1,5"}));
        Boites().AttendreQuestion(false);
        F().Valider_Click();
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));

        EnrBulletin novembre, decembre;
        QVERIFY(LireEnr(kFichierBulletins, 2, &novembre));
        QVERIFY(LireEnr(kFichierBulletins, 3, &decembre));
        QCOMPARE(QList<double>({novembre.CongesRestant, novembre.CongesAcquisN, novembre.CongesPrisMois}),
                 QList<double>({6, 22.5, 10}));
        QCOMPARE(QList<double>({decembre.CongesRestant, decembre.CongesAcquisN, decembre.CongesAcquisMois}),
                 QList<double>({21, 0, 2}));
        QCOMPARE(decembre.CheckClotureConges, QStringLiteral("O"));
    }

    // Days the clerk added to a later payslip's counters survive the
    // cascade: January corrected (two days taken), February to April
    // revalidated in turn; March keeps its two extra days, closed or not,
    // and April, never adjusted, rolls forward from March as it now stands.
    void congesAjustesEnCascade_data()
    {
        QTest::addColumn<double>("ajoutMars");
        QTest::addColumn<bool>("clotureMars");
        QTest::addColumn<QStringList>("mars");     // restant, acquis N
        QTest::addColumn<QStringList>("avril");
        QTest::newRow("sans ajustement") << 0.0 << false << QStringList{"6,0", "25,0"} << QStringList{"6,0", "27,5"};
        QTest::newRow("ajustement en mars") << 2.0 << false << QStringList{"8,0", "25,0"}
                                            << QStringList{"8,0", "27,5"};
        QTest::newRow("ajustement et clôture") << 2.0 << true << QStringList{"33,0", "0,0"}
                                               << QStringList{"33,0", "2,5"};
    }
    void congesAjustesEnCascade()
    {
        QFETCH(double, ajoutMars);
        QFETCH(bool, clotureMars);
        QFETCH(QStringList, mars);
        QFETCH(QStringList, avril);
        DossierCalculMemoire d = DossierEssai();
        d.Bulletins.clear();
        // Each month stored as the roll-forward of the one before, March
        // then adjusted by the clerk.
        FixerConges(AjouterBulletinMartin(d, "202501"), 8, 20, 2.5, 0, false);
        FixerConges(AjouterBulletinMartin(d, "202502"), 8, 22.5, 2.5, 0, false);
        if (clotureMars)
            FixerConges(AjouterBulletinMartin(d, "202503"), 8 + 25 + ajoutMars, 0, 2.5, 0, true);
        else
            FixerConges(AjouterBulletinMartin(d, "202503"), 8 + ajoutMars, 25, 2.5, 0, false);
        EnrBulletin& stockeMars = d.Bulletins.last();
        FixerConges(AjouterBulletinMartin(d, "202504"), stockeMars.CongesRestant, stockeMars.CongesAcquisN + 2.5, 2.5,
                    0, false);
        EcrireDossier(d);

        F().NumeroBulletin->setText(QStringLiteral("1"));
        Boites().AttendreMessage().AttendreQuestion(false);   // later payslips; recompute?
        F().ModifierBulletin_Click();
        F().CongesPrisMois->setText(QStringLiteral("2"));
        for (int numero = 2; numero <= 4; ++numero) {
            Boites().AttendreQuestion(false);   // print
            if (numero < 4)
                Boites().AttendreMessage();   // later payslips
            Boites().AttendreQuestion(false);   // recompute?
            F().Valider_Click();
            QCOMPARE(F().NumeroBulletinCourant, numero);
        }
        Boites().AttendreQuestion(false);
        F().Valider_Click();
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));

        const auto stocke = [](int numero) {
            EnrBulletin b;
            [&] { QVERIFY(LireEnr(kFichierBulletins, numero, &b)); }();
            return QStringList{FormaterNombre(b.CongesRestant, QStringLiteral("0.0")),
                               FormaterNombre(b.CongesAcquisN, QStringLiteral("0.0"))};
        };
        QCOMPARE(stocke(2), (QStringList{"6,0", "22,5"}));
        QCOMPARE(stocke(3), mars);
        QCOMPARE(stocke(4), avril);
        EnrBulletin b;
        QVERIFY(LireEnr(kFichierBulletins, 3, &b));
        QCOMPARE(b.CheckClotureConges, clotureMars ? QStringLiteral("O") : QStringLiteral("N"));
    }

    // In the sample dossier, Claire Durand is granted ten days left from
    // last year in March (10,0 typed where 0,0 was rolled forward, stored
    // with the cascade down to December), then her January is corrected with
    // one more day acquired. Every later month gains that day, and March to
    // December keep the ten days granted.
    void congesAjustesDansExemple()
    {
        OuvrirExemple();
        if (QTest::currentTestFailed())
            return;
        QVector<int> numeros;
        for (int n = 1; n <= LeDossier().NbBulletins; ++n) {
            EnrBulletin b;
            QVERIFY(LireEnr(kFichierBulletins, n, &b));
            if (b.CodeSalarie.trimmed() == QLatin1String("DURANDC"))
                numeros.append(n);
        }
        QCOMPARE(numeros.size(), 12);
        // The two computed counters of each month, as the tab shows them.
        const auto conges = [&numeros](double ajoutRestant, double ajoutAcquisN, int depuis) {
            QStringList c;
            for (int m = 1; m <= 12; ++m) {
                EnrBulletin b;
                [&] { QVERIFY(LireEnr(kFichierBulletins, numeros[m - 1], &b)); }();
                const bool ajout = m >= depuis;
                c << FormaterNombre(b.CongesRestant + (ajout ? ajoutRestant : 0), QStringLiteral("0.0")) + " / "
                         + FormaterNombre(b.CongesAcquisN + (ajout ? ajoutAcquisN : 0), QStringLiteral("0.0"));
            }
            return c;
        };
        // Opens month `mois`, lets `saisir` change it, and validates it and
        // each later month the cascade reopens, none recomputed or printed.
        const auto corriger = [this, &numeros](int mois, const std::function<void()>& saisir) {
            F().NumeroBulletin->setText(QString::number(numeros[mois - 1]));
            Boites().AttendreMessage().AttendreQuestion(false);   // later payslips; recompute?
            F().ModifierBulletin_Click();
            saisir();
            for (int m = mois + 1; m <= 12; ++m) {
                Boites().AttendreQuestion(false);   // print
                if (m < 12)
                    Boites().AttendreMessage();   // later payslips
                Boites().AttendreQuestion(false);   // recompute?
                F().Valider_Click();
                QCOMPARE(F().NumeroBulletinCourant, numeros[m - 1]);
            }
            Boites().AttendreQuestion(false);
            F().Valider_Click();
            QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
        };
        const QStringList avant = conges(0, 0, 1);
        QCOMPARE(avant[2], QStringLiteral("0,0 / 5,0"));
        corriger(3, [this] { F().CongesRestant->setText(QStringLiteral("10,0")); });
        // With the ten days added from March, as they were stored.
        const QStringList accordes = conges(0, 0, 1);
        QCOMPARE(accordes[2], QStringLiteral("10,0 / 5,0"));
        QCOMPARE(accordes[11], QStringLiteral("10,0 / 27,5"));
        corriger(1, [this] { F().CongesAcquisMois->setText(QStringLiteral("3,5")); });
        QCOMPARE(conges(0, -1, 2), accordes);
    }

    // A later payslip whose lines run past the lines file (a damaged
    // dossier) cannot be read whole: the cascade stops at it, says which
    // one, and leaves it as stored instead of storing it without lines.
    void cascadeSurBulletinIllisible()
    {
        DossierCalculMemoire d = DossierEssai();
        d.Bulletins[0].SMICHoraire = 12.02;
        AjouterBulletinMartin(d, "202502").DerniereLigne += 1;
        EcrireDossier(d);
        const QString chemin = CheminFichierDossier(kFichierBulletins);
        const QByteArray fevrier = Lire(chemin).mid(EnrBulletin::Longueur);

        F().NumeroBulletin->setText(QStringLiteral("1"));
        Boites().AttendreMessage().AttendreQuestion(false);
        F().ModifierBulletin_Click();
        Boites().AttendreQuestion(false).AttendreMessage();   // print; February's lines
        F().Valider_Click();
        QCOMPARE(Boites().Affiches.last().texte,
                 LireMessage(TextesLignesBulletin::HorsFichier, QStringLiteral("2")));
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
        QVERIFY(F().AjouterBulletin->isEnabled());
        QCOMPARE(LeDossier().NbBulletins, 2);
        QCOMPARE(Lire(chemin).mid(EnrBulletin::Longueur), fevrier);
    }

    // Nor is it opened by Modifier: validated without the lines it lost, it
    // would be stored empty.
    void modificationBulletinIllisible()
    {
        DossierCalculMemoire d = DossierEssai();
        AjouterBulletinMartin(d, "202502").DerniereLigne += 1;
        EcrireDossier(d);
        const QString chemin = CheminFichierDossier(kFichierBulletins);
        const QByteArray avant = Lire(chemin);

        F().NumeroBulletin->setText(QStringLiteral("2"));
        Boites().AttendreMessage();
        F().ModifierBulletin_Click();
        QCOMPARE(Boites().Affiches.last().texte,
                 LireMessage(TextesLignesBulletin::HorsFichier, QStringLiteral("2")));
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
        QVERIFY(!F().Valider->isEnabled());
        QVERIFY(F().AjouterBulletin->isEnabled());
        QCOMPARE(Lire(chemin), avant);
    }

    // Before a deletion, asked or refused, the payslip is shown in its own
    // month, not in the month a new payslip would take.
    void moisAvantSuppression_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("mois");
        QTest::addColumn<bool>("refusee");
        QTest::newRow("dernier du salarié") << "2" << 2 << false;
        QTest::newRow("suivi d'un autre") << "1" << 1 << true;
    }
    void moisAvantSuppression()
    {
        QFETCH(QString, numero);
        QFETCH(int, mois);
        QFETCH(bool, refusee);
        DossierCalculMemoire d = DossierEssai();
        AjouterBulletinMartin(d, "202502");
        EcrireDossier(d);
        F().NumeroBulletin->setText(numero);
        if (refusee)
            Boites().AttendreMessage();
        else
            Boites().AttendreQuestion(false);
        F().SupprimerBulletin_Click();
        if (refusee)
            QCOMPARE(Boites().Affiches.last().texte, TexteBoite(MessagesSuppression::PasLeDernier));
        QCOMPARE(F().MoisFeuille->currentIndex() + 1, mois);
        QCOMPARE(F().AnneeFeuille->currentText(), QStringLiteral("2025"));
        QCOMPARE(F().DateVersement->text().mid(3), QStringLiteral("%1/2025").arg(mois, 2, 10, QLatin1Char('0')));
        QCOMPARE(LeDossier().NbBulletins, 2);
    }

    // Fields never written hold NULs: the window shows them as nothing.
    void champsJamaisEcrits()
    {
        EnrPersonne martin = Salarie("MARTIN", 1);
        martin.Prenom = QString(25, QChar(0));
        Ecrire(CheminFichierDossier(kFichierPersonnes), Octets(QVector<EnrPersonne>{martin, Salarie("DURAND", 1)}));
        EnrModele modele;
        modele.Code = QStringLiteral("NONCADRE");
        modele.Lignes = QStringLiteral("SAL     C11     ").leftJustified(320);
        Ecrire(CheminFichierDossier(kFichierModeles), modele.Encoder());
        for (int n : {kFichierPersonnes, kFichierModeles})
            QVERIFY(OuvrirFichier(n));
        fenetre = std::make_unique<Gestion_bulletins>();
        fenetre->show();
        F().AjouterBulletin_Click();
        ChoisirSalarie(QStringLiteral("MARTIN"));
        QCOMPARE(F().NomSalarie->text(), QStringLiteral("MARTIN "));
        ChoisirSalarie(QStringLiteral("DURAND"));
        QCOMPARE(F().ComboModeles->currentText(), QStringLiteral("NONCADRE"));
        QCOMPARE(F().Label_LibelleModele->text(), QString());
        F().Abandonner_Click();
    }

    // A template chosen over existing lines asks first.
    void modeleSurLignes()
    {
        NouveauAvecModele();
        Boites().AttendreMessage().AttendreQuestion(false);
        F().ComboModeles_Click();
        QCOMPARE(Boites().Affiches.first().texte, TexteBoite(MessagesBulletins::ModeleSurLignes));
        QCOMPARE(F().ComboModeles->currentIndex(), 0);
        QCOMPARE(G().RowCount(), 7);
        F().ComboModeles->setCurrentIndex(F().ComboModeles->findText(QStringLiteral("NONCADRE")));
        Boites().AttendreMessage().AttendreQuestion(true);
        F().ComboModeles_Click();
        QCOMPARE(G().RowCount(), 5);
        F().SSTab1->setCurrentIndex(0);
        F().SSTab1->setCurrentIndex(1);
        QCOMPARE(G().RowCount(), 7);
    }

    void clotureConges()
    {
        NouveauAvecModele();
        F().CongesRestant->setText(QStringLiteral("12,5"));
        F().CongesAcquisN->setText(QStringLiteral("25"));
        F().CheckClotureConges->click();
        QCOMPARE(F().CongesRestant->text(), QStringLiteral("37,5"));
        QCOMPARE(F().CongesAcquisN->text(), QStringLiteral("0,0"));
        F().CheckClotureConges->click();
        QCOMPARE(F().CongesRestant->text(), QStringLiteral("30,0"));
        QCOMPARE(F().CongesAcquisN->text(), QStringLiteral("7,5"));
        F().CongesAcquisN->setText(QStringLiteral("-"));
        F().CheckClotureConges->click();
        QCOMPARE(F().CongesRestant->text(), QStringLiteral("30,0"));
    }

    // A salary typed in the editor, the line computed on Enter, the whole
    // payslip on "<C>"; a number being typed stays as typed.
    void saisieLigne()
    {
        NouveauAvecModele();
        G().SetSelectedRow(LigneDeCode(G(), "SAL"));
        F().ListeCotisations_RowChange();
        F().ColonneCourante = 5;
        F().ListeCotisations_ModifierLigne();
        QVERIFY(F().SaisieLigneOuverte());
        QVERIFY(F().MontantSalarial->isEnabled());
        QVERIFY(!F().MontantBase->isEnabled());
        F().MontantSalarial->selectAll();
        QTest::keyClicks(F().MontantSalarial, QStringLiteral("-"));
        QCOMPARE(F().MontantSalarial->text(), QStringLiteral("-"));
        QCOMPARE(Cellule("SAL", 5), QStringLiteral("0,00"));
        // "1.234,50" as the French write it: the keypad's dot becomes a
        // comma, and what is typed is no longer one number. It stays in the
        // box as typed, and the line holds nothing of it, never 123 450.
        F().MontantSalarial->clear();
        QTest::keyClicks(F().MontantSalarial, QStringLiteral("1.234,50"));
        QCOMPARE(F().MontantSalarial->text(), QStringLiteral("1,234,50"));
        QCOMPARE(Cellule("SAL", 5), QStringLiteral("0,00"));
        // Neither Enter nor Valider leaves it so: the clerk is told, and the
        // editor stays open over the box, its text as typed.
        for (const bool valider : {false, true}) {
            Boites().AttendreMessage();
            if (valider)
                F().Valider_Click();
            else
                QTest::keyClick(F().MontantSalarial, Qt::Key_Return);
            QCOMPARE(Boites().Affiches.last().texte, TexteBoite(TextesCatalogue::BoiteValeurInvalide));
            QVERIFY(F().SaisieLigneOuverte());
            QCOMPARE(F().MontantSalarial->text(), QStringLiteral("1,234,50"));
            QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('O'));
        }
        // Another command closing the editor tells it once that is over.
        Boites().AttendreMessage();
        F().CalculerBulletin();
        QVERIFY(!F().SaisieLigneOuverte());
        QTRY_COMPARE_WITH_TIMEOUT(Boites().Restants(), 0, 20000);
        QCOMPARE(Boites().Affiches.last().texte, TexteBoite(TextesCatalogue::BoiteValeurInvalide));
        QCOMPARE(Cellule("SAL", 5), QStringLiteral("0,00"));
        G().SetSelectedRow(LigneDeCode(G(), "SAL"));
        F().ListeCotisations_RowChange();
        F().ColonneCourante = 5;
        F().ListeCotisations_ModifierLigne();
        QVERIFY(F().SaisieLigneOuverte());
        F().MontantSalarial->clear();
        QTest::keyClicks(F().MontantSalarial, QStringLiteral("2500"));
        QCOMPARE(Cellule("SAL", 5), QStringLiteral("2500,00"));
        QTest::keyClick(F().MontantSalarial, Qt::Key_Return);
        QVERIFY(!F().SaisieLigneOuverte());
        F().ExecuterActionLigne(CodesAction::Recalculer);
        QCOMPARE(Cellule("C11", 5), QStringLiteral("-172,50"));
        QCOMPARE(Cellule("C11", 7), QStringLiteral("-213,75"));
        QCOMPARE(F().Remuneration->text(), QStringLiteral("2327,50"));
        QCOMPARE(G().CellText(LigneDeCode(G(), QString()) + 1, 8).left(3), QStringLiteral("LF-"));
    }

    // A code typed in a new row fills it from its line type.
    void codeSaisi()
    {
        NouveauAvecModele();
        F().AjouterLigne_Click();
        QVERIFY(F().SaisieLigneOuverte());
        QTest::keyClicks(F().ComboCodesCotisations->lineEdit(), QStringLiteral("c01"));
        QCOMPARE(F().ComboCodesCotisations->currentText(), QStringLiteral("C01"));
        QCOMPARE(F().LibelleCotisation->text(), QStringLiteral("Libellé C01"));
        QVERIFY(!F().MontantSalarial->isEnabled());
        QTest::keyClick(F().ComboCodesCotisations->lineEdit(), Qt::Key_Return);
        QCOMPARE(Cellule("C01", 5), QStringLiteral("-12,50"));
        QCOMPARE(Cellule("C01", 7), QStringLiteral("-25,00"));
        F().ExecuterActionLigne(CodesAction::Recalculer);
        // Put in its section by the whole computation.
        QCOMPARE(LigneDeCode(G(), "C01"), 3);
    }

    // The chooser's code goes into the row being edited.
    void choixDuCode()
    {
        NouveauAvecModele();
        F().AjouterLigne_Click();
        QString ouvertSur;
        InstallerScriptModal([&](QDialog& d) {
            ouvertSur = d.objectName();
            LaSession().CodeChoisi = QStringLiteral("C00");
            d.reject();
        });
        F().InterroCotisation_Click();
        QCOMPARE(ouvertSur, QStringLiteral("ChoixCotisation"));
        QCOMPARE(F().ComboCodesCotisations->currentText(), QStringLiteral("C00"));
        QCOMPARE(Cellule("C00", 6), QStringLiteral("4,000"));
        QVERIFY(F().MontantBase->isEnabled());
    }

    // A forced contribution survives the whole computation and the line
    // editor opened on it.
    void forcage()
    {
        NouveauAvecModele();
        const int ligne = LigneDeCode(G(), "C11");
        G().SetSelectedRow(ligne);
        F().ListeCotisations_RowChange();
        InstallerScriptModal([](QDialog& d) {
            auto& f = static_cast<Forcage_ligne_bulletin&>(d);
            QCOMPARE(f.Libelle->text(), QStringLiteral("Libellé C11"));
            QVERIFY(f.TranchePlancher->isEnabled());
            f.MontantSalarial->setText(QStringLiteral("100"));
            f.Valider->click();
        });
        F().ExecuterActionLigne(CodesAction::Forcer);
        QCOMPARE(Cellule("C11", 8), QStringLiteral("F"));
        QCOMPARE(Cellule("C11", 5), QStringLiteral("-100,00"));
        F().ExecuterActionLigne(CodesAction::Recalculer);
        QCOMPARE(Cellule("C11", 5), QStringLiteral("-100,00"));
        F().ExecuterActionLigne(CodesAction::ActualiserTout);
        QCOMPARE(Cellule("C11", 5), QStringLiteral("-100,00"));
        G().SetSelectedRow(LigneDeCode(G(), "C11"));
        F().ListeCotisations_RowChange();
        F().ListeCotisations_ModifierLigne();
        QVERIFY(F().SaisieLigneOuverte());
        QCOMPARE(Cellule("C11", 8), QStringLiteral("F"));
        QCOMPARE(Cellule("C11", 5), QStringLiteral("-100,00"));
        // "Actualiser" gives the row back to its line type.
        F().ExecuterActionLigne(CodesAction::Actualiser);
        QCOMPARE(Cellule("C11", 8), QString());
        QCOMPARE(Cellule("C11", 5), QStringLiteral("0,00"));
    }

    void verrouillage()
    {
        NouveauAvecModele();
        F().ExecuterActionLigne(CodesAction::VerrouillerTout);
        QCOMPARE(Cellule("SAL", 8), QStringLiteral("O"));
        QCOMPARE(Cellule("C11", 8), QStringLiteral("O"));
        QCOMPARE(G().CellText(2, 8), QStringLiteral("LF-RSC"));
        // The popup offers no lock on a locked line, nothing on a total row.
        FrmImages& images = FrmImages::Instance();
        QStringList offerts;
        InstallerScriptMenu([&](QMenu&) {
            offerts << QString::number(images.Mnu_Verrouiller->isEnabled())
                    << QString::number(images.SupprimerLigne->isEnabled());
            return nullptr;
        });
        G().SetSelectedRow(0);
        F().ListeCotisations_RowChange();
        F().AfficherMenuLignes();
        G().SetSelectedRow(1);
        F().ListeCotisations_RowChange();
        F().AfficherMenuLignes();
        InstallerScriptMenu(nullptr);
        QCOMPARE(offerts, QStringList({"0", "1", "0", "0"}));
    }

    void limiteDeLignes()
    {
        NouveauAvecModele();
        while (G().RowCount() < MaxLignesGrille)
            F().AjouterLigne_Click();
        QCOMPARE(G().RowCount(), 42);
        Boites().AttendreMessage();
        F().AjouterLigne_Click();
        QCOMPARE(G().RowCount(), 42);
        QCOMPARE(Boites().Affiches.last().texte, TexteBoite(MessagesModeles::TropDeLignes));
        Boites().AttendreMessage();
        F().InsererLigne_Click();
        QCOMPARE(G().RowCount(), 42);
    }

    // The requests of the payslip list and the staff list are acted on once.
    void requetes()
    {
        // A deletion asked once is asked once, however often the window
        // comes back to the front.
        F().SetActionImportee(CodesAction::Supprimer);
        F().SetNumeroBulletinImporte(1);
        Boites().AttendreQuestion(false);
        F().Form_Activate();
        F().Form_Activate();
        QVERIFY(F().ActionImportee().isEmpty());
        QCOMPARE(LeDossier().NbBulletins, 1);

        F().SetActionImportee(CodesAction::Modifier);
        F().SetNumeroBulletinImporte(1);
        Boites().AttendreQuestion(false);
        F().Form_Activate();
        QCOMPARE(Boites().Affiches.last().texte, LireMessage(TextesBulletins::RecalculerLignes));
        QCOMPARE(Cellule("SAL", 8), QStringLiteral("O"));
        QVERIFY(!F().ModifierBulletin->isEnabled());
        // Handed in during the entry, a request waits for its end.
        F().SetActionImportee(CodesAction::Modifier);
        F().Form_Activate();
        QCOMPARE(F().ActionImportee(), QString(CodesAction::Modifier));
        F().Abandonner_Click();
        QVERIFY(F().ActionImportee().isEmpty());
        F().Form_Activate();
        QVERIFY(F().AjouterBulletin->isEnabled());

        F().SetActionImportee(CodesAction::Ajouter);
        F().SetCodeSalariePourAjouter(QStringLiteral("MARTIN"));
        F().Form_Activate();
        QCOMPARE(F().NomSalarie->text(), QStringLiteral("MARTIN Claude"));
        QCOMPARE(F().MoisFeuille->currentIndex(), 1);
    }

    // Enter and Escape go to the buttons of the moment; "+" starts a payslip.
    void clavier()
    {
        QTest::keyClick(F().NumeroBulletin, Qt::Key_Plus);
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('O'));
        QTest::keyClick(F().CodeSalarie, Qt::Key_Escape);
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
        F().NumeroBulletin->setText(QStringLiteral("1"));
        Boites().AttendreQuestion(false);
        QTest::keyClick(F().NumeroBulletin, Qt::Key_Return);
        QVERIFY(!F().ModifierBulletin->isEnabled());
        QCOMPARE(G().RowCount(), 7);
        // The close box does nothing during an entry.
        QCloseEvent fermeture;
        QApplication::sendEvent(fenetre.get(), &fermeture);
        QVERIFY(!fermeture.isAccepted());
        F().Abandonner_Click();
        QCloseEvent repos;
        QApplication::sendEvent(fenetre.get(), &repos);
        QVERIFY(repos.isAccepted());
    }

    // One payslip window in the main window, whoever opens it; the staff
    // list's request starts the employee's payslip.
    void ouverture()
    {
        QMainWindow principale;
        auto* zone = new QMdiArea(&principale);
        principale.setCentralWidget(zone);
        principale.show();
        DefinirFenetrePrincipale(&principale, zone);
        OuvrirGestionBulletinsPour(CodesAction::Ajouter, 0, QStringLiteral("MARTIN"));
        OuvrirGestionBulletins();
        QCOMPARE(zone->subWindowList().size(), 1);
        auto* f = qobject_cast<Gestion_bulletins*>(zone->subWindowList().first()->widget());
        QVERIFY(f);
        QCOMPARE(f->NomSalarie->text(), QStringLiteral("MARTIN Claude"));
        QVERIFY(f->ActionImportee().isEmpty());
        QCOMPARE(f->ListeCotisations->RowCount(), 7);
        DefinirFenetrePrincipale(nullptr, nullptr);
    }

    // Printed after Valider, the payslip is in front: the preview is the
    // active window above the payslip window, which waits behind it idle or
    // on the employee's next payslip of the year, recomputed or not; closing
    // the preview brings the payslip window back with its focus, not the
    // window that was in front before it.
    void apercuApresValidation_data()
    {
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<bool>("recalculer");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nouveau bulletin") << false << false << "NumeroBulletin";
        QTest::newRow("bulletin suivant rouvert") << true << false << "MoisFeuille";
        QTest::newRow("bulletin suivant recalculé") << true << true << "ListeCotisations";
    }
    void apercuApresValidation()
    {
        QFETCH(bool, cascade);
        QFETCH(bool, recalculer);
        QFETCH(QString, focus);
        DossierCalculMemoire d = DossierEssai();
        d.Bulletins[0].SMICHoraire = 12.02;
        if (cascade)
            AjouterBulletinMartin(d, "202502");
        EcrireDossier(d);
        QMainWindow principale;
        auto* zone = new QMdiArea(&principale);
        // As the main window's area: a closed window hands over to the one
        // used just before it.
        zone->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        principale.setCentralWidget(zone);
        principale.resize(1280, 800);
        principale.show();
        principale.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principale, 20000));
        DefinirFenetrePrincipale(&principale, zone);
        const std::unique_ptr<void, void (*)(void*)> retablir(zone, [](void*) {
            PrintPreviewMDI::Decharger();
            DechargerGestionBulletins();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            DefinirFenetrePrincipale(nullptr, nullptr);
        });
        // Another child window in front before the payslip window, as the
        // dashboard is.
        auto* autre = new QWidget;
        AfficherFenetreFille(autre)->resize(300, 200);
        OuvrirGestionBulletins();
        QVERIFY(AttendreFenetreStable(&principale));
        auto* f = qobject_cast<Gestion_bulletins*>(zone->activeSubWindow()->widget());
        QVERIFY(f);
        if (cascade) {
            f->NumeroBulletin->setText(QStringLiteral("1"));
            Boites().AttendreMessage().AttendreQuestion(false);   // later payslips; recompute?
            f->ModifierBulletin_Click();
            Boites().AttendreQuestion(true).AttendreQuestion(recalculer);   // print; recompute February?
        } else {
            f->AjouterBulletin_Click();
            f->CodeSalarie->setCurrentIndex(f->CodeSalarie->findText(QStringLiteral("MARTIN")));
            f->CodeSalarie_Click();
            f->SSTab1->setCurrentIndex(1);
            Boites().AttendreQuestion(true);   // print
        }
        f->Valider_Click();
        QVERIFY(AttendreFenetreStable(&principale));

        QVERIFY(PrintPreviewMDI::EstCharge());
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        QCOMPARE(apercu.windowTitle(),
                 cascade ? QStringLiteral("Bulletin_MARTIN_202501") : QStringLiteral("Bulletin_MARTIN_202502"));
        QVERIFY(zone->activeSubWindow());
        QCOMPARE(zone->activeSubWindow()->widget(), &apercu);
        QCOMPARE(zone->subWindowList(QMdiArea::StackingOrder).last()->widget(), &apercu);
        QVERIFY(apercu.isAncestorOf(QApplication::focusWidget()));
        // Behind it, the payslip window as validation leaves it.
        if (cascade) {
            QCOMPARE(f->NumeroBulletinCourant, 2);
            QCOMPARE(f->MoisFeuille->currentIndex(), 1);
            QCOMPARE(f->SSTab1->currentIndex(), recalculer ? 1 : 0);
            QVERIFY(!f->Abandonner->isEnabled());
            QVERIFY(f->Valider->isEnabled());
        } else {
            QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
            QVERIFY(f->AjouterBulletin->isEnabled());
        }

        apercu.Cmd_Annuler_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(AttendreFenetreStable(&principale));
        QVERIFY(!PrintPreviewMDI::EstCharge());
        QVERIFY(zone->activeSubWindow());
        QCOMPARE(zone->activeSubWindow()->widget(), f);
        const QHash<QString, QWidget*> zones{{QStringLiteral("NumeroBulletin"), f->NumeroBulletin},
                                             {QStringLiteral("MoisFeuille"), f->MoisFeuille},
                                             {QStringLiteral("ListeCotisations"), f->ListeCotisations}};
        QCOMPARE(QApplication::focusWidget(), zones.value(focus));
        if (cascade) {
            Boites().AttendreQuestion(false);
            f->Valider_Click();
            QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
        }
    }

    // A saved template unloads the payslip window.
    void dechargement()
    {
        QMainWindow principale;
        auto* zone = new QMdiArea(&principale);
        principale.setCentralWidget(zone);
        principale.show();
        DefinirFenetrePrincipale(&principale, zone);
        OuvrirGestionBulletins();
        QCOMPARE(zone->subWindowList().size(), 1);
        DechargerGestionBulletins();
        QTRY_VERIFY_WITH_TIMEOUT(zone->subWindowList().isEmpty(), 20000);
        QCOMPARE(LaSession().DrapeauxSaisie, QStringLiteral("NNNNNN"));
        DefinirFenetrePrincipale(nullptr, nullptr);
    }

    void numeroIncorrect_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("texte");
        QTest::newRow("zéro") << "0" << 27;
        QTest::newRow("au-delà") << "2" << 27;
        QTest::newRow("pas un nombre") << "abc" << 26;
    }
    void numeroIncorrect()
    {
        QFETCH(QString, numero);
        QFETCH(int, texte);
        F().NumeroBulletin->setText(numero);
        Boites().AttendreMessage();
        F().ModifierBulletin_Click();
        QCOMPARE(Boites().Affiches.last().texte, LireMessage(texte, QStringLiteral("1")));
        QVERIFY(F().ModifierBulletin->isEnabled());
    }

    void tropDeBulletins()
    {
        LeDossier().NbBulletins = MaxBulletins;
        Boites().AttendreMessage();
        F().AjouterBulletin_Click();
        QCOMPARE(Boites().Affiches.last().texte, TexteBoite(MessagesBulletins::TropDeBulletins));
        QVERIFY(F().AjouterBulletin->isEnabled());
        QCOMPARE(LaSession().DrapeauxSaisie.at(4), QLatin1Char('N'));
    }

    void netVersBrut()
    {
        NouveauAvecModele();
        F().Remuneration->setText(QStringLiteral("1000"));
        F().CalculerEnvers_Click();
        QCOMPARE(F().Remuneration->text(), QStringLiteral("1000,00"));
        QCOMPARE(Cellule("SAL", 5), QStringLiteral("1074,11"));
        QCOMPARE(Cellule("C11", 5), QStringLiteral("-74,11"));

        for (int numero : {MessageNetNegatif, MessageNetNonAtteint})
            QVERIFY2(numero < 200 && !TexteBoite(numero).isEmpty(), qPrintable(QString::number(numero)));
        F().Remuneration->setText(QStringLiteral("-5"));
        Boites().AttendreMessage();
        F().CalculerEnvers_Click();
        QCOMPARE(Boites().Affiches.last().texte, TexteBoite(MessageNetNegatif));
        F().Remuneration->setText(QStringLiteral("abc"));
        Boites().AttendreMessage();
        F().CalculerEnvers_Click();
        QCOMPARE(F().Remuneration->text(), QStringLiteral("abc"));
    }

    // A payslip case shown in the window gives the figures the case runner
    // checks.
    void casDeBulletin()
    {
        QStringList erreurs;
        const QVector<CasBulletin> cas =
            LireCasBulletins(QStringLiteral(MIRTO_DONNEES_TESTS "/bulletins/01-totaux-et-sections.cas"), erreurs);
        QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs.join('\n')));
        int montres = 0;
        for (const CasBulletin& c : cas) {
            if (c.Calcul != QLatin1String("bulletin"))
                continue;
            CasBulletin attendu = c;
            QVERIFY2(VerifierCas(attendu).isEmpty(), qPrintable(c.Nom));
            BulletinEnCours calcule = c.Bulletin;
            CalculBulletin calcul(calcule, c.Dossier);
            calcul.CalculerBulletin();

            F().DefinirDossierCalcul(std::make_shared<DossierCalculMemoire>(c.Dossier));
            F().AfficherBulletinEnCours(c.Bulletin);
            F().ExecuterActionLigne(CodesAction::Recalculer);
            QCOMPARE(G().RowCount(), calcule.Lignes.size());
            for (int i = 0; i < calcule.Lignes.size(); ++i)
                for (int col = 1; col <= 20; ++col)
                    QCOMPARE(G().CellText(i + 1, col), TexteCellule(calcule.Lignes[i], col));
            QCOMPARE(F().Remuneration->text(), FormaterNombre(calcule.Remuneration, QStringLiteral("0.00")));
            ++montres;
        }
        QVERIFY(montres > 0);
    }

    // The picture of the README: a computed payslip.
    void capture()
    {
        const QString chemin = qEnvironmentVariable("MIRTO_CAPTURE_BULLETIN");
        if (chemin.isEmpty())
            QSKIP("MIRTO_CAPTURE_BULLETIN names the picture to write");
        F().AjouterBulletin_Click();
        ChoisirSalarie(QStringLiteral("MARTIN"));
        F().ActiverSaisieEntete();
        auto exemple = std::make_shared<DossierCalculMemoire>();
        BulletinEnCours decembre;
        FabriquerBulletinExemple(*exemple, decembre);
        F().DefinirDossierCalcul(exemple);
        F().AfficherBulletinEnCours(decembre);
        F().SSTab1->setCurrentIndex(1);
        F().resize(1100, 760);
        F().ExecuterActionLigne(CodesAction::Recalculer);
        QVERIFY(AttendreFenetreStable(&F()));
        QVERIFY(F().grab().save(chemin));
    }
};

QTEST_MAIN(TestGestionBulletins)
#include "test_gestion_bulletins.moc"
