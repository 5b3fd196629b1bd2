#pragma once
// A document shown on screen as its pages, one under the other, each as wide
// as the view allows, drawn by the same renderer as the printer and PDF.
#include <QAbstractScrollArea>
#include <QPointer>

class Document;

class ApercuDocument : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ApercuDocument(Document* document, QWidget* parent = nullptr);
    Document* LeDocument() const { return document_; }
    // Scale of the pages on screen: pixels per twip.
    double Echelle() const;
    // Top of page `index` (from 0) in the scrolled content, pixels.
    int HautPage(int index) const;

signals:
    // Twips from the view's top-left corner; button 1 left, 2 right.
    void MouseDown(int bouton, int majuscules, double x, double y);
    // Setting the code to 0 swallows the key.
    void KeyDown(int& code, int majuscules);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    void MettreAJourDefilement();

    QPointer<Document> document_;
};
