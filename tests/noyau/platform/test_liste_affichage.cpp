// The display list of printed documents, without a screen: lengths, pages
// and footers, tables that run over a page, rows fitted to the measured text.
#include "OutilsListeAffichage.h"
#include "noyau/platform/Document.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// Every line of text 10 twips high and every character 5 twips wide a point
// of its size, lines wrapped at blanks: no font is needed to check what the
// table does with the measure.
class MesureFixe final : public MesureTexte {
public:
    double HauteurTexte(const QString& texte, double largeur, const PoliceDocument& police,
                        int interligne) const override
    {
        int lignes = 0;
        for (const QString& paragraphe : texte.split(QLatin1Char('\n'))) {
            ++lignes;
            double courante = -1;
            for (const QString& mot : paragraphe.split(QLatin1Char(' '))) {
                const double avec = courante < 0 ? LargeurTexte(mot, police) : courante + LargeurTexte(QStringLiteral(" ") + mot, police);
                if (courante >= 0 && avec > largeur) {
                    ++lignes;
                    courante = LargeurTexte(mot, police);
                } else {
                    courante = avec;
                }
            }
        }
        return 10.0 * police.Taille * interligne / 100.0 * lignes;
    }
    double LargeurTexte(const QString& texte, const PoliceDocument& police) const override
    {
        return 5.0 * police.Taille * texte.size();
    }
};
}

