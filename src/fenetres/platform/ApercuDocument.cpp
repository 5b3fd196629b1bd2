/*
 * Shows a Document's pages in a scroll area, stacked top to bottom with kMarge gaps. All pages
 * share one scale, chosen so that the widest page fills the view's width. HautPage sums the scaled
 * page heights, which sets both where each page is drawn and the scrollbar's range. A document
 * change or a resize recomputes the range and repaints. Mouse presses are reported in twips, and
 * keys go through a hook that may swallow them.
 */
#include "fenetres/platform/ApercuDocument.h"

#include "fenetres/platform/Ecran.h"
#include "noyau/platform/Document.h"
#include "fenetres/platform/DocumentRendu.h"
#include "fenetres/platform/GrilleClavier.h"
#include "noyau/platform/Unites.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kMarge = 12;      // pixels around and between the pages
}

ApercuDocument::ApercuDocument(Document* document, QWidget* parent) : QAbstractScrollArea(parent), document_(document)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    connect(document_, &Document::DocumentModifie, this, [this] {
        MettreAJourDefilement();
        viewport()->update();
    });
}

// Uses the widest page in twips. With no pages it uses the page size, or 11906 without a document.
// A 620-pixel view over 11906 twips gives (620 - 24) / 11906 ≈ 0.05. The 0.01 floor keeps a very
// narrow view from giving a zero or negative scale.
double ApercuDocument::Echelle() const
{
    double largeur = 0;
    if (document_)
        for (const PageDocument& page : document_->Pages())
            largeur = qMax(largeur, page.taille.width());
    if (largeur <= 0)
        largeur = document_ ? document_->TaillePage().width() : 11906;
    return qMax(0.01, (viewport()->width() - 2.0 * kMarge) / largeur);
}

// Adds each earlier page's rounded height plus a margin. With two 16838-twip pages at 0.05, page 1
// starts at 12 + 842 + 12 = 866. An index past the last page gives the total height of the
// content.
int ApercuDocument::HautPage(int index) const
{
    const double echelle = Echelle();
    int haut = kMarge;
    for (int i = 0; document_ && i < index && i < document_->Pages().size(); ++i)
        haut += qRound(document_->Pages()[i].taille.height() * echelle) + kMarge;
    return haut;
}

void ApercuDocument::MettreAJourDefilement()
{
    const int total = document_ ? HautPage(static_cast<int>(document_->Pages().size())) : 0;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The range stops one view height short of the total, so the last position shows the bottom of
    // the last page.
    verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
}

void ApercuDocument::resizeEvent(QResizeEvent* evenement)
{
    QAbstractScrollArea::resizeEvent(evenement);
    MettreAJourDefilement();
}

void ApercuDocument::paintEvent(QPaintEvent*)
{
    if (!document_)
        return;
    QPainter peintre(viewport());
    const double echelle = Echelle();
    const int decalage = verticalScrollBar()->value();
    const QVector<PageDocument>& pages = document_->Pages();
    for (int i = 0; i < pages.size(); ++i) {
        const int haut = HautPage(i) - decalage;
        const QRect cadre(kMarge, haut, qRound(pages[i].taille.width() * echelle),
                          qRound(pages[i].taille.height() * echelle));
        // Pages lie in order down the content, so once one starts below the view every later one
        // does too.
        if (cadre.bottom() < 0)
            continue;
        if (cadre.top() > viewport()->height())
            break;
        peintre.fillRect(cadre.translated(3, 3), QColor(0, 0, 0, 60));
        peintre.fillRect(cadre, Qt::white);
        peintre.save();
        peintre.translate(cadre.topLeft());
        peintre.scale(echelle, echelle);
        DessinerPage(peintre, pages[i]);
        peintre.restore();
    }
}

void ApercuDocument::mousePressEvent(QMouseEvent* evenement)
{
    // Twips per pixel: at 96 dpi and 1440 twips per inch, that is 15.
    const double tpp = kTwipsParPouce / DpiLogique(this);
    // The point is relative to the widget, not to the scrolled content: the scroll offset is not
    // added.
    const QPointF p = viewport()->mapTo(this, evenement->position().toPoint());
    emit MouseDown(CodeBouton(evenement->button()), EtatMajuscules(evenement->modifiers()), p.x() * tpp,
                   p.y() * tpp);
}

void ApercuDocument::keyPressEvent(QKeyEvent* evenement)
{
    // A key the hook takes does not reach the scroll area's own arrow and page handling.
    if (ToucheAvalee(*evenement, [this](int& code, int majuscules) { emit KeyDown(code, majuscules); }))
        return;
    QAbstractScrollArea::keyPressEvent(evenement);
}
