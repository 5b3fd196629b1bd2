#pragma once
// A one-line label that always reads from the start of its text: where the
// text is wider than the label, it is cut at its end with "…" and the
// whole text becomes the label's tooltip. The text is cut again whenever the
// label's width or font changes. It would like the width of its whole text
// and makes do with room for the "…".
#include <QLabel>

class EtiquetteAbregee : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetteAbregee(QWidget* parent = nullptr);

    // The whole text, shown cut as the width allows. QLabel::setText would
    // show a text this label does not know the whole of: use this instead.
    void DefinirTexte(const QString& texte);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void Abreger();
    QSize Taille(const QString& texte) const;

    QString complet_;
};