class TestListeAffichage : public QObject {
    Q_OBJECT
    MesureFixe mesure;

private slots:
    void longueurs_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("twips");
        QTest::addColumn<bool>("valide");
        QTest::newRow("un centimetre") << "1cm" << 1440 / 2.54 << true;
        QTest::newRow("sans zero") << ".1cm" << 144 / 2.54 << true;
        QTest::newRow("decimales") << "1.5cm" << 1.5 * 1440 / 2.54 << true;
        QTest::newRow("separateur final") << "3.cm" << 3 * 1440 / 2.54 << true;
        QTest::newRow("virgule") << "2,5cm" << 2.5 * 1440 / 2.54 << true;
        QTest::newRow("millimetres") << "12mm" << 1.2 * 1440 / 2.54 << true;
        QTest::newRow("pouce") << "1in" << 1440.0 << true;
        QTest::newRow("points") << "10pt" << 200.0 << true;
        QTest::newRow("twips") << "720" << 720.0 << true;
        QTest::newRow("unite inconnue") << "3km" << 0.0 << false;
        QTest::newRow("vide") << "" << 0.0 << false;
    }
    void longueurs()
    {
        QFETCH(QString, texte);
        QFETCH(double, twips);
        QFETCH(bool, valide);
        bool lu = !valide;
        QVERIFY(qAbs(LongueurEnTwips(texte, &lu) - twips) < 1e-6);
        QCOMPARE(lu, valide);
    }

    // Each page raises PageStart when it opens, and is written its own
    // footer, "%d" standing for its number; empty parts print nothing.
    void pagesEtPiedDePage()
    {
        Document document(mesure);
        QSignalSpy debuts(&document, &Document::PageStart);
        document.Footer = QStringLiteral("Liste|%d / x|Page %d");
        document.StartDoc();
        QCOMPARE(document.CurrentPage(), 1);
        QCOMPARE(document.CurrentY.twips, document.MargeHaut.twips);
        document.TextBox(QStringLiteral("un"), "1cm", "1cm", "5cm", "1cm");
        document.Footer = QStringLiteral("||Page %d");
        document.NewPage();
        document.EndDoc();
        QCOMPARE(debuts.count(), 2);
        QCOMPARE(document.Pages().size(), 2);
        QCOMPARE(Textes(document.Pages()[0]), (QStringList{"un", "Page 1"}));
        QCOMPARE(Textes(document.Pages()[1]), (QStringList{"Page 2"}));
        const ElementPage* pied = Texte(document.Pages()[1], QStringLiteral("Page 2"));
        QCOMPARE(pied->alignement, AlignementTexte::DroiteMilieu);
        QCOMPARE(pied->zone.top(), document.Pages()[1].taille.height() - document.MargeBas);

        // A new document starts again from page 1 and drops the old pages.
        document.StartDoc();
        document.EndDoc();
        QCOMPARE(document.Pages().size(), 1);
        QCOMPARE(Textes(document.Pages()[0]), (QStringList{"Page 1"}));
    }

    // A table runs on to new pages with its heading repeated; the rows keep
    // their order and nothing is drawn below the bottom margin.
    void tableauSurPlusieursPages()
    {
        Document document(mesure);
        int debuts = 0;
        connect(&document, &Document::PageStart, &document, [&] { ++debuts; });
        document.StartDoc();
        document.CurrentY = "20cm";
        document.StartTable();
        document.AddTableFromArray(QStringLiteral("<3cm|>5cm"), QStringLiteral("Code|Libellé"), Corps(30));
        document.TableCell(ReglageCellule::HauteurLigne, 0, 1, -1, -1, "1cm");
        document.EndTable();
        document.EndDoc();

        QCOMPARE(debuts, 3);
        QCOMPARE(document.Pages().size(), 3);
        const double bas = document.Pages()[0].taille.height() - document.MargeBas;
        QStringList lignes;
        for (int p = 0; p < document.Pages().size(); ++p) {
            const PageDocument& page = document.Pages()[p];
            const ElementPage* entete = Texte(page, QStringLiteral("Code"));
            QVERIFY2(entete, qPrintable(QStringLiteral("heading missing on page %1").arg(p + 1)));
            if (p > 0)
                QVERIFY(qAbs(entete->decoupe.top() - document.MargeHaut) < 1e-6);
            for (const ElementPage& element : page.elements) {
                QVERIFY(element.zone.bottom() <= bas + 1e-6);
                if (element.genre == ElementPage::Genre::Texte && element.texte.contains(QRegularExpression("^L\\d+$")))
                    lignes.append(element.texte);
            }
        }
        QStringList attendues;
        for (int i = 1; i <= 30; ++i)
            attendues.append(QStringLiteral("L%1").arg(i));
        QCOMPARE(lignes, attendues);
        // Page 1 holds what fits between 20 cm and the bottom margin.
        const int surPage1 = static_cast<int>(Textes(document.Pages()[0]).filter(QRegularExpression("^L\\d+$")).size());
        QCOMPARE(surPage1, static_cast<int>((bas - LongueurEnTwips("21cm")) / LongueurEnTwips("1cm")));
        QVERIFY(document.CurrentY.twips > document.MargeHaut.twips);
    }

    // A row without a fixed height takes the tallest measured cell plus the
    // cell's inner margins; an empty row still takes one line.
    void lignesAjusteesALaMesure()
    {
        Document document(mesure);
        document.StartDoc();
        document.StartTable();
        document.AddTableFromArray(QStringLiteral("<3cm|<3cm"), QString(),
                                   {{QStringLiteral("un"), QStringLiteral("deux")},
                                    {QStringLiteral("une autre\ndeux lignes"), QString()},
                                    {QString(), QString()}});
        document.EndTable();
        document.EndDoc();
        const PageDocument& page = document.Pages().constFirst();
        const ElementPage* un = Texte(page, QStringLiteral("un"));
        const ElementPage* deux = Texte(page, QStringLiteral("une autre\ndeux lignes"));
        QVERIFY(un && deux);
        QCOMPARE(un->decoupe.height(), 100.0 + 2 * 30);
        QCOMPARE(deux->decoupe.top(), un->decoupe.bottom());
        QCOMPARE(deux->decoupe.height(), 200.0 + 2 * 30);
        QCOMPARE(document.CurrentY.twips, deux->decoupe.bottom() + 100.0 + 2 * 30);
    }

    // A cell never loses a character. A text that fits its cell is left as
    // it is; one that would wrap past a row of fixed height, or holds a
    // word wider than its cell, stays on one line, in the largest size that
    // the cell holds, moved inside the cell. In 10 points a character takes
    // 50 twips and a line 100; the cells are 1060 twips wide inside (2 cm
    // less the margins), rows of 0.3 cm hold one line within their margins,
    // rows of 0.2 cm only without them, rows of 0.15 cm not at 10 points.
    void celluleSurUneLigne_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("hauteur");
        QTest::addColumn<bool>("uneLigne");
        QTest::addColumn<bool>("reduite");
        QTest::newRow("tient") << "12 345,67 EUR" << ".3cm" << false << false;
        QTest::newRow("deux lignes dans un rang haut") << "Restants sur année N-1" << "1cm" << false << false;
        QTest::newRow("montant coupé avant sa devise") << "-999\u00A0999\u00A0999\u00A0999,99 EUR" << ".3cm" << true
                                                       << true;
        QTest::newRow("mot plus large que la cellule") << "WWWWWWWWWWWWWWWWWWWWWWWW" << "" << true << true;
        QTest::newRow("deux lignes dans un rang bas") << "Net\nimposable" << ".3cm" << true << false;
        QTest::newRow("ligne plus haute que la marge") << "Total" << ".2cm" << true << false;
        QTest::newRow("ligne plus haute que le rang") << "Total" << ".15cm" << true << true;
    }
    void celluleSurUneLigne()
    {
        QFETCH(QString, texte);
        QFETCH(QString, hauteur);
        QFETCH(bool, uneLigne);
        QFETCH(bool, reduite);
        Document document(mesure);
        document.StartDoc();
        document.StartTable();
        document.AddTableFromArray(QStringLiteral("<2cm"), QString(), {{texte}});
        if (!hauteur.isEmpty())
            document.TableCell(ReglageCellule::HauteurLigne, 1, 1, 1, 1, hauteur);
        document.EndTable();
        document.EndDoc();
        const QVector<ElementPage>& elements = document.Pages().constFirst().elements;
        const auto cellule = std::find_if(elements.begin(), elements.end(), [](const ElementPage& e) {
            return e.genre == ElementPage::Genre::Texte;
        });
        QVERIFY(cellule != elements.end());
        QCOMPARE(cellule->uneLigne, uneLigne);
        QCOMPARE(cellule->texte, uneLigne ? QString(texte).replace(QLatin1Char('\n'), QLatin1Char(' ')) : texte);
        QCOMPARE(cellule->police.Taille < 10, reduite);
        QVERIFY(mesure.LargeurTexte(cellule->texte, cellule->police) <= cellule->zone.width() || !uneLigne);
        // Its line lies inside the cell, whose clip cuts nothing of it.
        const double ligne = mesure.HauteurTexte(cellule->texte, 1e9, cellule->police, 100);
        QVERIFY(cellule->zone.height() >= ligne - 1e-9 || !uneLigne);
        QVERIFY(cellule->decoupe.contains(cellule->zone));
        if (reduite) {
            // The largest size that fits, to the renderer's twentieth of a point.
            PoliceDocument plus = cellule->police;
            plus.Taille += 0.05;
            QVERIFY(mesure.LargeurTexte(cellule->texte, plus) > cellule->zone.width()
                    || mesure.HauteurTexte(cellule->texte, 1e9, plus, 100) > cellule->decoupe.height());
        }
    }

    // A free text box keeps its text inside it: the text keeps its lines,
    // wrapped at blanks within the box, and takes the largest size at which
    // every word fits across and every line down; a text that fits is left
    // as it is. Boxes 2 cm wide hold 22 characters a line at 10 points,
    // 0.5 cm high two lines (three at 120 % do not).
    void boiteLibre_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("hauteur");
        QTest::addColumn<int>("interligne");
        QTest::addColumn<double>("taille");
        QTest::newRow("tient") << "Anne Dupont" << ".5cm" << 100 << 10.0;
        QTest::newRow("deux lignes qui tiennent") << "CHEZ MONSIEUR ET MADAME LEROY" << ".5cm" << 100 << 10.0;
        QTest::newRow("deux lignes à 120 %") << "Adresse\nVille" << ".5cm" << 120 << 10.0;
        QTest::newRow("vide") << "" << ".1cm" << 100 << 10.0;
        // 23 characters on the first line: 1133.9 / (5 x 23) = 9.86 points.
        QTest::newRow("trois lignes dans deux") << "CHEZ MONSIEUR ET MADAME MARTIN-DUPONTEIL" << ".5cm" << 100 << 9.85;
        // Four lines in 283.5 twips: 7.09 points.
        QTest::newRow("lignes de la saisie") << "un\ndeux\ntrois\nquatre" << ".5cm" << 100 << 7.05;
        // Three lines of 12 twips a point: 7.87 points.
        QTest::newRow("trois lignes à 120 %") << "un\ndeux\ntrois" << ".5cm" << 120 << 7.85;
        // 25 characters across 1133.9 twips: 9.07 points.
        QTest::newRow("mot plus large que la boîte") << "ANTICONSTITUTIONNELLEMENT" << "1cm" << 100 << 9.05;
    }
    void boiteLibre()
    {
        QFETCH(QString, texte);
        QFETCH(QString, hauteur);
        QFETCH(int, interligne);
        QFETCH(double, taille);
        Document document(mesure);
        document.StartDoc();
        document.TextAlign = AlignementTexte::GaucheBas;
        document.LineSpacing = interligne;
        document.TextBox(texte, "1cm", "5cm", "2cm", hauteur);
        document.EndDoc();
        const ElementPage* boite = Texte(document.Pages().constFirst(), texte);
        QVERIFY(boite);
        QVERIFY(!boite->uneLigne);
        QCOMPARE(boite->zone, QRectF(LongueurEnTwips("1cm"), LongueurEnTwips("5cm"), LongueurEnTwips("2cm"),
                                     LongueurEnTwips(hauteur)));
        QVERIFY2(qAbs(boite->police.Taille - taille) < 1e-9, qPrintable(QString::number(boite->police.Taille)));
        QCOMPARE(boite->interligne, interligne);
        if (!texte.isEmpty())
            QVERIFY(mesure.HauteurTexte(texte, boite->zone.width(), boite->police, interligne)
                    <= boite->zone.height() + 0.5);
    }

    // No text is shrunk below 5 points to fit, nor grown: what does not fit
    // even so is cut at the end of its box or cell, with an ellipsis, and
    // stays inside it; a size set below 5 points is kept as it is. At
    // 5 points a character takes 25 twips and a line 50: a box 2 cm wide
    // holds 45 characters across, 0.2 cm two lines down; a cell 2 cm wide
    // holds 40 characters within its margins.
    void plancherLisible_data()
    {
        QTest::addColumn<bool>("cellule");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("depart");
        QTest::addColumn<QString>("hauteur");
        QTest::addColumn<QString>("imprime");
        QTest::addColumn<double>("taille");
        const QString w60 = QStringLiteral("W").repeated(60);
        const QString marque = QStringLiteral("\u2026");
        QTest::newRow("box: word too wide") << false << w60 << 10.0 << "1cm"
                                            << QStringLiteral("W").repeated(44) + marque << 5.0;
        QTest::newRow("box: too many lines")
            << false
            << "CHEZ MONSIEUR ET MADAME MARTIN-DUPONTEIL RESIDENCE DES TROIS CHENES BATIMENT B ESCALIER QUATRE "
               "APPARTEMENT DOUZE"
            << 10.0 << ".2cm"
            << "CHEZ MONSIEUR ET MADAME MARTIN-DUPONTEIL\nRESIDENCE DES TROIS CHENES BATIMENT B" + marque << 5.0;
        QTest::newRow("box: lines of their own") << false << "un\ndeux\ntrois\nquatre" << 10.0 << ".2cm"
                                                 << "un\ndeux" + marque << 5.0;
        QTest::newRow("box: set below 5 points") << false << w60 << 4.0 << "1cm"
                                                 << QStringLiteral("W").repeated(55) + marque << 4.0;
        QTest::newRow("cell: word too wide") << true << w60 << 10.0 << ""
                                             << QStringLiteral("W").repeated(39) + marque << 5.0;
        QTest::newRow("cell: set below 5 points") << true << w60 << 4.0 << ""
                                                  << QStringLiteral("W").repeated(49) + marque << 4.0;
    }
    void plancherLisible()
    {
        QFETCH(bool, cellule);
        QFETCH(QString, texte);
        QFETCH(double, depart);
        QFETCH(QString, hauteur);
        QFETCH(QString, imprime);
        QFETCH(double, taille);
        Document document(mesure);
        document.StartDoc();
        document.Police.Taille = depart;
        QRectF boite;
        if (cellule) {
            document.StartTable();
            document.AddTableFromArray(QStringLiteral("<2cm"), QString(), {{texte}});
            document.EndTable();
        } else {
            document.TextBox(texte, "1cm", "5cm", "2cm", hauteur);
            boite = QRectF(LongueurEnTwips("1cm"), LongueurEnTwips("5cm"), LongueurEnTwips("2cm"),
                           LongueurEnTwips(hauteur));
        }
        document.EndDoc();
        const QVector<ElementPage>& elements = document.Pages().constFirst().elements;
        const auto e = std::find_if(elements.begin(), elements.end(), [](const ElementPage& element) {
            return element.genre == ElementPage::Genre::Texte;
        });
        QVERIFY(e != elements.end());
        QCOMPARE(e->texte, imprime);
        QVERIFY2(qAbs(e->police.Taille - taille) < 1e-9, qPrintable(QString::number(e->police.Taille)));
        QVERIFY(e->uneLigne);
        // Every line inside the box or the cell, drawn as it stands.
        if (!cellule)
            QCOMPARE(e->zone, boite);
        QVERIFY(!e->decoupe.isEmpty() && e->decoupe.contains(e->zone));
        const QStringList lignes = e->texte.split(QLatin1Char('\n'));
        for (const QString& ligne : lignes)
            QVERIFY2(mesure.LargeurTexte(ligne, e->police) <= e->zone.width() + 0.5, qPrintable(ligne));
        QVERIFY(mesure.HauteurTexte(QStringLiteral(" "), 1e9, e->police, e->interligne) * lignes.size()
                <= e->zone.height() + 0.5);
    }
};

QTEST_GUILESS_MAIN(TestListeAffichage)
#include "test_liste_affichage.moc"
