// Printed documents as the windows build them: tables measured with the
// renderer's fonts, and the PDF file as a reader finds it. The display list
// alone is tested with the logic library (tests/noyau/platform).
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/DocumentRendu.h"
#include "test_document_outils.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A device that keeps the texts a painter hands it, in order: what the
// renderer draws on a screen or a printer, before the device's own handling.
class TextesPeints final : public QPaintDevice {
public:
    QStringList textes;
    QPaintEngine* paintEngine() const override { return &moteur_; }

protected:
    int metric(PaintDeviceMetric metrique) const override
    {
        switch (metrique) {
        case PdmWidth: return 1190;
        case PdmHeight: return 1684;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 144;   // dots per inch
        }
    }

private:
    class Moteur final : public QPaintEngine {
    public:
        explicit Moteur(QStringList& textes) : QPaintEngine(AllFeatures), textes_(textes) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& element) override { textes_.append(element.text()); }
        Type type() const override { return User; }

    private:
        QStringList& textes_;
    };
    mutable Moteur moteur_{textes};
};
}

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    // The table settings that the payslip relies on: rows added by count,
    // spans, fixed heights, and the number of rows read back.
    void reglagesDuTableau()
    {
        DocumentImprimable document;
        document.StartDoc();
        document.CurrentY = "9cm";
        document.StartTable();
        document.AddTableFromText(QStringLiteral("^1.7cm|^6.5cm|^1.8cm|^1.4cm"), QStringLiteral("Code|Libellé|Base|Tx"),
                                  QString());
        QCOMPARE(document.TableRows(), 0);
        document.TableCell(ReglageCellule::NombreLignes, 0, 0, 0, 0, 33);
        QCOMPARE(document.TableRows(), 33);
        QCOMPARE(document.TableCellValue(ReglageCellule::NombreLignes, 0, 0).toInt(), 33);
        document.TableCell(ReglageCellule::HauteurLigne, 1, 1, -1, -1, ".5cm");
        document.TableCell(ReglageCellule::HauteurLigne, 0, 1, 0, -1, "0.5cm");
        document.TableCell(ReglageCellule::Texte, 33, 2, QStringLiteral("NET À PAYER"));
        document.TableCell(ReglageCellule::Texte, 33, 3, QStringLiteral("1 234,56"));
        document.TableCell(ReglageCellule::Etendue, 33, 3, 2);
        document.TableCell(ReglageCellule::HauteurLigne, 33, 1, 33, -1, "1cm");
        document.TableCell(ReglageCellule::CouleurFond, 33, 1, 33, -1, QColor(250, 249, 212));
        document.TableCell(ReglageCellule::Alignement, 1, 3, -1, -1, QVariant::fromValue(AlignementTexte::DroiteBas));
        QCOMPARE(document.TableCellValue(ReglageCellule::Alignement, 5, 4).value<AlignementTexte>(),
                 AlignementTexte::DroiteBas);
        QCOMPARE(document.TableCellValue(ReglageCellule::Alignement, 5, 2).value<AlignementTexte>(),
                 AlignementTexte::CentreMilieu);
        document.EndTable();
        document.EndDoc();

        QCOMPARE(document.Pages().size(), 1);
        // 0.5 cm of heading, 32 rows of 0.5 cm, 1 cm for the last: from 9 cm to 26.5 cm.
        QVERIFY(qAbs(document.CurrentY.twips - LongueurEnTwips("26.5cm")) < 1);
        const ElementPage* net = Texte(document.Pages()[0], QStringLiteral("1 234,56"));
        QVERIFY(net);
        QVERIFY(qAbs(net->decoupe.width() - LongueurEnTwips("3.2cm")) < 1);
        QVERIFY(qAbs(net->decoupe.height() - LongueurEnTwips("1cm")) < 1);
        // The QColor given to the cells is the fill of the list.
        CouleurDocument fond;
        for (const ElementPage& element : document.Pages()[0].elements)
            if (element.genre == ElementPage::Genre::Rectangle && element.fond.isValid()
                && element.zone.contains(net->zone.center()))
                fond = element.fond;
        QCOMPARE(fond, CouleurDocument(250, 249, 212));
    }

    // A table that has no room left for its heading and first row starts on
    // the next page instead of running into the margin.
    void tableauSansPlaceCommencePageSuivante()
    {
        DocumentImprimable document;
        document.StartDoc();
        document.CurrentY = "27cm";
        document.StartTable();
        document.AddTableFromArray(QStringLiteral("<4cm"), QStringLiteral("Titre"), {{QStringLiteral("seule")}});
        document.TableCell(ReglageCellule::HauteurLigne, 0, 1, -1, -1, "1cm");
        document.EndTable();
        document.EndDoc();
        QCOMPARE(document.Pages().size(), 2);
        QVERIFY(!Texte(document.Pages()[0], QStringLiteral("Titre")));
        QVERIFY(Texte(document.Pages()[1], QStringLiteral("seule")));
    }

    // A text wider than its cell goes on over several lines, and the row
    // grows to hold them.
    void celluleSurPlusieursLignes()
    {
        DocumentImprimable document;
        document.StartDoc();
        document.StartTable();
        document.AddTableFromArray(QStringLiteral("<3cm|<3cm"), QString(),
                                   {{QStringLiteral("court"), QStringLiteral("premier\r\nsecond")},
                                    {QStringLiteral("court"), QStringLiteral("x")}});
        document.EndTable();
        document.EndDoc();
        QVector<const ElementPage*> courts;
        for (const ElementPage& element : document.Pages()[0].elements)
            if (element.texte == QLatin1String("court"))
                courts.append(&element);
        QCOMPARE(courts.size(), 2);
        QVERIFY(courts[0]->decoupe.height() > 1.5 * courts[1]->decoupe.height());
    }

    // The PDF holds the pages as built: A4 pages, texts where they were
    // placed (within 1 mm), a table continued on page 2 under its heading,
    // and each page's footer with its own number.
    void pdfRelu()
    {
        QTemporaryDir dossier;
        DocumentImprimable document;
        document.MargeHaut = "2cm";
        document.MargeBas = "1.5cm";
        document.MargeGauche = "1cm";
        document.MargeDroite = "1cm";
        document.PoliceEnTetePied.Taille = 9;
        document.Footer = QStringLiteral("Essai||Page %d");
        document.StartDoc();
        document.TextBox(QStringLiteral("Haut-gauche"), "2cm", "3cm", "8cm", "1cm");
        document.TextAlign = AlignementTexte::DroiteBas;
        document.TextBox(QStringLiteral("Bas-droite"), "10cm", "4cm", "8cm", "1cm");
        document.TextAlign = AlignementTexte::GaucheHaut;
        document.CurrentY = "24cm";
        document.StartTable();
        document.AddTableFromArray(QStringLiteral("<3cm|<5cm"), QStringLiteral("Code|Libellé"), Corps(8));
        document.TableCell(ReglageCellule::HauteurLigne, 0, 1, -1, -1, "1cm");
        document.EndTable();
        document.EndDoc();
        const QString chemin = dossier.filePath(QStringLiteral("essai.pdf"));
        QString erreur;
        QVERIFY2(document.ConvertDocument(chemin, &erreur), qPrintable(erreur));

        const LecturePdf pdf = LirePdf(chemin);
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        QCOMPARE(pdf.pages.size(), 2);
        QVERIFY(qAbs(pdf.pages[0].largeur - 595.3) < 1 && qAbs(pdf.pages[0].hauteur - 841.9) < 1);
        const double mm = PointsDeCm(0.1);

        const MotPdf* hautGauche = pdf.Mot(QStringLiteral("Haut-gauche"), 1);
        QVERIFY(hautGauche);
        QVERIFY(qAbs(hautGauche->boite.left() - PointsDeCm(2)) < mm);
        QVERIFY(qAbs(hautGauche->boite.top() - PointsDeCm(3)) < mm);
        const MotPdf* basDroite = pdf.Mot(QStringLiteral("Bas-droite"), 1);
        QVERIFY(basDroite);
        QVERIFY(qAbs(basDroite->boite.right() - PointsDeCm(18)) < mm);
        QVERIFY(qAbs(basDroite->boite.bottom() - PointsDeCm(5)) < mm);

        // Rows 1 to 3 fit on page 1 (25 cm to 28 cm), the rest continue
        // on page 2 under the heading repeated at the top margin.
        QVERIFY(pdf.Mot(QStringLiteral("L3"), 1));
        QVERIFY(!pdf.Mot(QStringLiteral("L4"), 1));
        QCOMPARE(pdf.Compter(QStringLiteral("Code")), 2);
        const MotPdf* entete2 = pdf.Mot(QStringLiteral("Code"), 2);
        const MotPdf* l4 = pdf.Mot(QStringLiteral("L4"), 2);
        QVERIFY(entete2 && l4);
        // Cells are centred vertically in rows of 1 cm, 1 mm from the left edge.
        QVERIFY(qAbs(entete2->boite.center().y() - PointsDeCm(2.5)) < mm);
        QVERIFY(qAbs(l4->boite.center().y() - PointsDeCm(3.5)) < mm);
        QVERIFY(qAbs(l4->boite.left() - PointsDeCm(1.1)) < mm);

        for (int page = 1; page <= 2; ++page) {
            // The footer lies in the bottom margin, below 28.2 cm.
            const MotPdf* numero = nullptr;
            for (const MotPdf& mot : pdf.mots)
                if (mot.page == page && mot.texte == QString::number(page) && mot.boite.top() > PointsDeCm(28.2))
                    numero = &mot;
            QVERIFY2(numero, qPrintable(QStringLiteral("footer of page %1").arg(page)));
            QVERIFY(qAbs(numero->boite.right() - PointsDeCm(20)) < mm);
            QVERIFY(numero->boite.bottom() < PointsDeCm(29.7));
            QVERIFY(pdf.Mot(QStringLiteral("Page"), page));
            QVERIFY(pdf.Mot(QStringLiteral("Essai"), page));
        }
    }

    // Landscape pages are written landscape.
    void pdfPaysage()
    {
        QTemporaryDir dossier;
        DocumentImprimable document;
        document.Orientation = 1;
        document.StartDoc();
        document.TextBox(QStringLiteral("Large"), "25cm", "1cm", "2cm", "1cm");
        document.EndDoc();
        const QString chemin = dossier.filePath(QStringLiteral("paysage.pdf"));
        QVERIFY(document.ConvertDocument(chemin));
        const LecturePdf pdf = LirePdf(chemin);
        QCOMPARE(pdf.pages.size(), 1);
        QVERIFY(pdf.pages[0].largeur > pdf.pages[0].hauteur);
        QVERIFY(pdf.Mot(QStringLiteral("Large")));
        QVERIFY(qAbs(pdf.Mot(QStringLiteral("Large"))->boite.left() - PointsDeCm(25)) < PointsDeCm(0.1));
    }

    // Line spacing widens the gap between the lines of a box; a rectangle is
    // filled only with the solid fill style.
    void interligneEtRemplissage()
    {
        QTemporaryDir dossier;
        DocumentImprimable document;
        document.StartDoc();
        document.TextBox(QStringLiteral("Simple\r\nSuivante"), "2cm", "2cm", "8cm", "3cm");
        document.LineSpacing = 120;
        document.TextBox(QStringLiteral("Large\r\nEspacee"), "12cm", "2cm", "8cm", "3cm");
        document.LineSpacing = 100;
        document.Remplissage = StyleRemplissage::Plein;
        document.CouleurRemplissage = CouleurDocument(173, 216, 230);
        document.DrawRectangle("2cm", "8cm", "10cm", "10cm");
        document.Remplissage = StyleRemplissage::Transparent;
        document.DrawRectangle("12cm", "8cm", "20cm", "10cm");
        document.EndDoc();

        const QString chemin = dossier.filePath(QStringLiteral("interligne.pdf"));
        QVERIFY(document.ConvertDocument(chemin));
        const LecturePdf pdf = LirePdf(chemin);
        const double simple = pdf.Mot(QStringLiteral("Suivante"))->boite.top() - pdf.Mot(QStringLiteral("Simple"))->boite.top();
        const double large = pdf.Mot(QStringLiteral("Espacee"))->boite.top() - pdf.Mot(QStringLiteral("Large"))->boite.top();
        QVERIFY(simple > 0);
        QVERIFY(qAbs(large / simple - 1.2) < 0.01);

        // 1 pixel a millimetre: the insides of both rectangles.
        QImage image(210, 297, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter peintre(&image);
        peintre.scale(210 / document.Pages()[0].taille.width(), 297 / document.Pages()[0].taille.height());
        DessinerPage(peintre, document.Pages()[0]);
        peintre.end();
        QCOMPARE(image.pixelColor(60, 90), QColor(173, 216, 230));
        QCOMPARE(image.pixelColor(160, 90), QColor(Qt::white));
        QVERIFY(image.pixelColor(20, 90).lightness() < 240);   // the outline, thin
    }

    // A Tab inside a text is drawn as one blank, the same on every device
    // and wherever the text stands: a box, a table cell or the footer. The
    // words of "Prime<Tab>de fin<Tab>d'année" stand a blank apart in the
    // PDF file, as the blank between "de" and "fin" sets them.
    void tabulationDessineeCommeUnBlanc_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("box") << "boite";
        QTest::newRow("table cell") << "cellule";
        QTest::newRow("footer") << "pied";
    }
    void tabulationDessineeCommeUnBlanc()
    {
        QFETCH(QString, place);
        const QString texte = QStringLiteral("Prime\tde fin\td'année");
        DocumentImprimable document;
        if (place == QLatin1String("pied"))
            document.Footer = texte + QStringLiteral("||Page %d");
        document.StartDoc();
        if (place == QLatin1String("boite"))
            document.TextBox(texte, "2cm", "3cm", "12cm", "1cm");
        if (place == QLatin1String("cellule")) {
            document.CurrentY = "5cm";
            document.StartTable();
            document.AddTableFromArray(QStringLiteral("<2cm|<8cm"), QString(), {{QStringLiteral("PRIME"), texte}});
            document.EndTable();
        }
        document.EndDoc();

        TextesPeints peints;
        QPainter peintre(&peints);
        DessinerPage(peintre, document.Pages().constFirst());
        peintre.end();
        const QString dessine = peints.textes.join(QString());
        QVERIFY2(dessine.contains(QStringLiteral("Prime de fin d'année")), qPrintable(dessine));
        QVERIFY2(!dessine.contains(QLatin1Char('\t')), qPrintable(dessine));

        QTemporaryDir dossier;
        const LecturePdf pdf = EcrireEtLirePdf(document, dossier.filePath(QStringLiteral("tabulation.pdf")));
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        const MotPdf* prime = pdf.Mot(QStringLiteral("Prime"));
        const MotPdf* de = pdf.Mot(QStringLiteral("de"));
        const MotPdf* fin = pdf.Mot(QStringLiteral("fin"));
        const MotPdf* annee = pdf.Mot(QStringLiteral("d'année"));
        QVERIFY(prime && de && fin && annee);
        const double blanc = fin->boite.left() - de->boite.right();
        QVERIFY(blanc > 0);
        for (const auto& [avant, apres] : {std::pair{prime, de}, std::pair{fin, annee}}) {
            QVERIFY2(qAbs(apres->boite.center().y() - avant->boite.center().y()) < 0.5, qPrintable(apres->texte));
            const double ecart = apres->boite.left() - avant->boite.right();
            QVERIFY2(qAbs(ecart - blanc) < 0.5,
                     qPrintable(QStringLiteral("%1 pt before \"%2\", a blank is %3 pt").arg(ecart).arg(apres->texte).arg(blanc)));
        }
    }

    // Printed text stays readable: no text is drawn below 5 points to fit
    // its box or cell. A text that does not fit even at 5 points is cut at
    // the end of each line that runs past the box, and of the last line the
    // box holds, with an ellipsis; every word lies inside the box, as the
    // PDF file shows it. Three header lines of 78 wide capitals in the
    // payslip's 8 cm by 1.5 cm box are cut so; broken into words, they fit
    // whole, in a smaller size.
    void texteLisible_data()
    {
        QTest::addColumn<bool>("cellule");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("largeur");
        QTest::addColumn<QString>("hauteur");
        QTest::addColumn<int>("coupees");
        const QString ligne = QStringLiteral("W").repeated(78);
        QString mots = QStringLiteral("WWWWWWWWWWWW ").repeated(6);
        mots.chop(1);
        QTest::newRow("header lines, one word each") << false << ligne + "\r\n" + ligne + "\r\n" + ligne << "8cm"
                                                     << "1.5cm" << 3;
        QTest::newRow("header lines in words") << false << mots + "\r\n" + mots + "\r\n" + mots << "8cm"
                                               << "1.5cm" << 0;
        QTest::newRow("many words, low box")
            << false << QStringLiteral("Indemnité compensatrice de congés payés sur la période de référence").repeated(3)
            << "4cm" << ".3cm" << 1;
        QTest::newRow("table cell") << true << QStringLiteral("W").repeated(40) << "2cm" << "" << 1;
    }
    void texteLisible()
    {
        QFETCH(bool, cellule);
        QFETCH(QString, texte);
        QFETCH(QString, largeur);
        QFETCH(QString, hauteur);
        QFETCH(int, coupees);
        const QString marque = QStringLiteral("\u2026");
        DocumentImprimable document;
        document.StartDoc();
        document.Police.Taille = 9;
        if (cellule) {
            document.CurrentY = "9cm";
            document.StartTable();
            document.AddTableFromArray(QStringLiteral("<") + largeur, QString(), {{texte}});
            document.EndTable();
        } else {
            document.TextBox(texte, "1cm", "7.4cm", largeur, hauteur);
        }
        document.EndDoc();
        const PageDocument& page = document.Pages().constFirst();
        const ElementPage* e = nullptr;
        for (const ElementPage& element : page.elements)
            if (element.genre == ElementPage::Genre::Texte)
                e = &element;
        QVERIFY(e);
        QVERIFY2(e->police.Taille >= 5 - 1e-9, qPrintable(QString::number(e->police.Taille)));
        QCOMPARE(static_cast<int>(e->texte.count(marque)), coupees);
        const QRectF cadre = cellule ? e->decoupe : e->zone;

        QTemporaryDir dossier;
        const LecturePdf pdf = EcrireEtLirePdf(document, dossier.filePath(QStringLiteral("lisible.pdf")));
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        QVERIFY(!pdf.mots.isEmpty());
        const QRectF boite(cadre.topLeft() / 20.0, cadre.size() / 20.0);
        QStringList problemes;
        int marques = 0;
        for (const MotPdf& mot : pdf.mots) {
            marques += mot.texte.endsWith(marque);
            if (!boite.adjusted(-0.5, -0.5, 0.5, 0.5).contains(mot.boite) || mot.boite.height() < 5)
                problemes.append(QStringLiteral("\"%1\" at %2,%3 %4x%5 pt, box %6,%7 %8x%9 pt")
                                     .arg(mot.texte)
                                     .arg(mot.boite.x())
                                     .arg(mot.boite.y())
                                     .arg(mot.boite.width())
                                     .arg(mot.boite.height())
                                     .arg(boite.x())
                                     .arg(boite.y())
                                     .arg(boite.width())
                                     .arg(boite.height()));
        }
        QVERIFY2(problemes.isEmpty(), qPrintable(problemes.join(QLatin1Char('\n'))));
        QCOMPARE(marques, coupees);
    }

    // Nothing is written for a document that has no page.
    void documentVide()
    {
        QTemporaryDir dossier;
        DocumentImprimable document;
        const QString chemin = dossier.filePath(QStringLiteral("vide.pdf"));
        QString erreur;
        QVERIFY(!document.ConvertDocument(chemin, &erreur));
        QVERIFY(!erreur.isEmpty());
        QVERIFY(!QFile::exists(chemin));
    }
};

QTEST_MAIN(TestDocument)
#include "test_document.moc"
