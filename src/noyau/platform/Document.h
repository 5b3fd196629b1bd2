#pragma once
// A printed document, built page by page and kept for the preview, the
// printer and PDF files.
//
// A document is a list of pages; each page holds a display list of text
// boxes, rectangles and lines placed in twips from the page's top-left
// corner. Settings (page set-up, fonts, alignment, colours) are members that
// the next drawing operations use, and they stay as they are from one
// document to the next. StartDoc clears the pages and opens page 1, NewPage
// opens the next one; each new page raises PageStart, where owners draw
// their page headers. Tables are described between StartTable and EndTable
// and laid out at EndTable, going on to new pages when they run past the
// bottom margin. A cell never loses a character: a text that does not fit
// its cell (a word wider than the cell, or more lines than a row of fixed
// height holds) stays on one line, its font shrunk to the cell's width. A
// text box keeps its text inside it: a text that would run past it keeps
// its lines, wrapped within the box's width, in the largest size at which
// they fit the box's height. No text is shrunk below a readable size (5
// points): what does not fit even so is cut at the end of its cell or box,
// with an ellipsis to show it. The footer ("left|centre|right", "%d" the page
// number) is written on a page when the page is finished.
//
// The display list needs no screen: the windows library measures the text
// (MesureTexte), draws the pages, prints them and writes them as PDF
// (DocumentImprimable). Names in English are the original printing
// control's (StartDoc, TextBox, TableCell, Footer...); names in French are ours.
#include <QMetaType>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

// A length: "1cm", "1.5cm", ".1cm", "3.cm", "12mm", "1in", "10pt", or a
// number of twips.
double LongueurEnTwips(const QString& texte, bool* valide = nullptr);

// A text as the pages show it: a Tab, or any other control character but a
// line break, is a blank. Paint devices each have their own way with them
// otherwise (the screen drops a Tab, a PDF file widens it to a tab stop),
// so the preview would not show what the printer and PDF files print.
QString TexteImprimable(QString texte);

// The lines of `texte`: one to each line break and, when `largeurTexte` is
// given, wrapped at blanks within `largeur` as it measures them, a word
// wider than that alone on its line. The renderer draws a text in these
// lines; the display list fits and cuts texts by them.
QStringList CouperEnLignes(const QString& texte, double largeur,
                           const std::function<double(const QString&)>& largeurTexte);

struct Longueur {
    double twips = 0;
    Longueur() = default;
    Longueur(int valeur) : twips(valeur) {}
    Longueur(double valeur) : twips(valeur) {}
    Longueur(const char* texte) : twips(LongueurEnTwips(QString::fromUtf8(texte))) {}
    Longueur(const QString& texte) : twips(LongueurEnTwips(texte)) {}
    operator double() const { return twips; }
};

// Where a text sits in its box.
enum class AlignementTexte {
    GaucheHaut = 0,
    CentreHaut = 1,
    DroiteHaut = 2,
    GaucheMilieu = 3,
    CentreMilieu = 4,
    DroiteMilieu = 5,
    GaucheBas = 6,
    CentreBas = 7,
    DroiteBas = 8,
};

// A colour of the display list; an invalid one means none (no fill).
struct CouleurDocument {
    int rouge = 0, vert = 0, bleu = 0;
    bool valide = false;
    constexpr CouleurDocument() = default;
    constexpr CouleurDocument(int r, int v, int b) : rouge(r), vert(v), bleu(b), valide(true) {}
    constexpr bool isValid() const { return valide; }
    friend constexpr bool operator==(const CouleurDocument& a, const CouleurDocument& b)
    {
        return a.valide == b.valide && (!a.valide || (a.rouge == b.rouge && a.vert == b.vert && a.bleu == b.bleu));
    }
    friend constexpr bool operator!=(const CouleurDocument& a, const CouleurDocument& b) { return !(a == b); }
};
Q_DECLARE_METATYPE(CouleurDocument)
inline constexpr CouleurDocument kNoir(0, 0, 0);
inline constexpr CouleurDocument kBlanc(255, 255, 255);

struct PoliceDocument {
    QString Nom = QStringLiteral("Arial");
    double Taille = 10;   // points
    bool Gras = false;
    bool Italique = false;
    bool Souligne = false;
};

enum class StyleRemplissage { Plein = 0, Transparent = 1 };

enum class BordureTableau { Aucune, Cadre, CadreEtColonnes, Toutes };

// What TableCell sets on a range of cells of the table being built.
enum class ReglageCellule {
    Texte,
    Alignement,      // AlignementTexte
    CouleurTexte,    // CouleurDocument
    CouleurFond,     // CouleurDocument; an invalid colour takes the fill away
    PoliceNom,
    PoliceTaille,    // points
    PoliceGras,
    PoliceItalique,
    PoliceSouligne,
    HauteurLigne,    // a length for the rows of the range; 0 = fitted to the text
    Etendue,         // number of columns the cell covers, from its own
    NombreLignes,    // number of body rows of the table (the range is ignored)
};

