#pragma once
// What the document tests share: a PDF read back as the words on its pages
// with their boxes (through poppler's pdftotext: what a reader of the file
// finds where), the texts of table cells found whole in their cells, a text
// looked up in a page's display list, and a main window's area for the
// child windows.
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/DocumentRendu.h"
#include "OutilsListeAffichage.h"
#include "fenetres/platform/FenetrePrincipale.h"

#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <QXmlStreamReader>

struct MotPdf {
    int page = 0;        // from 1
    QString texte;
    QRectF boite;        // points from the page's top-left corner
};

struct PagePdf {
    double largeur = 0, hauteur = 0;   // points
};

struct LecturePdf {
    QVector<PagePdf> pages;
    QVector<MotPdf> mots;
    QString erreur;

    // The first word `texte` on `page` (0 = any page), or null.
    const MotPdf* Mot(const QString& texte, int page = 0) const
    {
        for (const MotPdf& mot : mots)
            if (mot.texte == texte && (page == 0 || mot.page == page))
                return &mot;
        return nullptr;
    }
    int Compter(const QString& texte) const
    {
        int n = 0;
        for (const MotPdf& mot : mots)
            n += mot.texte == texte;
        return n;
    }
};

inline LecturePdf LirePdf(const QString& chemin)
{
    LecturePdf lecture;
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath(QStringLiteral("mots.html"));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), chemin, sortie});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        lecture.erreur = QStringLiteral("pdftotext: ") + pdftotext.errorString()
                         + QString::fromLocal8Bit(pdftotext.readAllStandardError());
        return lecture;
    }
    QFile fichier(sortie);
    if (!fichier.open(QIODevice::ReadOnly)) {
        lecture.erreur = fichier.errorString();
        return lecture;
    }
    QXmlStreamReader xml(&fichier);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            lecture.pages.append({a.value("width").toDouble(), a.value("height").toDouble()});
        } else if (xml.name() == QLatin1String("word")) {
            MotPdf mot;
            mot.page = static_cast<int>(lecture.pages.size());
            mot.boite = QRectF(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                               QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
            mot.texte = xml.readElementText();
            lecture.mots.append(mot);
        }
    }
    if (xml.hasError())
        lecture.erreur = xml.errorString();
    return lecture;
}

// `document` written as the PDF file `chemin`, then read back.
inline LecturePdf EcrireEtLirePdf(DocumentImprimable& document, const QString& chemin)
{
    LecturePdf lecture;
    if (!document.ConvertDocument(chemin, &lecture.erreur))
        return lecture;
    return LirePdf(chemin);
}

inline QString SansBlancs(QString texte)
{
    return texte.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QChar(0x00A0));
}

// Where the PDF shows `texte` whole: the boxes of consecutive words on one
// line that make it up, blanks aside, in their order.
inline QVector<QRectF> BoitesSurUneLigne(const LecturePdf& pdf, const QString& texte)
{
    const QString cherche = SansBlancs(texte);
    QVector<QRectF> boites;
    for (int i = 0; i < pdf.mots.size(); ++i) {
        QString lu;
        QRectF boite;
        for (int j = i; j < pdf.mots.size() && lu.size() < cherche.size(); ++j) {
            const MotPdf& mot = pdf.mots[j];
            if (j > i && (mot.page != pdf.mots[i].page || qAbs(mot.boite.center().y() - boite.center().y()) > 1))
                break;
            lu += SansBlancs(mot.texte);
            boite = boite.isNull() ? mot.boite : boite.united(mot.boite);
        }
        if (lu == cherche)
            boites.append(boite);
    }
    return boites;
}

// What is wrong with the cells of `page` (its display list) that hold
// `texte`, blanks aside, as the first page of the PDF shows them: each must
// show it whole, on one line, inside the cell; there must be `fois` of them
// (any number when -1).
inline QStringList TextesHorsCellule(const PageDocument& page, const LecturePdf& pdf, const QString& texte,
                                     int fois = -1)
{
    constexpr double kPointsParTwip = 1 / 20.0;
    QVector<QRectF> boites;
    for (const QRectF& boite : BoitesSurUneLigne(pdf, texte))
        boites.append(boite);
    QStringList problemes;
    int cellules = 0;
    for (const ElementPage& e : page.elements) {
        if (e.genre != ElementPage::Genre::Texte || e.decoupe.isEmpty() || SansBlancs(e.texte) != SansBlancs(texte))
            continue;
        ++cellules;
        const QRectF cellule(e.decoupe.topLeft() * kPointsParTwip, e.decoupe.size() * kPointsParTwip);
        bool dedans = false;
        QString vus;
        for (const QRectF& boite : boites) {
            dedans = dedans || cellule.adjusted(-0.2, -0.2, 0.2, 0.2).contains(boite);
            vus += QStringLiteral(" (%1,%2 %3x%4)").arg(boite.x()).arg(boite.y()).arg(boite.width()).arg(boite.height());
        }
        if (!dedans)
            problemes.append(QStringLiteral("\"%1\" not whole on one line in its cell %2,%3 %4x%5 pt; seen whole at%6")
                                 .arg(texte)
                                 .arg(cellule.x())
                                 .arg(cellule.y())
                                 .arg(cellule.width())
                                 .arg(cellule.height())
                                 .arg(vus));
    }
    if (fois >= 0 && cellules != fois)
        problemes.append(QStringLiteral("\"%1\" in %2 cells, not %3").arg(texte).arg(cellules).arg(fois));
    return problemes;
}

// The pairs of words of page `page` whose boxes lie on top of each other
// (by more than a tenth of a point both ways), as "a / b".
inline QStringList MotsSuperposes(const LecturePdf& pdf, int page)
{
    QStringList paires;
    for (int i = 0; i < pdf.mots.size(); ++i)
        for (int j = i + 1; j < pdf.mots.size(); ++j) {
            const MotPdf& a = pdf.mots[i];
            const MotPdf& b = pdf.mots[j];
            if (a.page != page || b.page != page)
                continue;
            const QRectF commun = a.boite.intersected(b.boite);
            if (commun.width() > 0.1 && commun.height() > 0.1)
                paires.append(a.texte + QStringLiteral(" / ") + b.texte);
        }
    return paires;
}

// Points from centimetres.
inline double PointsDeCm(double cm)
{
    return cm / 2.54 * 72.0;
}

// A bare area standing for the main window while a test runs.
struct ZoneFillesDeTest {
    QMdiArea zone;
    ZoneFillesDeTest()
    {
        zone.resize(1600, 1000);
        zone.show();
        DefinirFenetrePrincipale(nullptr, &zone);
    }
    ~ZoneFillesDeTest() { DefinirFenetrePrincipale(nullptr, nullptr); }
};
