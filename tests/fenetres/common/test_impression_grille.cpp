// A grid copied to the clipboard and printed as a table in the preview.
#include "noyau/common/Etat.h"
#include "fenetres/common/ImpressionGrille.h"
#include "noyau/common/ImpressionGrilleMiseEnPage.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "../platform/test_document_outils.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {
// French number formatting separates thousands with this non-breaking space.
const QString nbsp = QString(QChar(0x00A0));


// The fill drawn under a text of the page, invalid when none.
QColor FondSous(const PageDocument& page, const ElementPage& texte)
{
    // Keeps the fill of every filled rectangle that contains the text's centre, so the last such
    // rectangle in element order wins. The result stays invalid when there is none.
    QColor fond;
    for (const ElementPage& element : page.elements)
        if (element.genre == ElementPage::Genre::Rectangle && element.fond.isValid()
            && element.zone.contains(texte.zone.center()))
            fond = EnQColor(element.fond);
    return fond;
}

// The staff list as its window sets it up: six shown columns and a sort key.
void ListeDuPersonnel(Grille& grille, int salaries)
{
    // The six headers, alignments and widths describe the shown columns.
    InitialiserGrille(grille, 8, QString::fromUtf8("Code|Nom|Emploi|Entrée|Sortie|Dernier bulletin"),
                      QStringLiteral("LLLCCC"), QStringLiteral("1200|2000|2000|1200|1200|1500"), QString());
    // Column 7 receives each row's last field, a second copy of the code, and is hidden.
    grille.SetColumnVisible(7, false);
    for (int i = 1; i <= salaries; ++i) {
        // The code is zero-padded to three digits: 1 gives "S001" and 70 gives "S070".
        grille.AddRow(QStringLiteral("S%1\tNOM %1\tSacristain\t01/09/2020\t\t202601\tS%1").arg(i, 3, 10, QLatin1Char('0')));
        MettreEnValeurCellule(grille, 1);
    }
}
}

class TestImpressionGrille : public QObject {
    Q_OBJECT
    std::unique_ptr<ZoneFillesDeTest> fenetre;
    QMdiArea* zone = nullptr;

private slots:
    // Makes number texts follow French conventions, with a comma for decimals and a non-breaking
    // space between thousands.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void init()
    {
        ReinitialiserEtat();
        LesParametres().SymbolesMonnaie = QStringLiteral("EURxxxEUR");
        // The test MDI area is where the preview opens as a subwindow, which impression() checks.
        fenetre = std::make_unique<ZoneFillesDeTest>();
        zone = &fenetre->zone;
    }
    void cleanup()
    {
        // Unloads the preview so each test starts with PrintPreviewMDI not loaded, which
        // copieSeule and grilleVide rely on.
        PrintPreviewMDI::Decharger();
        fenetre.reset();
    }

    void texteCopie_data()
    {
        QTest::addColumn<QString>("cellule");
        QTest::addColumn<QString>("copie");
        // An amount followed by " EUR" loses the currency and its thousands spaces. Text that is
        // not a number keeps everything, including a currency or non-breaking space.
        QTest::newRow("montant et monnaie") << "1" + nbsp + "234,56 EUR" << "1234,56";
        QTest::newRow("montant seul") << "12" + nbsp + "500,00" << "12500,00";
        QTest::newRow("mot et monnaie") << "Total EUR" << "Total EUR";
        QTest::newRow("monnaie seule") << " EUR" << " EUR";
        QTest::newRow("texte avec espace insecable") << "Saint" + nbsp + "Jean" << "Saint" + nbsp + "Jean";
        // A CR LF pair becomes " - ", while a lone tab, CR or LF becomes one space (see the last
        // two rows).
        QTest::newRow("saut de ligne") << "SALAIRE\r\nBrut" << "SALAIRE - Brut";
        QTest::newRow("negatif") << "-1" + nbsp + "000,00 EUR" << "-1000,00";
        QTest::newRow("autre monnaie") << "12,00 FRF" << "12,00 FRF";
        QTest::newRow("vide") << "" << "";
        QTest::newRow("tabulation") << "Prime\texceptionnelle\t" << "Prime exceptionnelle ";
        QTest::newRow("retours seuls") << "Prime\rexceptionnelle\n" << "Prime exceptionnelle ";
    }
    void texteCopie()
    {
        QFETCH(QString, cellule);
        QFETCH(QString, copie);
        QCOMPARE(TexteCelluleCopiee(cellule, QStringLiteral("EUR")), copie);
    }

