/*
 * A QTableWidget that callers address with 1-based columns and, for cell access, with row 0 as the
 * header and data rows from 1, while row insertion, removal and selection use 0-based rows. Column
 * widths are kept in twips in largeurs_ and turned into pixels at the widget's resolution; column
 * backgrounds are copied into cells, while column alignment and text colour are looked up by each
 * cell when drawn. When sorted, rows are placed by the text of the key column compared as
 * Windows-1252 bytes, equal keys keeping their arrival order. The silence_ flag marks changes made
 * by the code so that they raise no RowChange and record no width.
 */
#include "fenetres/platform/Grille.h"

#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/GrilleClavier.h"
#include "noyau/platform/Texte1252.h"
#include "noyau/platform/Unites.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <vector>

namespace {
// Alignment of a column never given one, and the one CellAlignment reports for a cell that has
// none.
constexpr Qt::Alignment kAlignementParDefaut = Qt::AlignLeft | Qt::AlignVCenter;
}

Grille::Grille(QWidget* parent) : QTableWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    // Rows default to 300 twips, about 20 pixels at 96 dpi.
    verticalHeader()->setDefaultSectionSize(TwipsVersPixels(300, DpiLogiqueVertical(this)));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    // Zero lets a column be made as narrow as nothing; row sections keep at least one pixel.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid rather than moving between cells.
    setTabKeyNavigation(false);
    setSortingEnabled(false);
    setMouseTracking(true);
    // Grid lines start from the current traits_ and couleurTraits_.
    AppliquerTraits();

    auto signalerSelection = [this] {
        // RowChange is held back while silence_ is set, as during Trier.
        if (!silence_)
            emit RowChange();
    };
    connect(this, &QTableWidget::itemSelectionChanged, this, signalerSelection);
    connect(this, &QTableWidget::cellClicked, this, [this](int ligne, int colonne) {
        // Qt's column 0 is reported as column 1, the numbering every public call uses.
        emit CellClick(ligne, colonne + 1);
    });
    for (QScrollBar* barre : {verticalScrollBar(), horizontalScrollBar()}) {
        // GridScroll on every move; GridScrollEnd at once when the move does not come from
        // dragging the slider (wheel, arrows, code), otherwise only when the slider is released.
        connect(barre, &QScrollBar::valueChanged, this, [this, barre] {
            emit GridScroll();
            if (!barre->isSliderDown())
                emit GridScrollEnd();
        });
        connect(barre, &QScrollBar::sliderReleased, this, &Grille::GridScrollEnd);
    }
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int pixels) {
        // A width the user drags is kept in twips like the ones set by code.
        // Hiding a column sizes it to nothing: that width is not its own.
        if (!silence_ && pixels > 0 && index < largeurs_.size() && !isColumnHidden(index))
            largeurs_[index] = pixels * TwipsParPixelX();
        // The layout signal is raised for every resize, including those made silently by the code.
        emit GridLayoutChange();
    });
}

double Grille::TwipsParPixelX() const
{
    // Twips per pixel across, 15 at 96 dpi.
    return kTwipsParPouce / DpiLogique(this);
}

double Grille::TwipsParPixelY() const
{
    return kTwipsParPouce / DpiLogiqueVertical(this);
}

// Turns a public column into a QTableWidget index: with 3 columns, 1 gives 0 and 3 gives 2, while
// 0 or 4 give -1.
int Grille::ColonneValide(int colonne) const
{
    return colonne >= 1 && colonne <= columnCount() ? colonne - 1 : -1;
}

// ---- Rows ----

namespace {
// A cell of the grid. The alignment and text colour it was not given are
// its column's: thousands of cells then hold their text and their own
// looks only.
class CelluleGrille final : public QTableWidgetItem {
public:
    CelluleGrille(const QString& texte, int index) : QTableWidgetItem(texte), index_(index) {}
    // Only when the cell holds no alignment or text colour of its own does it ask its grid for its
    // column's, so a column change reaches every such cell without touching it.
    QVariant data(int role) const override
    {
        QVariant valeur = QTableWidgetItem::data(role);
        if (valeur.isValid() || (role != Qt::TextAlignmentRole && role != Qt::ForegroundRole))
            return valeur;
        // These cells are made only by Grille::NouvelleCellule and by clone, so the table is a
        // Grille; a cell not yet in a table keeps the empty value.
        const auto* grille = static_cast<const Grille*>(tableWidget());
        if (!grille)
            return valeur;
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(grille->AlignementColonne(index_));
        const QColor couleur = grille->CouleurTexteColonne(index_);
        // With no column colour the value stays empty and the view uses the palette's text colour.
        return couleur.isValid() ? QVariant(QBrush(couleur)) : valeur;
    }
    // The copy keeps its column index.
    QTableWidgetItem* clone() const override { return new CelluleGrille(*this); }

private:
    int index_;   // QTableWidget column
};
} // namespace