struct ElementPage {
    enum class Genre { Texte, Rectangle, Trait };
    Genre genre = Genre::Texte;
    QRectF zone;                 // Trait: from the top-left to the bottom-right corner
    QString texte;
    PoliceDocument police;
    CouleurDocument couleur = kNoir;   // text, outline or line
    AlignementTexte alignement = AlignementTexte::GaucheHaut;
    int interligne = 100;
    QRectF decoupe;              // nothing drawn outside it, when not empty
    bool uneLigne = false;       // never wrapped at its blanks: one line to each line break
    CouleurDocument fond;        // rectangles: the fill, when valid
    double epaisseur = 0;        // outline or line width in twips; 0 = none
};

struct PageDocument {
    QSizeF taille;               // twips
    int orientation = 0;
    QVector<ElementPage> elements;
};

// How tall a text is once wrapped to a width at its blanks (tables fit
// their rows to it), and how wide it is on one line (a cell whose text
// does not fit shrinks its font by it). Fonts are measured by the windows
// library, which gives every document it builds the measure the renderer
// draws with.
class MesureTexte {
public:
    virtual ~MesureTexte() = default;
    virtual double HauteurTexte(const QString& texte, double largeur, const PoliceDocument& police,
                                int interligne) const = 0;
    virtual double LargeurTexte(const QString& texte, const PoliceDocument& police) const = 0;
};

class Document : public QObject {
    Q_OBJECT

public:
    explicit Document(const MesureTexte& mesure, QObject* parent = nullptr);
    ~Document() override;

    // ---- Settings, used by what is drawn next ----
    int Orientation = 0;         // 0 portrait, 1 landscape; taken by each new page
    int PaperSize = 9;           // 9 = A4, the only size the program prints on
    Longueur MargeGauche = 1440, MargeHaut = 1440, MargeDroite = 1440, MargeBas = 1440;
    QString Footer;              // "left|centre|right", "%d" = page number
    PoliceDocument Police;
    PoliceDocument PoliceEnTetePied;
    AlignementTexte TextAlign = AlignementTexte::GaucheHaut;
    int LineSpacing = 100;       // percent
    Longueur CurrentX = 0, CurrentY = 0;
    CouleurDocument CouleurTexte = kNoir;
    CouleurDocument CouleurTrait = kNoir;
    CouleurDocument CouleurRemplissage = kBlanc;
    StyleRemplissage Remplissage = StyleRemplissage::Transparent;
    BordureTableau TableBorder = BordureTableau::Toutes;

    // ---- Building ----
    void StartDoc();
    void NewPage();
    void EndDoc();
    bool EnCours() const { return enCours_; }
    int CurrentPage() const { return static_cast<int>(pages_.size()); }
    void TextBox(const QString& texte, Longueur gauche, Longueur haut, Longueur largeur, Longueur hauteur);
    void DrawRectangle(Longueur gauche, Longueur haut, Longueur droite, Longueur bas);

    // Tables. Rows are counted from 0, the heading row; body rows from 1;
    // columns from 1. A column format is "|"-separated widths, each prefixed
    // by its alignment ("<" left, "^" centred, ">" right). A range ending at
    // -1 runs to the last row or column.
    void StartTable();
    void AddTableFromArray(const QString& format, const QString& entete, const QVector<QStringList>& lignes);
    // Body rows separated by line breaks, cells by "|".
    void AddTableFromText(const QString& format, const QString& entete, const QString& corps);
    void TableCell(ReglageCellule reglage, int ligne1, int colonne1, int ligne2, int colonne2, const QVariant& valeur);
    void TableCell(ReglageCellule reglage, int ligne, int colonne, const QVariant& valeur);
    QVariant TableCellValue(ReglageCellule reglage, int ligne, int colonne) const;
    int TableRows() const;
    void EndTable();

    // ---- The finished document ----
    const QVector<PageDocument>& Pages() const { return pages_; }
    QSizeF TaillePage() const;   // of the current orientation, twips


signals:
    void PageStart();
    // The pages changed: cleared by StartDoc, completed by EndDoc.
    void DocumentModifie();

private:
    struct Tableau;
    void OuvrirPage();
    void TerminerPage();
    void Ajouter(const ElementPage& element);
    void DisposerTableau();

    QVector<PageDocument> pages_;
    bool enCours_ = false;
    bool pageTerminee_ = false;
    std::unique_ptr<Tableau> tableau_;
    const MesureTexte& mesure_;
};
