/*
 * Keeps the whole text in complet_ and shows a copy cut to the label's width, rebuilt by Abreger
 * after each new text, resize, font change or style change.
 */
#include "fenetres/platform/EtiquetteAbregee.h"

#include <QEvent>
#include <QFontMetrics>

EtiquetteAbregee::EtiquetteAbregee(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void EtiquetteAbregee::DefinirTexte(const QString& texte)
{
    complet_ = texte;
    // The width it would like changes with the text; the height never does.
    updateGeometry();
    Abreger();
}

// One line of the font high, whether the text is empty, cut or whole.
QSize EtiquetteAbregee::Taille(const QString& texte) const
{
    const QMargins m = contentsMargins();
    // At least one line of the font plus margins high, so an empty or cut text never makes the
    // label shorter than a full one.
    const int hauteur = qMax(QLabel::sizeHint().height(), fontMetrics().height() + m.top() + m.bottom() + 2 * margin());
    return QSize(fontMetrics().horizontalAdvance(texte) + m.left() + m.right() + 2 * margin(), hauteur);
}

QSize EtiquetteAbregee::sizeHint() const
{
    return Taille(complet_);
}

QSize EtiquetteAbregee::minimumSizeHint() const
{
    // The least width is that of the "…" alone plus margins.
    return Taille(QString(QChar(0x2026)));
}

void EtiquetteAbregee::resizeEvent(QResizeEvent* evenement)
{
    QLabel::resizeEvent(evenement);
    Abreger();
}

void EtiquetteAbregee::changeEvent(QEvent* evenement)
{
    QLabel::changeEvent(evenement);
    if (evenement->type() == QEvent::FontChange || evenement->type() == QEvent::StyleChange)
        Abreger();
}

void EtiquetteAbregee::Abreger()
{
    // The room can be negative when the label is narrower than its margins; it is clamped to 0
    // before elidedText.
    const int place = contentsRect().width() - 2 * margin();
    const QFontMetrics mesure = fontMetrics();
    const QString montre = mesure.horizontalAdvance(complet_) <= place
                               ? complet_
                               : mesure.elidedText(complet_, Qt::ElideRight, qMax(place, 0));
    // The tooltip holds the whole text only while the shown text is cut, and is emptied once it
    // fits again.
    const QString bulle = montre == complet_ ? QString() : complet_;
    // Tooltip and text are set only when they differ, so a resize that changes nothing causes no
    // further label update.
    if (toolTip() != bulle)
        setToolTip(bulle);
    if (text() != montre)
        setText(montre);
}
