#pragma once
// The list grid every list window of the program is built on.
//
// Numbering, as the callers count:
//  - list operations (AddRow, RemoveRow, SelectedRow, TopRow...) count rows
//    from 0;
//  - cell operations count rows from 1, cell row 0 being the header row
//    (cell row = list row + 1), and data columns from 1;
//  - the grid is given one column more than its data columns: with
//    SetColumnCount(n) the data columns are 1 to n - 1.
// Lengths (column widths, row heights) are twips; mouse positions in the
// events are twips from the grid's top-left corner, the header included,
// horizontally counted in the scrolled content.
// Sorting compares the key column's texts byte by byte in the program's
// code page, never by the locale's collation.
// Names in English are the original grid control's (AddRow, CellText,
// SelectedRow, GridLayoutChange...); names in French are ours.
#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QTableWidget>
#include <QVector>

#include <functional>
#include <initializer_list>

// A row that Grille::AjouterLignes is making: its cells' texts and looks,
// set before the row enters the grid (data columns from 1).
class LigneAAjouter {
public:
    void Texte(int colonne, const QString& texte);
    // `textes` into the columns from `premiere` on, one cell each.
    template <class Liste>
    void Textes(int premiere, const Liste& textes)
    {
        for (const QString& texte : textes)
            Texte(premiere++, texte);
    }
    void Textes(int premiere, std::initializer_list<QString> textes)
    {
        Textes<std::initializer_list<QString>>(premiere, textes);
    }
    void Fond(int colonne, const QColor& couleur);
    void CouleurTexte(int colonne, const QColor& couleur);
    void Gras(int colonne);
    void Souligne(int colonne);
    // Horizontal part only, as SetCellAlignment.
    void Alignement(int colonne, Qt::Alignment alignement);
    void Hauteur(double twips);
    int NombreColonnes() const { return static_cast<int>(cellules_.size()); }

private:
    friend class Grille;
    struct Cellule {
        QString texte;
        QColor fond, couleur;
        bool gras = false, souligne = false;
        Qt::Alignment alignement;   // none: the column's
    };
    Cellule* Case(int colonne);
    void Vider(int colonnes);
    QVector<Cellule> cellules_;
    double hauteur_ = -1;
};

class Grille : public QTableWidget {
    Q_OBJECT

public:
    enum Traits { SansTraits = 0, TraitsHorizontaux = 1, TraitsVerticaux = 2, TousTraits = 3 };
    static constexpr int kLargeurColonneParDefaut = 1440;

    explicit Grille(QWidget* parent = nullptr);

    // Rows (list numbering).
    void AddRow(const QString& texte);
    // Several rows in one pass, as many AddRow would place them; rows that
    // come in the grid's order are made at once (then `LastAddedRow` is the
    // last of them).
    void AddRows(const QStringList& textes);
    // The same, each row handed cell by cell with its looks: `remplir(i,
    // ligne)` makes the i-th of `nombre` rows. A row keeps its own texts and
    // looks wherever the sort places it.
    void AjouterLignes(int nombre, const std::function<void(int, LigneAAjouter&)>& remplir);
    void InsertRow(int ligne, const QString& texte);
    void RemoveRow(int ligne);
    void Clear();
    int RowCount() const;
    int LastAddedRow() const { return derniereAjoutee_; }
    int SelectedRow() const;
    void SetSelectedRow(int ligne);   // -1 clears the selection
    // Several rows may be selected at once (batch printing).
    void SetMultiSelect(bool multiple);
    bool IsRowSelected(int ligne) const;
    double RowHeight(int ligne) const;
    void SetRowHeight(int ligne, double twips);
    int TopRow() const;
    void SetTopRow(int ligne);
    int BottomRow() const;
    // List row under a point in pixels from the grid's top-left corner, -1 when none.
    int RowAtPoint(int x, int y) const;

    // Cells (cell numbering: row 0 is the header).
    QString CellText(int ligne, int colonne) const;
    void SetCellText(int ligne, int colonne, const QString& texte);
    // Background: invalid when the cell has none of its own nor of its column.
    QColor CellBackColor(int ligne, int colonne) const;
    void SetCellBackColor(int ligne, int colonne, const QColor& couleur);
    QColor CellForeColor(int ligne, int colonne) const;
    void SetCellForeColor(int ligne, int colonne, const QColor& couleur);
    QFont CellFont(int ligne, int colonne) const;
    void SetCellFont(int ligne, int colonne, const QFont& police);
    void SetCellFontName(int ligne, int colonne, const QString& nom);
    void SetCellFontSize(int ligne, int colonne, double points);
    void SetCellFontBold(int ligne, int colonne, bool gras);
    void SetCellFontItalic(int ligne, int colonne, bool italique);
    void SetCellFontUnderline(int ligne, int colonne, bool souligne);
    // Horizontal part only: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment CellAlignment(int ligne, int colonne) const;
    void SetCellAlignment(int ligne, int colonne, Qt::Alignment alignement);
    void SetCellPicture(int ligne, int colonne, const QPixmap& image);

