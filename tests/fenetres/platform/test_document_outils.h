#pragma once
// What the document tests share: a PDF read back as the words on its pages
// with their boxes (through poppler's pdftotext: what a reader of the file
// finds where), a text looked up in a page's display list, and a main
// window's area for the child windows.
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