    void largeurs_data()
    {
        QTest::addColumn<QVector<double>>("largeurs");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<QString>("format");
        // The expected widths fit this rule: each width, capped at 4000, plus 210 is summed. A
        // total up to 10500 gives portrait, otherwise landscape. Each column then takes its share
        // of 19 cm (portrait) or 27 cm (landscape). For example, 4210 / 10500 × 19 = 7.62.
        QTest::newRow("10500 portrait") << QVector<double>{4000, 4000, 1870} << true
                                        << "^7.62cm|^7.62cm|^3.76cm";
        QTest::newRow("10501 paysage") << QVector<double>{4000, 4000, 1871} << false
                                       << "^10.82cm|^10.82cm|^5.35cm";
        QTest::newRow("6000 compte 4000") << QVector<double>{6000, 6000, 1870} << true
                                          << "^7.62cm|^7.62cm|^3.76cm";
        QTest::newRow("centimetres entiers") << QVector<double>{1790, 1790} << true << "^9.5cm|^9.5cm";
        // 1050 + 210 = 1260 and 32 × 210 = 6720, a total of 7980. So 1260 / 7980 × 19 = 3 cm and
        // 210 / 7980 × 19 = 0.5 cm.
        QTest::newRow("entier et sans zero") << (QVector<double>{1050} + QVector<double>(32, 0.0)) << true
                                             << QStringLiteral("^3.cm") + QStringLiteral("|^.5cm").repeated(32);
    }
    void largeurs()
    {
        QFETCH(QVector<double>, largeurs);
        QFETCH(bool, portrait);
        QFETCH(QString, format);
        const MiseEnPageGrille mise = MiseEnPageColonnes(largeurs);
        QCOMPARE(mise.portrait, portrait);
        QCOMPARE(mise.format, format);
    }

    void largeurEnCentimetres_data()
    {
        QTest::addColumn<double>("cm");
        QTest::addColumn<QString>("texte");
        // Whole values keep the point with no decimals, a leading zero is dropped, values round to
        // two decimals, and trailing zeros are trimmed.
        QTest::newRow("entier") << 3.0 << "3.cm";
        QTest::newRow("moins de un") << 0.5 << ".5cm";
        QTest::newRow("deux decimales") << 12.345 << "12.35cm";
        QTest::newRow("zero final") << 2.50 << "2.5cm";
    }
    void largeurEnCentimetres()
    {
        QFETCH(double, cm);
        QFETCH(QString, texte);
        QCOMPARE(LargeurCentimetres(cm), texte);
    }

    void titre()
    {
        // Commas are dropped and slashes become dashes.
        QCOMPARE(TitreSansSeparateurs(QStringLiteral("Bulletins S001, 01/2026")), QStringLiteral("Bulletins S001 01-2026"));
    }

    // The clipboard holds the header and every row, Tab between cells, CR LF
    // after each line; with the copy alone nothing is printed.
    void copieSeule()
    {
        Grille grille;
        // Only the first three columns are copied, so "cle" never reaches the clipboard. The last
        // argument `false` asks for the copy without printing.
        InitialiserGrille(grille, 5, QStringLiteral("Code|Montant|Total"), QStringLiteral("LRRI"), QString(), QString());
        grille.AddRow("S001\t1" + nbsp + "234,56 EUR\tTotal EUR\tcle");
        grille.AddRow(QStringLiteral("S002\tdeux\r\nlignes\t\tcle"));
        ImprimerGrille(grille, 3, QStringLiteral("*"), false);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Code\tMontant\tTotal\r\nS001\t1234,56\tTotal EUR\r\nS002\tdeux - lignes\t\r\n"));
        QVERIFY(!PrintPreviewMDI::EstCharge());
    }