    // Columns (data columns from 1).
    int ColumnCount() const;
    void SetColumnCount(int nombre);
    double ColumnWidth(int colonne) const;
    void SetColumnWidth(int colonne, double twips);
    bool ColumnVisible(int colonne) const;
    void SetColumnVisible(int colonne, bool visible);
    QString ColumnKey(int colonne) const;
    void SetColumnKey(int colonne, const QString& cle);
    int ColumnOfKey(const QString& cle) const;   // 0 when no column bears it
    // Every cell of the column, present and to come, takes these unless it has its own.
    void SetColumnBackColor(int colonne, const QColor& couleur);
    void SetColumnAlignment(int colonne, Qt::Alignment alignement);
    // Every cell of the column that has no text colour of its own takes this one.
    void SetColumnForeColor(int colonne, const QColor& couleur);
    // What a cell that was given none takes (QTableWidget column): its
    // alignment, its text colour (invalid for the grid's own).
    Qt::Alignment AlignementColonne(int index) const;
    QColor CouleurTexteColonne(int index) const;

    // The whole grid.
    void SetHeaderRowHeight(double twips);
    int GridLines() const { return traits_; }
    void SetGridLines(int traits);
    void SetGridLineColor(const QColor& couleur);
    bool Redraw() const { return redessin_; }
    void SetRedraw(bool actif);
    bool Sorted() const { return trie_; }
    // Turning sorting on sorts the rows at once; rows added afterwards take
    // their place in the order.
    void SetSorted(bool trie);
    QString SortKey() const { return cleTri_; }
    void SetSortKey(const QString& cle) { cleTri_ = cle; }
    int SortDirection() const { return sens_; }
    void SetSortDirection(int sens) { sens_ = sens; }   // 1 ascending, 2 descending
    void SetPointer(const QCursor& pointeur);
    void SetDefaultPointer();
    bool HasCustomPointer() const { return pointeurPersonnel_; }

    // Twips per pixel of the screen the grid is shown on.
    double TwipsParPixelX() const;
    double TwipsParPixelY() const;

signals:
    void RowChange();
    void DoubleClick();
    void CellClick(int ligne, int colonne);   // list row, data column
    void MouseDown(int bouton, int majuscules, double x, double y);
    void MouseMove(int bouton, int majuscules, double x, double y);
    // Setting the code to 0 swallows the key.
    void KeyDown(int& code, int majuscules);
    void KeyPress(int& caractere);
    void GridScroll();
    void GridScrollEnd();
    void GridLayoutChange();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void keyboardSearch(const QString&) override {}

private:
    QTableWidgetItem* Cellule(int ligne, int colonne) const;
    QTableWidgetItem* CelluleACreer(int ligne, int colonne);
    QTableWidgetItem* NouvelleCellule(int colonne, const QString& texte) const;
    void RemplirLigne(int ligne, const QString& texte);
    int PlaceAjout(const QByteArray& cle) const;   // where AddRow puts a row of this key
    int PlaceTriee(const QByteArray& cle) const;
    bool VientAvant(const QByteArray& cle, const QByteArray& autre) const;   // in the sort direction
    QByteArray CleDeTexte(const QString& texte) const;   // sort key of a row's text, empty when unsorted
    QByteArray CleDeLigne(int ligne) const;
    void Trier();
    QPointF EnTwips(const QPoint& pixels) const;
    int ColonneValide(int colonne) const;   // QTableWidget index, -1 when out of range
    void AppliquerTraits();

    QVector<double> largeurs_;              // twips, by data column - 1
    QVector<QString> cles_;
    QVector<QBrush> fondsColonnes_;          // made once, shared by the column's cells
    QVector<Qt::Alignment> alignementsColonnes_;
    QVector<QColor> couleursTexteColonnes_;
    int derniereAjoutee_ = -1;
    int traits_ = TousTraits;
    QColor couleurTraits_ = QColor(192, 192, 192);
    bool redessin_ = true;
    bool trie_ = false;
    QString cleTri_;
    int sens_ = 1;
    bool silence_ = false;
    bool pointeurPersonnel_ = false;
};