Qt::Alignment Grille::AlignementColonne(int index) const
{
    // A column outside the vectors gets the default alignment, and one with no colour an invalid
    // QColor.
    return index >= 0 && index < alignementsColonnes_.size() ? alignementsColonnes_[index] : kAlignementParDefaut;
}

QColor Grille::CouleurTexteColonne(int index) const
{
    return index >= 0 && index < couleursTexteColonnes_.size() ? couleursTexteColonnes_[index] : QColor();
}

QTableWidgetItem* Grille::NouvelleCellule(int index, const QString& texte) const
{
    // Cells are enabled and selectable only, never editable; the column background is copied in,
    // which is why SetColumnBackColor must walk the existing rows.
    auto* cellule = new CelluleGrille(texte, index);
    cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (index < fondsColonnes_.size() && fondsColonnes_[index].style() != Qt::NoBrush)
        cellule->setBackground(fondsColonnes_[index]);
    return cellule;
}

void Grille::RemplirLigne(int ligne, const QString& texte)
{
    // Fields go to columns in order; extra fields are dropped and missing ones left empty, so
    // "a\tb" in three columns gives "a", "b" and "".
    const QStringList champs = texte.split(QLatin1Char('\t'));
    for (int i = 0; i < columnCount(); ++i)
        setItem(ligne, i, NouvelleCellule(i, champs.value(i)));
}

QByteArray Grille::CleDeLigne(int ligne) const
{
    // The key column is looked up again on each call; with none, or no cell there, the key is
    // empty.
    const int colonne = ColumnOfKey(cleTri_);
    const QTableWidgetItem* cellule = colonne > 0 ? item(ligne, colonne - 1) : nullptr;
    return cellule ? VersWindows1252(cellule->text()) : QByteArray();
}

int Grille::PlaceTriee(const QByteArray& cle) const
{
    // After every row that sorts before or with it, so that equal keys keep
    // the order in which they came.
    int bas = 0, haut = rowCount();
    while (bas < haut) {
        const int milieu = (bas + haut) / 2;
        const QByteArray autre = CleDeLigne(milieu);
        // sens_ equal to 1 sorts ascending, any other value descending.
        const bool avant = sens_ == 1 ? !(cle < autre) : !(autre < cle);
        if (avant)
            bas = milieu + 1;
        else
            haut = milieu;
    }
    return bas;
}

bool Grille::VientAvant(const QByteArray& cle, const QByteArray& autre) const
{
    // Strict: equal keys never come before each other.
    return sens_ == 1 ? cle < autre : autre < cle;
}

QByteArray Grille::CleDeTexte(const QString& texte) const
{
    // Empty when the grid is not sorted or no column carries the sort key; section takes the key
    // column's field of the tab-separated text.
    const int colonne = trie_ ? ColumnOfKey(cleTri_) : 0;
    return colonne > 0 ? VersWindows1252(texte.section(QLatin1Char('\t'), colonne - 1, colonne - 1)) : QByteArray();
}

void Grille::AddRow(const QString& texte)
{
    // The place is found before the row is inserted, against the rows already there.
    const int ligne = PlaceAjout(CleDeTexte(texte));
    insertRow(ligne);
    RemplirLigne(ligne, texte);
    derniereAjoutee_ = ligne;
}

void Grille::AddRows(const QStringList& textes)
{
    // Goes through the batch fill, each text's tab-separated fields given to the row from column
    // 1.
    AjouterLignes(static_cast<int>(textes.size()), [&textes](int i, LigneAAjouter& ligne) {
        ligne.Textes(1, textes[i].split(QLatin1Char('\t')));
    });
}

// ---- Rows made cell by cell ----

LigneAAjouter::Cellule* LigneAAjouter::Case(int colonne)
{
    // Columns outside 1..column count give null, so every setter below ignores them.
    return colonne >= 1 && colonne <= cellules_.size() ? &cellules_[colonne - 1] : nullptr;
}

void LigneAAjouter::Texte(int colonne, const QString& texte)
{
    if (Cellule* c = Case(colonne))
        c->texte = texte;
}

void LigneAAjouter::Fond(int colonne, const QColor& couleur)
{
    if (Cellule* c = Case(colonne))
        c->fond = couleur;
}