    void grilleVide()
    {
        // Presetting the clipboard proves that a grid with no rows, and a request for zero
        // columns, copy nothing and open no preview.
        QApplication::clipboard()->setText(QStringLiteral("avant"));
        Grille grille;
        InitialiserGrille(grille, 3, QStringLiteral("A|B"), QString(), QString(), QString());
        ImprimerGrille(grille, 2, QStringLiteral("Vide"), true);
        grille.AddRow(QStringLiteral("a\tb"));
        ImprimerGrille(grille, 0, QStringLiteral("Sans colonne"), true);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("avant"));
        QVERIFY(!PrintPreviewMDI::EstCharge());
    }

    // The printed table: the grid's texts, styles and header, the title in
    // the footer and, cleaned, in the caption; the grid is left as it was.
    void impression()
    {
        LesParametres().PoliceImpression = QStringLiteral("Liberation Serif");
        Grille grille;
        ListeDuPersonnel(grille, 3);
        // A width of 6000 counts as 4000 in the orientation sum, and the grid's own width must
        // stay 6000 after printing.
        grille.SetColumnWidth(2, 6000);
        grille.SetCellFontBold(1, 2, true);
        grille.SetCellBackColor(3, 3, QColor(252, 170, 184));
        grille.SetCellText(3, 3, QStringLiteral("Sacristain\r\nsuppléant"));
        ImprimerGrille(grille, 6, QStringLiteral("Liste du personnel au 01/02/2026, Paris"), true);

        QCOMPARE(grille.ColumnWidth(2), 6000.0);
        QVERIFY(grille.ColumnVisible(1));
        QVERIFY(PrintPreviewMDI::EstCharge());
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        // The caption is the title cleaned by TitreSansSeparateurs, while the footer keeps it
        // unchanged.
        QCOMPARE(apercu.windowTitle(), QStringLiteral("Liste du personnel au 01-02-2026 Paris"));
        QCOMPARE(zone->activeSubWindow()->widget(), &apercu);
        const Document& document = *apercu.VSPrinter1;
        // The document is finished by the time ImprimerGrille returns.
        QVERIFY(!document.EnCours());
        // 1200 + 4000 + 2000 + 1200 + 1200 + 1500 + 6 x 210 = 12360: landscape.
        QCOMPARE(document.Orientation, 1);
        QCOMPARE(document.Pages().size(), 1);
        const PageDocument& page = document.Pages().constFirst();

        // The header cell must be bold, 8 point, white, centred on a blue fill, and placed 2 cm
        // from the top and 1 cm from the left, within one twip.
        const ElementPage* entete = Texte(page, QStringLiteral("Code"));
        QVERIFY(entete);
        QVERIFY(entete->police.Gras);
        QCOMPARE(entete->police.Taille, 8.0);
        QCOMPARE(EnQColor(entete->couleur), QColor(Qt::white));
        QCOMPARE(entete->alignement, AlignementTexte::CentreMilieu);
        QCOMPARE(FondSous(page, *entete), QColor(18, 92, 216));
        QVERIFY(qAbs(entete->decoupe.top() - LongueurEnTwips("2cm")) < 1);
        QVERIFY(qAbs(entete->decoupe.left() - LongueurEnTwips("1cm")) < 1);

        const ElementPage* nom = Texte(page, QStringLiteral("NOM 001"));
        QVERIFY(nom && nom->police.Gras);
        QCOMPARE(nom->police.Nom, QStringLiteral("Liberation Serif"));
        QVERIFY(!FondSous(page, *nom).isValid());
        const ElementPage* code = Texte(page, QStringLiteral("S001"));
        QVERIFY(code && !code->police.Gras);
        // Code cells are printed in this colour and without bold.
        QCOMPARE(EnQColor(code->couleur), QColor(1, 71, 107));
        QCOMPARE(Texte(page, QStringLiteral("01/09/2020"))->alignement, AlignementTexte::CentreMilieu);
        const ElementPage* deuxLignes = Texte(page, QString::fromUtf8("Sacristain\r\nsuppléant"));
        QVERIFY(deuxLignes);
        // A cell's own background colour is drawn under its text.
        QCOMPARE(FondSous(page, *deuxLignes), QColor(252, 170, 184));
        QVERIFY(!Texte(page, QStringLiteral("S001 ")));   // the hidden sort column is not printed

        const ElementPage* titre = Texte(page, QStringLiteral("Liste du personnel au 01/02/2026, Paris"));
        QVERIFY(titre && titre->police.Gras);
        QCOMPARE(titre->alignement, AlignementTexte::GaucheMilieu);
        // The footer carries the page number.
        QVERIFY(Texte(page, QStringLiteral("Page 1")));
    }

    // A long list runs over several pages, each with its heading and its
    // footer, the title at the left and "Page" with the page's number at the
    // right, as the PDF file shows them: the page's number is written once,
    // with no other number over the footer.
    void impressionSurPlusieursPages()
    {
        Grille grille;
        // Seventy rows force the table onto more than one page.
        ListeDuPersonnel(grille, 70);
        ImprimerGrille(grille, 6, QStringLiteral("Liste du personnel"), true);
        DocumentImprimable& document = *PrintPreviewMDI::Instance().VSPrinter1;
        // 9100 + 6 x 210 = 10360: portrait.
        QCOMPARE(document.Orientation, 0);
        QVERIFY(document.Pages().size() >= 2);
        // The temporary folder and the PDF inside it are removed when the test ends.
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("liste.pdf"));
        // ConvertDocument writes the pages to a PDF, and LirePdf reads them back as words with
        // their boxes.
        QVERIFY(document.ConvertDocument(chemin));
        const LecturePdf pdf = LirePdf(chemin);
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        QCOMPARE(pdf.pages.size(), document.Pages().size());
        QVERIFY(pdf.pages[0].largeur < pdf.pages[0].hauteur);
        // The "Dernier bulletin" header appears once per page, so the header is repeated on every
        // page.
        QCOMPARE(pdf.Compter(QStringLiteral("Dernier")), pdf.pages.size());
        QVERIFY(pdf.Mot(QStringLiteral("S001"), 1));
        QVERIFY(pdf.Mot(QStringLiteral("S070"), static_cast<int>(pdf.pages.size())));
        for (int page = 1; page <= pdf.pages.size(); ++page) {
            const MotPdf* mot = pdf.Mot(QStringLiteral("Page"), page);
            QVERIFY(mot);
            const MotPdf* titre = pdf.Mot(QStringLiteral("Liste"), page);
            // The title and "Page" must sit on the same line, within half a unit.
            QVERIFY(titre && qAbs(titre->boite.center().y() - mot->boite.center().y()) < 0.5);
            const QString numero = QString::number(page);
            // Gathers every word on this page equal to the page number. Exactly one is allowed,
            // and their positions are listed in the failure message.
            QStringList nombres;
            for (const MotPdf& n : pdf.mots)
                if (n.page == page && n.texte == numero)
                    nombres.append(QStringLiteral("%1 at %2,%3").arg(n.texte).arg(n.boite.x()).arg(n.boite.y()));
            QVERIFY2(nombres.size() == 1, qPrintable(nombres.join(QStringLiteral(", "))));
            // The pointer difference turns the "Page" word found by Mot into its index in `mots`.
            // The word after it must be the page number, on the same line.
            const qsizetype suivant = (mot - pdf.mots.constData()) + 1;
            QVERIFY(suivant < pdf.mots.size());
            QCOMPARE(pdf.mots[suivant].texte, numero);
            QVERIFY(qAbs(pdf.mots[suivant].boite.center().y() - mot->boite.center().y()) < 0.5);
        }
    }
};

QTEST_MAIN(TestImpressionGrille)
#include "test_impression_grille.moc"
