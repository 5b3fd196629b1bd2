// The summary window on a small dossier: its selection, both views, the
// emptying on every change, and the printed summary with its page header,
// shading and PDF export.
#include "FenetreStable.h"
#include "OutilsTestsRapports.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/ApercuDocument.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/ChoixCotisation.h"
#include "fenetres/reports/FenetresRapports.h"
#include "fenetres/reports/ListeBulletins.h"
#include "fenetres/reports/Recapitulatif1.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "fenetres/reports/VoisinsRapports.h"
#include "noyau/common/CodesClavier.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/reports/Recapitulatif.h"
#include "noyau/platform/Nombres.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

using namespace Essai;

namespace {
// Rows of the printed table shaded as totals (their cells' fills, by top).
int LignesOmbrees(const Document& d)
{
    QSet<QPair<int, double>> lignes;
    for (int p = 0; p < d.Pages().size(); ++p)
        for (const ElementPage& e : d.Pages()[p].elements)
            if (e.genre == ElementPage::Genre::Rectangle && e.fond == CouleurDocument(220, 255, 255))
                lignes.insert({p, e.zone.top()});
    return lignes.size();
}
}

class TestRecapitulatifFenetre : public QObject {
    Q_OBJECT

    EssaiFenetresRapports essai;

    Recapitulatif1& R() { return Recapitulatif1::Instance(); }
    void ParCotisation(const QString& code)
    {
        R().Option_recap_cotisations->setChecked(true);
        R().ComboCodesCotisations->setEditText(code);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void init()
    {
        essai.Preparer();
        LeDossier().DossierCourant.Nom = QStringLiteral("Paroisse Saint-Paul");
        OuvrirRecapitulatif();
    }
    void cleanup()
    {
        essai.Liberer();
    }

    void ouverture()
    {
        QCOMPARE(R().MoisFeuille[0]->currentIndex(), 0);
        QCOMPARE(R().MoisFeuille[1]->currentIndex(), 0);
        QCOMPARE(R().AnneeFeuille[1]->currentText(), QStringLiteral("2025"));
        QCOMPARE(R().CodeSalarie->currentText(), QString());
        QVERIFY(R().Option_recap_general->isChecked());
        QVERIFY(R().ListCotisations->isVisible() && !R().TList_Cotisations->isVisible() && !R().Apercu->isVisible());
        QCOMPARE(R().ListCotisations->RowCount(), 0);
        QCOMPARE(R().windowTitle(), QStringLiteral("Récapitulatif par caisse et par salarié"));
    }

    void general_et_par_cotisation_gardes_en_changeant_de_vue()
    {
        R().ComboCodesCotisations->setEditText(QStringLiteral("MALADIE"));
        QCOMPARE(R().Lbl_NomCotisation->text(), QStringLiteral("Assurance maladie"));
        R().Option_recap_general->setChecked(true);
        R().OK_Click();
        Grille& g = *R().ListCotisations;
        QCOMPARE(g.RowCount(), 15);
        QCOMPARE(g.CellText(1, 1), QStringLiteral("SALBASE"));
        QCOMPARE(g.CellText(2, 2), QStringLiteral("Rémunérations soumises à cotisations"));
        QVERIFY(g.CellFont(2, 2).bold() && !g.CellFont(1, 2).bold());
        QCOMPARE(g.CellText(15, 2), QStringLiteral("Total imposable"));
        QCOMPARE(R().TList_Cotisations->RowCount(), 3);
        CapturerSiDemande(R(), QStringLiteral("recapitulatif.png"));
        R().Option_recap_cotisations->setChecked(true);
        QVERIFY(R().TList_Cotisations->isVisible() && !R().ListCotisations->isVisible());
        QCOMPARE(R().TList_Cotisations->RowCount(), 3);
        QCOMPARE(R().TList_Cotisations->CellText(3, 2), QStringLiteral("TOTAUX"));
        QCOMPARE(R().TList_Cotisations->CellBackColor(3, 2), QColor(247, 242, 181));
        QCOMPARE(R().TList_Cotisations->RowHeight(0), 600.0);
        R().Option_recap_general->setChecked(true);
        QCOMPARE(R().ListCotisations->RowCount(), 15);
    }

    // A stored text holding a Tab (a damaged record, an import) stays in its
    // own cell: every row keeps its cells, its place and its own emphasis,
    // on the screen and on paper.
    void tabulation_stockee_data()
    {
        QTest::addColumn<bool>("dansLeLibelle");
        QTest::newRow("libellé d'un type de ligne") << true;
        QTest::newRow("nom sur un bulletin") << false;
    }
    void tabulation_stockee()
    {
        QFETCH(bool, dansLeLibelle);
        const QString texte = dansLeLibelle ? QStringLiteral("Assurance\tmaladie") : QStringLiteral("DU\tPONT");
        if (dansLeLibelle) {
            EnrCotisation maladie;
            QVERIFY(LireEnr(kFichierCotisations, 2, &maladie));
            maladie.Libelle = texte;
            QVERIFY(EcrireEnr(kFichierCotisations, 2, maladie));
        } else {
            EnrBulletin dupont;
            QVERIFY(LireEnr(kFichierBulletins, 2, &dupont));
            dupont.Nom_de_naissance = texte;
            QVERIFY(EcrireEnr(kFichierBulletins, 2, dupont));
        }
        ParCotisation(QStringLiteral("MALADIE"));
        R().OK_Click();
        const QStringList sections = {QStringLiteral("Rémunérations soumises à cotisations"),
                                      QStringLiteral("Grands totaux des cotisations"),
                                      QStringLiteral("Eléments NON soumis à cotisations"),
                                      QStringLiteral("TOTAL DES NETS A PAYER"), QStringLiteral("Total imposable")};
        for (Grille* g : {R().ListCotisations, R().TList_Cotisations}) {
            const bool general = g == R().ListCotisations;
            int avecTexte = 0, gras = 0;
            for (int ligne = 1; ligne <= g->RowCount(); ++ligne) {
                const QString libelle = g->CellText(ligne, 2);
                avecTexte += libelle.contains(texte) ? 1 : 0;
                const bool totaux = general ? libelle.startsWith(QStringLiteral("Totaux ")) || sections.contains(libelle)
                                            : libelle == QStringLiteral("TOTAUX");
                gras += totaux ? 1 : 0;
                for (int colonne = 1; colonne <= 8; ++colonne) {
                    QVERIFY2(g->CellFont(ligne, colonne).bold() == totaux, qPrintable(libelle));
                    if (!general)
                        QVERIFY2((g->CellBackColor(ligne, colonne) == QColor(247, 242, 181)) == totaux,
                                 qPrintable(libelle));
                }
                // In key order, the ordering key in its own column.
                if (ligne > 1)
                    QVERIFY(!CleAvant(g->CellText(ligne, 9), g->CellText(ligne - 1, 9)));
            }
            // The label in the general view, the name on its payslip's row.
            QCOMPARE(avecTexte, general == dansLeLibelle ? 1 : 0);
            QCOMPARE(gras, general ? 8 : 1);
        }
        QCOMPARE(R().TList_Cotisations->CellText(R().TList_Cotisations->RowCount(), 2), QStringLiteral("TOTAUX"));
        // The printed summary shades the totals' rows, and them alone.
        R().Option_recap_general->setChecked(true);
        R().Imprimer_Click();
        QCOMPARE(LignesOmbrees(*R().VSPrinter1), 8);
    }

    // The grid shown has its columns as wide as their texts; the other one
    // is fitted when it is chosen.
    void colonnes_de_la_vue_choisie()
    {
        R().ComboCodesCotisations->setEditText(QStringLiteral("MALADIE"));
        R().Option_recap_general->setChecked(true);
        R().OK_Click();
        QVERIFY(AttendreFenetreStable(&R()));
        const auto ajustee = [](Grille& g) {
            for (int j : {1, 3, 4, 5, 6, 7, 8})
                if (g.ColumnWidth(j) + 1 < LargeurContenuColonne(g, j))
                    return false;
            return true;
        };
        QVERIFY(ajustee(*R().ListCotisations));
        R().Option_recap_cotisations->setChecked(true);
        QVERIFY(AttendreFenetreStable(&R()));
        QVERIFY(ajustee(*R().TList_Cotisations));
        R().Option_recap_general->setChecked(true);
        QVERIFY(AttendreFenetreStable(&R()));
        QVERIFY(ajustee(*R().ListCotisations));
    }

    void changement_de_selection_vide_les_resultats_data()
    {
        QTest::addColumn<int>("quoi");
        QTest::addColumn<int>("general");
        QTest::addColumn<int>("parCotisation");
        QTest::newRow("mois") << 0 << 0 << 0;
        QTest::newRow("salarie") << 1 << 0 << 0;
        QTest::newRow("code") << 2 << 15 << 0;
    }
    void changement_de_selection_vide_les_resultats()
    {
        QFETCH(int, quoi);
        QFETCH(int, general);
        QFETCH(int, parCotisation);
        R().ComboCodesCotisations->setEditText(QStringLiteral("MALADIE"));
        R().Option_recap_general->setChecked(true);
        R().OK_Click();
        if (quoi == 0)
            R().Periode_Click();
        else if (quoi == 1)
            R().CodeSalarie->setEditText(QStringLiteral("E001"));
        else
            R().ComboCodesCotisations->setEditText(QStringLiteral("RETRAIT"));
        QCOMPARE(R().ListCotisations->RowCount(), general);
        QCOMPARE(R().TList_Cotisations->RowCount(), parCotisation);
        QVERIFY(R().OK->isDefault());
    }

    void code_inconnu_et_selecteur()
    {
        ParCotisation(QStringLiteral("INCONNU"));
        QCOMPARE(R().Lbl_NomCotisation->text(), QString());
        essai.Boites().AttendreMessage();
        R().OK_Click();
        QCOMPARE(R().TList_Cotisations->RowCount(), 0);
        // The chooser hands back a code, which is then computed at once.
        InstallerScriptModal([&](QDialog& d) {
            auto* choix = qobject_cast<ChoixCotisation*>(&d);
            QVERIFY(choix && !choix->AjouterModifierCotisation);
            LaSession().CodeChoisi = QStringLiteral("RGCP");
            d.accept();
        });
        R().InterroCotisation_Click();
        InstallerScriptModal({});
        QCOMPARE(R().ComboCodesCotisations->currentText(), QStringLiteral("RGCP"));
        QCOMPARE(R().TList_Cotisations->RowCount(), 2);
    }

    // Going into the code box, by the mouse or the keyboard, is choosing the
    // summary by line type: the focus itself decides, not a later keystroke.
    void entree_dans_le_code_choisit_par_cotisation_data()
    {
        QTest::addColumn<bool>("souris");
        QTest::newRow("clic dans le code") << true;
        QTest::newRow("focus donné au code") << false;
    }
    void entree_dans_le_code_choisit_par_cotisation()
    {
        QFETCH(bool, souris);
        QWidget* fenetre = R().window();
        fenetre->show();
        fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenetre, 20000));
        // The focus the window's activation gives comes before the test's own.
        QVERIFY(AttendreFenetreStable(fenetre));
        QVERIFY(R().Option_recap_general->isChecked());   // the window opens on it
        R().OK->setFocus();
        QVERIFY(AttendreFenetreStable(fenetre));
        QVERIFY(R().Option_recap_general->isChecked());
        QLineEdit* code = R().ComboCodesCotisations->lineEdit();
        if (souris)
            QTest::mouseClick(code, Qt::LeftButton);
        else
            code->setFocus(Qt::TabFocusReason);
        QVERIFY(AttendreFenetreStable(fenetre));
        QVERIFY(R().ComboCodesCotisations->hasFocus() || code->hasFocus());
        QVERIFY(R().Option_recap_cotisations->isChecked());
        QVERIFY(R().TList_Cotisations->isVisible() && !R().ListCotisations->isVisible());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maladie"));
        QCOMPARE(R().ComboCodesCotisations->currentText(), QStringLiteral("MALADIE"));
        QVERIFY(R().Option_recap_cotisations->isChecked());
    }

    void impression_du_general()
    {
        // "Imprimer" before "OK" computes first.
        R().Imprimer_Click();
        QVERIFY(R().Apercu->isVisible() && !R().ListCotisations->isVisible());
        QCOMPARE(R().NomDocument, QStringLiteral("Récapitulatif Janvier 2025"));
        const Document& d = *R().VSPrinter1;
        QCOMPARE(d.Pages().size(), 1);
        const PageDocument& page = d.Pages().first();
        for (const char* texte : {"Récapitulatif", "Janvier 2025", "Tous les salariés", "Page 1", "Paroisse Saint-Paul",
                                  "Rémunérations soumises à cotisations", "Totaux URSSAF Ile-de-France"})
            QVERIFY2(Texte(page, QString::fromUtf8(texte)), texte);
        // The funds' totals (three with the contributions without fund) and the five sections.
        QCOMPARE(LignesOmbrees(d), 8);
        // The table starts below the 4 cm top margin.
        const ElementPage* premier = Texte(page, QStringLiteral("SALBASE"));
        QVERIFY(premier && premier->zone.top() >= 4 * 1440 / 2.54);
    }

    void impression_par_cotisation_et_pdf()
    {
        ParCotisation(QStringLiteral("RGCP"));
        R().MoisFeuille[1]->setCurrentIndex(1);
        R().Periode_Click();
        R().Imprimer_Click();
        QCOMPARE(R().NomDocument, QStringLiteral("Récapitulatif cotisation RGCP Janvier 2025 à Février 2025"));
        const PageDocument& page = R().VSPrinter1->Pages().first();
        QVERIFY(Texte(page, QStringLiteral("TOTAUX")));
        // A two-line cell keeps its line break, in a row tall enough for both lines.
        const ElementPage* code = Texte(page, QStringLiteral("E001\nRGCP"));
        QVERIFY(code);
        const ElementPage* heures = Texte(page, FormaterNombre(100, QStringLiteral("##0.00")));
        QVERIFY(heures && code->zone.height() > 1.5 * heures->police.Taille * 20);
        QVERIFY(Texte(page, QStringLiteral("Janvier 2025 à Février 2025")));

        QTemporaryDir dossierPdf;
        const QString pdf = dossierPdf.filePath(QStringLiteral("recap.pdf"));
        auto shell = std::make_shared<ShellEnregistre>();
        auto ancien = InstallerShell(shell);
        InstallerScriptMenu([](QMenu&) { return FrmImages::Instance().Mnu_Exporter_PDF; });
        essai.Boites().AttendreEnregistrer(pdf).AttendreQuestion(true);
        R().VSPrinter1_MouseDown(BoutonsSouris::Droit, 0, 0, 0);
        InstallerShell(ancien);
        QCOMPARE(shell->reveles, QStringList{pdf});
        QVERIFY2(essai.Boites().Affiches.first().demande.nom.contains(QStringLiteral("Récapitulatif cotisation RGCP")),
             qPrintable(essai.Boites().Affiches.first().demande.nom));
        const LecturePdf lu = LirePdf(pdf);
        QVERIFY2(lu.erreur.isEmpty(), qPrintable(lu.erreur));
        QCOMPARE(lu.pages.size(), 1);
        QVERIFY(lu.Mot(QStringLiteral("TOTAUX")));
        QVERIFY(lu.Mot(QStringLiteral("RGCP")));
    }

    // An employee's name wider than the work area the main window leaves on
    // a small screen: the summary grows to that area and no further, the
    // name cut in its box and every other control whole inside the window,
    // and so it stays when its user drags it to its smallest. Another
    // employee's shorter name brings it back to the size and place it
    // opened with.
    void nom_plus_large_que_la_zone_de_travail_data()
    {
        QTest::addColumn<QSize>("travail");   // as the main window leaves it on that screen
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::newRow("1280 x 800, 51 wide letters")
            << QSize(1116, 731) << QStringLiteral("W").repeated(25) << QStringLiteral("M").repeated(25);
        QTest::newRow("1024 x 768, two parts of 25 letters")
            << QSize(874, 699) << QStringLiteral("SAINT-EXUPERY-MONTMORENCY") << QStringLiteral("MARIE-CHRISTINE-ELISABETH");
        QTest::newRow("1024 x 768, a name of many parts")
            << QSize(874, 699) << QStringLiteral("DE LA ROCHEFOUCAULD-MONTM") << QStringLiteral("Marie-Bernadette-François");
        QTest::newRow("1024 x 768, 51 wide letters")
            << QSize(874, 699) << QStringLiteral("W").repeated(25) << QStringLiteral("W").repeated(25);
    }
    void nom_plus_large_que_la_zone_de_travail()
    {
        QFETCH(QSize, travail);
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        EnrPersonne e;
        QVERIFY(LireEnr(kFichierPersonnes, 1, &e));
        e.Nom_de_naissance = nom;
        e.Prenom = prenom;
        QVERIFY(EcrireEnr(kFichierPersonnes, 1, e));
        FermerRecapitulatif();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(DonnerZoneDeTravail(travail));
        OuvrirRecapitulatif();
        auto* sous = qobject_cast<QMdiSubWindow*>(R().parentWidget());
        QVERIFY(sous);
        QVERIFY(AttendreFenetreStable(sous));
        const QRect ouverte = sous->geometry();

        // What lies out of the work area or out of the window, or is cut:
        // "Du mois de", "au mois de", "Par cotisation", OK, Imprimer, Fermer
        // and every other control of the selection but the name.
        const auto fautes = [&] { return FautesDePlace(R(), {R().Frame1, R().FrameCommandes}, R().NomSalarie); };
        R().CodeSalarie->setCurrentText(QStringLiteral("E001"));
        QVERIFY(AttendreFenetreStable(sous));
        QCOMPARE(R().NomSalarie->text(), nom + QLatin1Char(' ') + prenom);
        QString f = fautes();
        QVERIFY2(f.isEmpty(), qPrintable(f));
        QVERIFY(R().NomSalarie->width() < R().NomSalarie->minimumSizeHint().width());

        R().CodeSalarie->setCurrentText(QStringLiteral("E002"));
        QVERIFY(AttendreFenetreStable(sous));
        QCOMPARE(sous->geometry(), ouverte);

        R().CodeSalarie->setCurrentText(QStringLiteral("E001"));
        QVERIFY(AttendreFenetreStable(sous));
        // Its bottom right corner dragged up and to the left.
        const int hauteur = sous->height();
        QVERIFY(TirerCoin(sous, QPoint(-500, -300)));
        QVERIFY2(sous->height() < hauteur, "not dragged");
        f = fautes();
        QVERIFY2(f.isEmpty(), qPrintable(QStringLiteral("dragged: ") + f));
    }

    void ouvertures_des_menus()
    {
        EnregistrerOuverturesRapports();
        FermerRecapitulatif();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Ouvrir(LesOuvertures().OuvrirRecapitulatif1);
        QVERIFY(Recapitulatif1::EstCharge());
        Ouvrir(LesOuvertures().OuvrirListeBulletins);
        QVERIFY(ListeBulletins::EstCharge());
        LesOuvertures() = OuverturesFenetres();
    }

    void fermeture_par_un_editeur()
    {
        QVERIFY(Recapitulatif1::EstCharge());
        FermerRecapitulatif();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Recapitulatif1::EstCharge());
        FermerRecapitulatif();   // nothing to close: nothing happens
    }
};

QTEST_MAIN(TestRecapitulatifFenetre)
#include "test_recapitulatif_fenetre.moc"
