#pragma once
// The about box: the title, the version, the makers' notice and three
// catalogue texts centred on a picture box, with a mail address and a web
// address that open the mail program and the browser. It closes at the
// first click on it or in the main window, or when it loses the focus.
#include <QWidget>

class QLabel;

// One picture box on which lines of text are printed one below the other,
// each centred on its trimmed width.
class Diapositive : public QWidget {
    Q_OBJECT
public:
    explicit Diapositive(QWidget* parent = nullptr);
    struct Ligne {
        QString texte;
        QFont police;
        QColor couleur;
    };
    QVector<Ligne> Lignes;
    // Prints `texte` trimmed, centred, on the next line in the current
    // font and colour; an empty text prints an empty line.
    void PrintC(const QString& texte);
    // Where a line starts: (inner width - text width) / 2, negative for a
    // text wider than the box, which is cut on both sides.
    int PositionX(const Ligne& ligne) const;
    QFont Police;
    QColor Couleur = Qt::black;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
};

class APropos : public QWidget {
    Q_OBJECT
public:
    explicit APropos(QWidget* parent = nullptr);

    Diapositive* Diapo = nullptr;
    Diapositive* DiapoMail = nullptr;
    Diapositive* DiapoSite = nullptr;
    QWidget* Picture1 = nullptr;

    void DiapoMail_Click();
    void DiapoSite_Click();
    // Diapo_Click, Picture1_Click, Form_Click and Form_Deactivate: all unload.
    void Decharger();

protected:
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Form_Load();
    bool ClicDansLaFenetrePrincipale(QObject* objet, QEvent* evenement) const;
    bool decharge_ = false;
};