void LigneAAjouter::CouleurTexte(int colonne, const QColor& couleur)
{
    if (Cellule* c = Case(colonne))
        c->couleur = couleur;
}

void LigneAAjouter::Gras(int colonne)
{
    if (Cellule* c = Case(colonne))
        c->gras = true;
}

void LigneAAjouter::Souligne(int colonne)
{
    if (Cellule* c = Case(colonne))
        c->souligne = true;
}

void LigneAAjouter::Alignement(int colonne, Qt::Alignment alignement)
{
    // Only the horizontal part is kept; text is always centred vertically.
    if (Cellule* c = Case(colonne))
        c->alignement = (alignement & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
}

void LigneAAjouter::Hauteur(double twips)
{
    // Twips; the -1 that Vider sets keeps the grid's default height.
    hauteur_ = twips;
}

void LigneAAjouter::Vider(int colonnes)
{
    // One LigneAAjouter is reused for every row of a fill, so each row starts from blank cells and
    // the default height.
    cellules_.resize(colonnes);
    for (Cellule& c : cellules_)
        c = Cellule();
    hauteur_ = -1;
}

namespace {
// The fonts and brushes of a fill: thousands of cells share a handful of
// them, each made once and then shared.
class Apparences {
public:
    explicit Apparences(const QFont& police) : police_(police) {}
    const QFont& Police(bool gras, bool souligne)
    {
        // Bit 0 is bold, bit 1 underline: bold and underlined gives font 3.
        const int i = (gras ? 1 : 0) + (souligne ? 2 : 0);
        if (!faites_[i]) {
            polices_[i] = police_;
            polices_[i].setBold(gras);
            polices_[i].setUnderline(souligne);
            faites_[i] = true;
        }
        return polices_[i];
    }
    const QBrush& Brosse(const QColor& couleur)
    {
        // Colours are looked up one by one, as a fill uses only a few.
        for (const auto& b : brosses_)
            if (b.first == couleur)
                return b.second;
        brosses_.append({couleur, QBrush(couleur)});
        return brosses_.last().second;
    }

private:
    QFont police_;
    std::array<QFont, 4> polices_;
    std::array<bool, 4> faites_{};
    QVector<QPair<QColor, QBrush>> brosses_;
};
} // namespace

int Grille::PlaceAjout(const QByteArray& cle) const
{
    // An unsorted grid, a grid with no key column, or a key equal to or after the last row's puts
    // the row at the end; equal keys thus stay in arrival order, as in PlaceTriee.
    const int ligne = rowCount();
    // Rows mostly come in the grid's order: one comparison with the last
    // row puts them at the end without a search.
    if (trie_ && ligne > 0 && ColumnOfKey(cleTri_) > 0 && VientAvant(cle, CleDeLigne(ligne - 1)))
        return PlaceTriee(cle);
    return ligne;
}

// remplir is called once per new row, with i from 0 to nombre - 1; nothing happens for zero or
// fewer rows.
void Grille::AjouterLignes(int nombre, const std::function<void(int, LigneAAjouter&)>& remplir)
{
    if (nombre <= 0)
        return;
    const int colonnes = columnCount();
    const int colonneCle = trie_ ? ColumnOfKey(cleTri_) : 0;
    const int dpi = DpiLogiqueVertical(this);
    Apparences apparences(font());
    // Every row is made first, its cells out of the grid, where setting
    // them costs nothing else; then the rows go in.
    std::vector<QTableWidgetItem*> cellules(static_cast<std::size_t>(nombre) * colonnes);
    std::vector<int> hauteurs(static_cast<std::size_t>(nombre), -1);   // pixels, -1 the grid's default
    bool enOrdre = true;
    bool premiere = rowCount() == 0;
    // The first new key is compared with the grid's last row, so the rows must also follow what is
    // already there to go in as one block.
    QByteArray precedente = colonneCle > 0 && !premiere ? CleDeLigne(rowCount() - 1) : QByteArray();
    LigneAAjouter ligne;
    for (int i = 0; i < nombre; ++i) {
        ligne.Vider(colonnes);
        remplir(i, ligne);
        for (int j = 0; j < colonnes; ++j) {
            const LigneAAjouter::Cellule& c = ligne.cellules_[j];
            QTableWidgetItem* cellule = NouvelleCellule(j, c.texte);
            if (c.fond.isValid())
                cellule->setBackground(apparences.Brosse(c.fond));
            if (c.couleur.isValid())
                cellule->setForeground(apparences.Brosse(c.couleur));
            if (c.gras || c.souligne)
                cellule->setFont(apparences.Police(c.gras, c.souligne));
            if (c.alignement)
                cellule->setTextAlignment(c.alignement);
            cellules[static_cast<std::size_t>(i) * colonnes + j] = cellule;
        }
        if (ligne.hauteur_ >= 0)
            hauteurs[i] = TwipsVersPixels(ligne.hauteur_, dpi);
        if (colonneCle > 0 && enOrdre) {
            QByteArray cle = VersWindows1252(ligne.cellules_[colonneCle - 1].texte);
            // Once a key comes before the previous one the checks stop and the fill takes the slow
            // path.
            enOrdre = premiere || !VientAvant(cle, precedente);
            precedente = std::move(cle);
            premiere = false;
        }
    }
    const auto placer = [&](int i, int place) {
        for (int j = 0; j < colonnes; ++j)
            setItem(place, j, cellules[static_cast<std::size_t>(i) * colonnes + j]);
        if (hauteurs[i] >= 0)
            setRowHeight(place, hauteurs[i]);
    };
    if (!enOrdre) {
        // Out of order: each row is placed as AddRow places it.
        for (int i = 0; i < nombre; ++i) {
            // The key is read back from the prepared cell; PlaceAjout compares it with rows
            // already inserted, so the grid stays sorted row by row.
            const QTableWidgetItem* cle = colonneCle > 0 ? cellules[static_cast<std::size_t>(i) * colonnes + colonneCle - 1] : nullptr;
            const int place = PlaceAjout(cle ? VersWindows1252(cle->text()) : QByteArray());
            insertRow(place);
            placer(i, place);
            derniereAjoutee_ = place;
        }
        return;
    }
    const int debut = rowCount();
    // In order: the rows are appended at the end in one step.
    setRowCount(debut + nombre);
    {
        // The new cells and rows' heights are told to the view once, as one
        // block, not each on its own: it lays the new rows out anyway.
        const QSignalBlocker silence(model());
        // Row heights set here would otherwise each reach the view through the header's resize
        // signal.
        const QSignalBlocker hauteursTues(verticalHeader());
        for (int i = 0; i < nombre; ++i)
            placer(i, debut + i);
    }
    derniereAjoutee_ = rowCount() - 1;
    // This one signal, over the new rows and all columns, stands for the updates blocked above, so
    // the view draws the new cells.
    emit model()->dataChanged(model()->index(debut, 0), model()->index(derniereAjoutee_, colonnes - 1));
}

void Grille::InsertRow(int ligne, const QString& texte)
{
    // Places the row exactly where asked, clamped to 0..rowCount(), whether or not the grid is
    // sorted.
    ligne = std::clamp(ligne, 0, rowCount());
    insertRow(ligne);
    RemplirLigne(ligne, texte);
    derniereAjoutee_ = ligne;
}

void Grille::RemoveRow(int ligne)
{
    // A row outside the grid is ignored.
    if (ligne >= 0 && ligne < rowCount())
        removeRow(ligne);
}

void Grille::Clear()
{
    setRowCount(0);
    // -1 means no row was added since the grid was emptied.
    derniereAjoutee_ = -1;
}

int Grille::RowCount() const
{
    return rowCount();
}

int Grille::SelectedRow() const
{
    const QModelIndexList lignes = selectionModel()->selectedRows();
    if (lignes.isEmpty())
        return -1;
    // The current row wins when it is selected; otherwise the lowest selected row, or -1 when none
    // is.
    if (IsRowSelected(currentRow()))
        return currentRow();
    int premiere = lignes.first().row();
    for (const QModelIndex& index : lignes)
        premiere = qMin(premiere, index.row());
    return premiere;
}

void Grille::SetSelectedRow(int ligne)
{
    // A row outside the grid clears both the selection and the current cell.
    if (ligne < 0 || ligne >= rowCount()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    int colonne = 0;
    // The current cell is put in the first shown column, or in the last one when every other
    // column is hidden.
    while (colonne < columnCount() - 1 && isColumnHidden(colonne))
        ++colonne;
    setCurrentCell(ligne, colonne, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(model()->index(ligne, colonne));
}

void Grille::SetMultiSelect(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool Grille::IsRowSelected(int ligne) const
{
    // Rows outside the grid are never selected.
    return ligne >= 0 && ligne < rowCount() && selectionModel()->isRowSelected(ligne, QModelIndex());
}

double Grille::RowHeight(int ligne) const
{
    // Pixels back to twips, so a height set in twips may read back slightly changed by rounding.
    return rowHeight(ligne) * TwipsParPixelY();
}

void Grille::SetRowHeight(int ligne, double twips)
{
    if (ligne >= 0 && ligne < rowCount())
        setRowHeight(ligne, TwipsVersPixels(twips, DpiLogiqueVertical(this)));
}

int Grille::TopRow() const
{
    // rowAt gives -1 above the first row; -1 is returned only for an empty grid.
    return rowCount() == 0 ? -1 : qMax(0, rowAt(0));
}

void Grille::SetTopRow(int ligne)
{
    if (ligne < 0 || ligne >= rowCount())
        return;
    // Rows just added are laid out by the view later: until then its scroll
    // bar keeps the range it had, that of an empty grid after a fill that
    // followed an emptying, and the scroll would stop at the top.
    executeDelayedItemsLayout();
    scrollTo(model()->index(ligne, 0), QAbstractItemView::PositionAtTop);
}

int Grille::BottomRow() const
{
    if (rowCount() == 0)
        return -1;
    const int ligne = rowAt(viewport()->height() - 1);
    // When the rows end above the bottom of the view, rowAt gives -1 and the last row is returned.
    return ligne < 0 ? rowCount() - 1 : ligne;
}

int Grille::RowAtPoint(int, int y) const
{
    // y is in the grid's coordinates, so the header's height is taken off; x is not used.
    const int dansVue = y - viewport()->y();
    if (dansVue < 0 || dansVue >= viewport()->height())
        return -1;
    return rowAt(dansVue);
}

// ---- Cells ----

QTableWidgetItem* Grille::Cellule(int ligne, int colonne) const
{
    const int index = ColonneValide(colonne);
    if (index < 0)
        return nullptr;
    // Row 0 is the header item; data rows are numbered from 1 here, unlike in AddRow or
    // SelectedRow.
    if (ligne == 0)
        return horizontalHeaderItem(index);
    return ligne >= 1 && ligne <= rowCount() ? item(ligne - 1, index) : nullptr;
}

QTableWidgetItem* Grille::CelluleACreer(int ligne, int colonne)
{
    QTableWidgetItem* cellule = Cellule(ligne, colonne);
    const int index = ColonneValide(colonne);
    // Missing cells are made on demand so that a setter works on any cell of the grid, header
    // included.
    if (cellule || index < 0)
        return cellule;
    if (ligne == 0) {
        setHorizontalHeaderItem(index, new QTableWidgetItem);
        return horizontalHeaderItem(index);
    }
    if (ligne < 1 || ligne > rowCount())
        return nullptr;
    // The new cell takes its column's background like the others.
    setItem(ligne - 1, index, NouvelleCellule(index, QString()));
    return item(ligne - 1, index);
}

QString Grille::CellText(int ligne, int colonne) const
{
    const QTableWidgetItem* cellule = Cellule(ligne, colonne);
    return cellule ? cellule->text() : QString();
}

void Grille::SetCellText(int ligne, int colonne, const QString& texte)
{
    if (QTableWidgetItem* cellule = CelluleACreer(ligne, colonne))
        cellule->setText(texte);
}

QColor Grille::CellBackColor(int ligne, int colonne) const
{
    const QTableWidgetItem* cellule = Cellule(ligne, colonne);
    if (!cellule)
        return {};
    const QVariant fond = cellule->data(Qt::BackgroundRole);
    // Only the cell's own background, which holds its column's copied in.
    return fond.isValid() ? fond.value<QBrush>().color() : QColor();
}

void Grille::SetCellBackColor(int ligne, int colonne, const QColor& couleur)
{
    if (QTableWidgetItem* cellule = CelluleACreer(ligne, colonne)) {
        if (couleur.isValid())
            cellule->setBackground(couleur);
        else
            cellule->setData(Qt::BackgroundRole, QVariant());
    }
}

QColor Grille::CellForeColor(int ligne, int colonne) const
{
    const QTableWidgetItem* cellule = Cellule(ligne, colonne);
    const QVariant texte = cellule ? cellule->data(Qt::ForegroundRole) : QVariant();
    // A data cell reports its column's text colour through CelluleGrille::data when it has none of
    // its own; otherwise the palette's text colour.
    return texte.isValid() ? texte.value<QBrush>().color() : palette().color(QPalette::Text);
}

void Grille::SetCellForeColor(int ligne, int colonne, const QColor& couleur)
{
    if (QTableWidgetItem* cellule = CelluleACreer(ligne, colonne))
        cellule->setForeground(couleur);
}

QFont Grille::CellFont(int ligne, int colonne) const
{
    const QTableWidgetItem* cellule = Cellule(ligne, colonne);
    const QVariant police = cellule ? cellule->data(Qt::FontRole) : QVariant();
    if (police.isValid())
        return police.value<QFont>();
    // With no font of its own, a header cell reports the header's font and a data cell the grid's.
    return ligne == 0 ? horizontalHeader()->font() : font();
}

void Grille::SetCellFont(int ligne, int colonne, const QFont& police)
{
    if (QTableWidgetItem* cellule = CelluleACreer(ligne, colonne))
        cellule->setFont(police);
}

void Grille::SetCellFontName(int ligne, int colonne, const QString& nom)
{
    // The cell's current font is changed in one attribute and stored back, so the cell then holds
    // a font of its own.
    QFont police = CellFont(ligne, colonne);
    police.setFamily(nom);
    SetCellFont(ligne, colonne, police);
}

void Grille::SetCellFontSize(int ligne, int colonne, double points)
{
    QFont police = CellFont(ligne, colonne);
    police.setPointSizeF(points);
    SetCellFont(ligne, colonne, police);
}

void Grille::SetCellFontBold(int ligne, int colonne, bool gras)
{
    QFont police = CellFont(ligne, colonne);
    police.setBold(gras);
    SetCellFont(ligne, colonne, police);
}

void Grille::SetCellFontItalic(int ligne, int colonne, bool italique)
{
    QFont police = CellFont(ligne, colonne);
    police.setItalic(italique);
    SetCellFont(ligne, colonne, police);
}

void Grille::SetCellFontUnderline(int ligne, int colonne, bool souligne)
{
    QFont police = CellFont(ligne, colonne);
    police.setUnderline(souligne);
    SetCellFont(ligne, colonne, police);
}

Qt::Alignment Grille::CellAlignment(int ligne, int colonne) const
{
    const QTableWidgetItem* cellule = Cellule(ligne, colonne);
    const QVariant alignement = cellule ? cellule->data(Qt::TextAlignmentRole) : QVariant();
    const Qt::Alignment valeur =
        alignement.isValid() ? Qt::Alignment(alignement.toInt()) : kAlignementParDefaut;
    return valeur & Qt::AlignHorizontal_Mask;
}

void Grille::SetCellAlignment(int ligne, int colonne, Qt::Alignment alignement)
{
    if (QTableWidgetItem* cellule = CelluleACreer(ligne, colonne))
        cellule->setTextAlignment((alignement & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void Grille::SetCellPicture(int ligne, int colonne, const QPixmap& image)
{
    if (QTableWidgetItem* cellule = CelluleACreer(ligne, colonne))
        cellule->setData(Qt::DecorationRole, image);
}

// ---- Columns ----

int Grille::ColumnCount() const
{
    // One more than the grid's columns, matching SetColumnCount: SetColumnCount(4) makes three
    // columns, numbered 1 to 3, and ColumnCount() then gives 4.
    return columnCount() + 1;
}

void Grille::SetColumnCount(int nombre)
{
    // A count of 0 or 1 leaves no column at all.
    const int colonnes = qMax(0, nombre - 1);
    const int avant = columnCount();
    setColumnCount(colonnes);
    // Every per-column vector keeps the grid's column count; shrinking drops the settings of the
    // columns removed.
    largeurs_.resize(colonnes);
    cles_.resize(colonnes);
    fondsColonnes_.resize(colonnes);
    alignementsColonnes_.resize(colonnes);
    couleursTexteColonnes_.resize(colonnes);
    // Only columns that are new get the default alignment, a header item and the default width;
    // existing ones keep theirs.
    for (int i = avant; i < colonnes; ++i) {
        alignementsColonnes_[i] = kAlignementParDefaut;
        setHorizontalHeaderItem(i, new QTableWidgetItem);
        SetColumnWidth(i + 1, kLargeurColonneParDefaut);
    }
}

double Grille::ColumnWidth(int colonne) const
{
    const int index = ColonneValide(colonne);
    // The width stored in twips, also for a hidden column.
    return index < 0 ? 0.0 : largeurs_[index];
}

void Grille::SetColumnWidth(int colonne, double twips)
{
    const int index = ColonneValide(colonne);
    if (index < 0)
        return;
    largeurs_[index] = twips;
    // A hidden column only stores the width, which is applied when it is shown again.
    if (!isColumnHidden(index)) {
        // Silenced so that the resize handler does not store back the rounded pixels: 1000 twips
        // at 96 dpi become 67 pixels, which would read as 1005 twips.
        silence_ = true;
        setColumnWidth(index, TwipsVersPixels(twips, DpiLogique(this)));
        silence_ = false;
    }
}

bool Grille::ColumnVisible(int colonne) const
{
    const int index = ColonneValide(colonne);
    return index >= 0 && !isColumnHidden(index);
}

void Grille::SetColumnVisible(int colonne, bool visible)
{
    const int index = ColonneValide(colonne);
    if (index < 0)
        return;
    // Hiding sizes the section to nothing without touching largeurs_, so the saved width in twips
    // is what showing restores.
    const double largeur = largeurs_[index];
    silence_ = true;
    setColumnHidden(index, !visible);
    silence_ = false;
    if (visible)
        SetColumnWidth(colonne, largeur);
}

QString Grille::ColumnKey(int colonne) const
{
    const int index = ColonneValide(colonne);
    return index < 0 ? QString() : cles_[index];
}

void Grille::SetColumnKey(int colonne, const QString& cle)
{
    const int index = ColonneValide(colonne);
    if (index >= 0)
        cles_[index] = cle;
}

int Grille::ColumnOfKey(const QString& cle) const
{
    if (cle.isEmpty())
        return 0;
    // The first column carrying that key, numbered from 1; 0 when the key is empty or no column
    // carries it.
    const int index = static_cast<int>(cles_.indexOf(cle));
    return index < 0 ? 0 : index + 1;
}

void Grille::SetColumnBackColor(int colonne, const QColor& couleur)
{
    const int index = ColonneValide(colonne);
    if (index < 0)
        return;
    // An invalid colour removes the column's background from existing cells; rows added later get
    // the brush through NouvelleCellule.
    fondsColonnes_[index] = couleur.isValid() ? QBrush(couleur) : QBrush();
    for (int ligne = 0; ligne < rowCount(); ++ligne)
        if (QTableWidgetItem* cellule = item(ligne, index)) {
            if (couleur.isValid())
                cellule->setBackground(fondsColonnes_[index]);
            else
                cellule->setData(Qt::BackgroundRole, QVariant());
        }
}

void Grille::SetColumnForeColor(int colonne, const QColor& couleur)
{
    const int index = ColonneValide(colonne);
    if (index < 0)
        return;
    // Cells look this colour up when drawn, so a repaint is enough; cells with a text colour of
    // their own keep it.
    couleursTexteColonnes_[index] = couleur;
    viewport()->update();
}

void Grille::SetColumnAlignment(int colonne, Qt::Alignment alignement)
{
    const int index = ColonneValide(colonne);
    if (index < 0)
        return;
    alignementsColonnes_[index] = (alignement & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    // Existing cells are given the column's alignment, replacing any alignment set on the cell
    // itself.
    for (int ligne = 0; ligne < rowCount(); ++ligne)
        if (QTableWidgetItem* cellule = item(ligne, index))
            cellule->setTextAlignment(alignementsColonnes_[index]);
}

// ---- The whole grid ----

void Grille::SetHeaderRowHeight(double twips)
{
    // The header keeps this height whatever its font.
    horizontalHeader()->setFixedHeight(TwipsVersPixels(twips, DpiLogiqueVertical(this)));
}

void Grille::SetGridLines(int traits)
{
    traits_ = traits;
    AppliquerTraits();
}

void Grille::SetGridLineColor(const QColor& couleur)
{
    couleurTraits_ = couleur;
    AppliquerTraits();
}

void Grille::AppliquerTraits()
{
    setShowGrid(traits_ != SansTraits);
    // The line colour goes through a style sheet, as the #rrggbb name of the colour.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(couleurTraits_.name()));
}

void Grille::SetRedraw(bool actif)
{
    redessin_ = actif;
    // While off, no change is drawn; turning it on repaints the whole view once.
    setUpdatesEnabled(actif);
    if (actif)
        viewport()->update();
}

void Grille::SetSorted(bool trie)
{
    trie_ = trie;
    // Turning sorting on sorts the rows at once; turning it off leaves them where they are.
    if (trie)
        Trier();
}

void Grille::Trier()
{
    const int nombre = rowCount();
    // Fewer than two rows, or no key column, leave the rows as they are.
    if (nombre < 2 || ColumnOfKey(cleTri_) == 0)
        return;
    struct Rang {
        QByteArray cle;
        int ancien;
    };
    QVector<Rang> rangs;
    rangs.reserve(nombre);
    for (int ligne = 0; ligne < nombre; ++ligne)
        rangs.append({CleDeLigne(ligne), ligne});
    // Stable, so rows with equal keys keep their order, as PlaceTriee keeps for rows added later.
    std::stable_sort(rangs.begin(), rangs.end(), [this](const Rang& a, const Rang& b) {
        return sens_ == 1 ? a.cle < b.cle : b.cle < a.cle;
    });
    bool change = false;
    for (int i = 0; i < nombre && !change; ++i)
        change = rangs[i].ancien != i;
    // Rows already in order are not moved at all.
    if (!change)
        return;

    // The rows move with their cells, heights and selection.
    const bool majActive = updatesEnabled();
    setUpdatesEnabled(false);
    // The moves raise no RowChange and record no column width; updates return to what they were.
    silence_ = true;
    const int courante = currentRow();
    QVector<bool> selectionnees(nombre);
    QVector<QVector<QTableWidgetItem*>> cellules(nombre);
    QVector<int> hauteurs(nombre);
    for (int ligne = 0; ligne < nombre; ++ligne) {
        selectionnees[ligne] = IsRowSelected(ligne);
        hauteurs[ligne] = rowHeight(ligne);
        for (int colonne = 0; colonne < columnCount(); ++colonne)
            cellules[ligne].append(takeItem(ligne, colonne));
    }
    clearSelection();
    int nouvelleCourante = -1;
    for (int i = 0; i < nombre; ++i) {
        const int ancien = rangs[i].ancien;
        for (int colonne = 0; colonne < columnCount(); ++colonne)
            setItem(i, colonne, cellules[ancien][colonne]);
        setRowHeight(i, hauteurs[ancien]);
        if (ancien == courante)
            nouvelleCourante = i;
    }
    if (nouvelleCourante >= 0)
        setCurrentCell(nouvelleCourante, currentColumn() < 0 ? 0 : currentColumn(), QItemSelectionModel::NoUpdate);
    for (int i = 0; i < nombre; ++i)
        if (selectionnees[rangs[i].ancien])
            selectionModel()->select(model()->index(i, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    silence_ = false;
    setUpdatesEnabled(majActive);
}

void Grille::SetPointer(const QCursor& pointeur)
{
    viewport()->setCursor(pointeur);
    // The flag lets SetDefaultPointer unset only a pointer this grid set.
    pointeurPersonnel_ = true;
}

void Grille::SetDefaultPointer()
{
    if (pointeurPersonnel_)
        viewport()->unsetCursor();
    pointeurPersonnel_ = false;
}

// ---- Events ----

QPointF Grille::EnTwips(const QPoint& pixels) const
{
    // From viewport pixels to the grid's, with the horizontal scroll added to x so that x counts
    // from the start of the columns, then to twips.
    const QPoint dansGrille = viewport()->mapTo(this, pixels);
    return {(dansGrille.x() + horizontalOffset()) * TwipsParPixelX(), dansGrille.y() * TwipsParPixelY()};
}

void Grille::keyPressEvent(QKeyEvent* evenement)
{
    // When ToucheAvalee takes the key, the table's own handling is skipped.
    if (ToucheAvalee(*evenement, [this](int& code, int majuscules) { emit KeyDown(code, majuscules); }))
        return;
    int caractere = CodeCaractere(*evenement);
    if (caractere != 0) {
        emit KeyPress(caractere);
        if (caractere == 0) {
            evenement->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(evenement);
}

void Grille::mousePressEvent(QMouseEvent* evenement)
{
    // The table handles the press first, so the selection it makes is in place before MouseDown is
    // raised.
    QTableWidget::mousePressEvent(evenement);
    const QPointF p = EnTwips(evenement->position().toPoint());
    emit MouseDown(CodeBouton(evenement->button()), EtatMajuscules(evenement->modifiers()), p.x(), p.y());
}

void Grille::mouseMoveEvent(QMouseEvent* evenement)
{
    QTableWidget::mouseMoveEvent(evenement);
    const QPointF p = EnTwips(evenement->position().toPoint());
    emit MouseMove(CodeBoutons(evenement->buttons()), EtatMajuscules(evenement->modifiers()), p.x(), p.y());
}

void Grille::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    QTableWidget::mouseDoubleClickEvent(evenement);
    // Only a left-button double click raises DoubleClick.
    if (evenement->button() == Qt::LeftButton)
        emit DoubleClick();
}

void Grille::resizeEvent(QResizeEvent* evenement)
{
    QTableWidget::resizeEvent(evenement);
    // Every resize of the grid is reported as a layout change, as column resizes are.
    emit GridLayoutChange();
}
