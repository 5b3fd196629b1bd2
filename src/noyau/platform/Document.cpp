/*
 * Builds a paged document as lists of placed elements (texts, rectangles, lines) measured in
 * twips, without drawing them. StartDoc opens the first page, and NewPage and EndDoc close pages
 * and add the footer. TextBox, DrawRectangle and tables append to the last page only while a
 * document is in progress. A table is collected in a Tableau between StartTable or AddTableFrom…
 * and EndTable, and is edited cell by cell through TableCell. It is laid out only at EndTable:
 * rows are measured and split across pages with the heading repeated, and each cell's text is made
 * to fit. Fitting relies on the MesureTexte given at construction for widths and heights; it
 * shrinks fonts in 0.05 steps and cuts text with an ellipsis below a readable size.
 */
#include "noyau/platform/Document.h"

#include "noyau/platform/Unites.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
// Room between a cell's edges and its text.
constexpr double kMargeCelluleX = 60;
constexpr double kMargeCelluleY = 30;
// Thickness of borders, rules and rectangles, in the same units as the margins.
constexpr double kEpaisseurTrait = 15;
// A4 sides are converted from millimetres through inches into twips.
constexpr double kLargeurA4 = 210.0 / 25.4 * kTwipsParPouce;
constexpr double kHauteurA4 = 297.0 / 25.4 * kTwipsParPouce;

double EnTwips(const QVariant& valeur)
{
    // Strings are read as lengths with units, such as "2cm"; any other value is taken as twips
    // already.
    if (valeur.typeId() == QMetaType::QString || valeur.typeId() == QMetaType::QByteArray)
        return LongueurEnTwips(valeur.toString());
    return valeur.toDouble();
}

AlignementTexte EnAlignement(const QVariant& valeur)
{
    if (valeur.metaType() == QMetaType::fromType<AlignementTexte>())
        return valeur.value<AlignementTexte>();
    // A plain integer is clamped to 0..8: three horizontal positions in each of three vertical
    // bands, where value / 3 gives the band.
    return static_cast<AlignementTexte>(std::clamp(valeur.toInt(), 0, 8));
}

// Font sizes go by twentieths of a point, the renderer's finest step.
constexpr double kPasTaille = 0.05;
// A width so large that HauteurTexte never wraps, so measuring " " with it gives one line's
// height.
constexpr double kSansLimite = 1e9;
// Below this size a printed text can no longer be read: a text that does
// not fit its cell or box even so is cut at the end, where the mark shows
// that something is missing.
constexpr double kTailleLisible = 5;
const QString kMarqueCoupure = QStringLiteral("\u2026");

// The longest start of `texte` that, with the mark after it, is no wider
// than `largeur`.
QString CouperAvecMarque(const QString& texte, double largeur, const PoliceDocument& police,
                         const MesureTexte& mesure)
{
    qsizetype petit = 0;
    qsizetype grand = texte.size();
    while (petit < grand) {
        // Rounding up makes petit = milieu always advance; the search ends on the longest prefix
        // that fits with the mark, or 0 if none does.
        const qsizetype milieu = (petit + grand + 1) / 2;
        // Half a unit of tolerance absorbs rounding in measured widths, as in every other fit test
        // here.
        if (mesure.LargeurTexte(texte.left(milieu) + kMarqueCoupure, police) <= largeur + 0.5)
            petit = milieu;
        else
            grand = milieu - 1;
    }
    QString debut = texte.left(petit);
    // A lone high surrogate is dropped so the cut never splits a character outside the basic
    // plane.
    if (!debut.isEmpty() && debut.back().isHighSurrogate())
        debut.chop(1);
    // Trailing blanks go so the mark follows the last word directly; even an empty start still
    // gets the mark.
    while (debut.endsWith(QLatin1Char(' ')))
        debut.chop(1);
    return debut + kMarqueCoupure;
}

// A box's text that does not fit at its size, wrapped as the renderer
// wraps it: the lines the box holds, each cut with the mark where it runs
// past the box's width, the last one marked too when lines are left out.
// They are then drawn as they stand, inside the box.
void CouperDansBoite(ElementPage& texte, const MesureTexte& mesure)
{
    const double largeur = texte.zone.width();
    const double ligne = mesure.HauteurTexte(QStringLiteral(" "), kSansLimite, texte.police, texte.interligne);
    const qsizetype place =
        ligne > 0 ? std::max<qsizetype>(1, static_cast<qsizetype>(std::floor((texte.zone.height() + 0.5) / ligne))) : 1;
    QStringList lignes = CouperEnLignes(texte.texte, largeur, [&](const QString& ligne) {
        return mesure.LargeurTexte(ligne, texte.police);
    });
    const bool enTrop = lignes.size() > place;
    if (enTrop)
        lignes.erase(lignes.begin() + place, lignes.end());
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if ((enTrop && i == lignes.size() - 1) || mesure.LargeurTexte(lignes[i], texte.police) > largeur + 0.5)
            lignes[i] = CouperAvecMarque(lignes[i], largeur, texte.police, mesure);
    texte.texte = lignes.join(QLatin1Char('\n'));
    // The lines are already broken by hand here; uneLigne and a clip equal to the box are set as
    // for the cell texts that are cut.
    texte.uneLigne = true;
    texte.decoupe = texte.zone;
}

// A cell's text as the renderer wraps it: at blanks, within the cell's
// width, in as many lines as the cell's height holds. A text that does not
// fit so (an amount that would break before its currency, a word wider than
// the cell, a line taller than a low row) would lose what the cell's clip
// cuts: it goes on one line instead, in the largest size whose line the
// cell holds across (within its margins) and down (margins given up), but
// never below a readable size, where a line still too wide is cut with the
// mark; it is moved inside the cell when its alignment puts it past an
// edge. A text that fits is left as it is.
void FaireTenirDansCellule(ElementPage& texte, const MesureTexte& mesure)
{
    static const QRegularExpression sauts(QStringLiteral("\\r\\n|\\n|\\r"));
    const double largeur = texte.zone.width();
    const auto hauteurLigne = [&](const PoliceDocument& police) {
        return mesure.HauteurTexte(QStringLiteral(" "), kSansLimite, police, texte.interligne);
    };
    // Most cells hold one line narrower than the cell: one measure tells.
    const bool sansSaut = !texte.texte.contains(QLatin1Char('\n')) && !texte.texte.contains(QLatin1Char('\r'));
    // Quick path: with no break, a text that fits across and one line that fits down is left
    // untouched.
    if (sansSaut && mesure.LargeurTexte(texte.texte, texte.police) <= largeur + 0.5
        && hauteurLigne(texte.police) <= texte.zone.height() + 0.5)
        return;
    // Full check: the wrapped height must fit and no single word may be wider than the cell, since
    // the clip would cut such a word.
    bool tient = mesure.HauteurTexte(texte.texte, largeur, texte.police, texte.interligne)
                 <= texte.zone.height() + 0.5;
    for (const QString& paragraphe : texte.texte.split(sauts))
        for (const QString& mot : paragraphe.split(QLatin1Char(' ')))
            tient = tient && mesure.LargeurTexte(mot, texte.police) <= largeur + 0.5;
    if (tient)
        return;
    texte.uneLigne = true;
    // Breaks become blanks so the text is measured and drawn as a single line.
    texte.texte.replace(sauts, QStringLiteral(" "));
    // When DisposerTableau sets decoupe, it is the whole cell including margins, so the height
    // test can give those margins up; otherwise zone is used.
    const QRectF cellule = texte.decoupe.isEmpty() ? texte.zone : texte.decoupe;
    const auto tientSurUneLigne = [&](const PoliceDocument& police) {
        return mesure.LargeurTexte(texte.texte, police) <= largeur + 0.5
               && hauteurLigne(police) <= cellule.height() + 0.5;
    };
    // A size given below the readable one is the caller's: never shrunk
    // further, nor grown.
    const double plancher = std::min(texte.police.Taille, kTailleLisible);
    PoliceDocument police = texte.police;
    if (!tientSurUneLigne(police) && largeur > 0 && cellule.height() > 0) {
        // The first guess scales the size by the tighter of the width and height ratios, rounded
        // down to a 0.05 step. Example: size 10 with a text 2400 wide in a cell 1800 wide gives
        // 0.75, so size 7.5.
        const double rapport = std::min(largeur / std::max(1.0, mesure.LargeurTexte(texte.texte, police)),
                                        cellule.height() / std::max(1.0, hauteurLigne(police)));
        police.Taille = std::max(plancher, std::floor(police.Taille * rapport / kPasTaille) * kPasTaille);
        // Measured widths do not scale exactly with size, so the size steps down by 0.05 until the
        // line fits or the floor is reached.
        while (police.Taille > plancher && !tientSurUneLigne(police))
            police.Taille = std::max(plancher, police.Taille - kPasTaille);
    }
    texte.police = police;
    // A text still too wide at the floor is cut with the mark.
    if (largeur > 0 && mesure.LargeurTexte(texte.texte, police) > largeur + 0.5)
        texte.texte = CouperAvecMarque(texte.texte, largeur, police, mesure);
    const double hauteur = hauteurLigne(police);
    // If the line fits the inner zone, the text is done; otherwise the zone becomes a band one
    // line high, placed by the vertical alignment.
    if (hauteur <= texte.zone.height())
        return;
    const int vertical = static_cast<int>(texte.alignement) / 3;   // 0 top, 1 middle, 2 bottom
    double haut = texte.zone.top();
    if (vertical == 1)
        haut = texte.zone.center().y() - hauteur / 2;
    else if (vertical == 2)
        haut = texte.zone.bottom() - hauteur;
    haut = std::clamp(haut, cellule.top(), std::max(cellule.top(), cellule.bottom() - hauteur));
    texte.zone = QRectF(texte.zone.left(), haut, largeur, hauteur);
}

// A free text box has no clip and no row to grow: a text that runs past its
// box would print over its neighbours. It keeps its lines, wrapped at blanks
// within the box's width, and takes the largest size at which every word
// fits across and every line fits down, but never below a readable size,
// where what still does not fit is cut (CouperDansBoite). A text that fits
// is left as it is.
void FaireTenirDansBoite(ElementPage& texte, const MesureTexte& mesure)
{
    static const QRegularExpression blancs(QStringLiteral("[ \\r\\n]"));
    const QRectF& boite = texte.zone;
    // Empty text, or a box with no width or height, is left as it is.
    if (texte.texte.isEmpty() || boite.width() <= 0 || boite.height() <= 0)
        return;
    // Words are split at blanks and line breaks; each must fit the box's width at the size being
    // tried.
    const QStringList mots = texte.texte.split(blancs, Qt::SkipEmptyParts);
    const auto tient = [&](const PoliceDocument& police) {
        for (const QString& mot : mots)
            if (mesure.LargeurTexte(mot, police) > boite.width() + 0.5)
                return false;
        return mesure.HauteurTexte(texte.texte, boite.width(), police, texte.interligne) <= boite.height() + 0.5;
    };
    if (tient(texte.police))
        return;
    // A size given at or below the readable one is the caller's: never
    // shrunk further, nor grown.
    const int plancher = static_cast<int>(std::lround(kTailleLisible / kPasTaille));
    // Takes the largest step strictly below the current size, since the current size was just seen
    // not to fit. Example: size 12 gives step 239.
    int grand = static_cast<int>(std::ceil(texte.police.Taille / kPasTaille)) - 1;
    // A size already at or below the readable one is not shrunk; the text is cut at once.
    if (grand < plancher) {
        CouperDansBoite(texte, mesure);
        return;
    }
    // Smaller sizes wrap into fewer, lower lines: the largest that fits is
    // searched for by halves, in the renderer's steps, then checked, since
    // rounded glyph widths may break a line one step apart.
    PoliceDocument police = texte.police;
    const auto taille = [&](int pas) {
        police.Taille = pas * kPasTaille;
        return police;
    };
    // Binary search over steps 1..grand for the largest step that fits, on the premise that
    // smaller sizes fit more easily.
    int petit = 1;
    while (petit < grand) {
        const int milieu = (petit + grand + 1) / 2;
        if (tient(taille(milieu)))
            petit = milieu;
        else
            grand = milieu - 1;
    }
    // Confirms the result, stepping down until a step fits or the floor is reached, since rounded
    // widths can make the search land on a step that does not fit.
    while (petit > plancher && !tient(taille(petit)))
        --petit;
    // Never below the floor, even when the search ended lower.
    texte.police = taille(std::max(petit, plancher));
    // At the floor the text may still not fit, so it is cut.
    if (!tient(texte.police))
        CouperDansBoite(texte, mesure);
}
}

// Wraps each paragraph greedily at single blanks: a word joins the current line if the joined text
// fits, and otherwise starts a new line. A word wider than largeur gets its own line uncut, and an
// empty paragraph yields one empty line. Without a measuring function, paragraphs are returned
// unwrapped.
QStringList CouperEnLignes(const QString& texte, double largeur,
                           const std::function<double(const QString&)>& largeurTexte)
{
    static const QRegularExpression sauts(QStringLiteral("\\r\\n|\\n|\\r"));
    QStringList lignes;
    const bool avecSauts = texte.contains(QLatin1Char('\n')) || texte.contains(QLatin1Char('\r'));
    // Splitting only when a break is present spares a regular-expression pass for most texts.
    for (const QString& paragraphe : avecSauts ? texte.split(sauts) : QStringList{texte}) {
        if (!largeurTexte) {
            lignes.append(paragraphe);
            continue;
        }
        QString courante;
        bool vide = true;
        for (const QString& mot : paragraphe.split(QLatin1Char(' '))) {
            const QString essai = vide ? mot : courante + QLatin1Char(' ') + mot;
            // The first word of a line is always taken, so every line holds at least one word.
            if (vide || largeurTexte(essai) <= largeur + 0.5) {
                courante = essai;
                vide = false;
            } else {
                lignes.append(courante);
                courante = mot;
            }
        }
        lignes.append(courante);
    }
    return lignes;
}

// Control characters other than CR and LF, and DEL, become blanks one for one, so the text keeps
// its length and its line breaks.
QString TexteImprimable(QString texte)
{
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte.at(i).unicode();
        if ((c < 0x20 && c != u'\r' && c != u'\n') || c == 0x7F)
            texte[i] = QLatin1Char(' ');
    }
    return texte;
}

// Accepts a number with a point or comma decimal and an optional unit (cm, mm, in, pt or tw) in
// any case, with blanks around; no unit means twips. Example: "12pt" gives 240. Text that does not
// match gives 0, and sets *valide false when valide is given.
double LongueurEnTwips(const QString& texte, bool* valide)
{
    static const QRegularExpression forme(
        QStringLiteral("^\\s*([+-]?(?:[0-9]+[.,]?[0-9]*|[.,][0-9]+))\\s*(cm|mm|in|pt|tw)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forme.match(texte);
    if (valide)
        *valide = m.hasMatch();
    if (!m.hasMatch())
        return 0;
    QString nombre = m.captured(1);
    nombre.replace(QLatin1Char(','), QLatin1Char('.'));
    // A trailing decimal point, as in "3.", is dropped before conversion.
    if (nombre.endsWith(QLatin1Char('.')))
        nombre.chop(1);
    const double v = nombre.toDouble();
    const QString unite = m.captured(2).toLower();
    if (unite == QLatin1String("cm"))
        return v * kTwipsParCentimetre;
    if (unite == QLatin1String("mm"))
        return v * kTwipsParCentimetre / 10.0;
    if (unite == QLatin1String("in"))
        return v * kTwipsParPouce;
    if (unite == QLatin1String("pt"))
        return v * 20.0;
    return v;
}

// One cell's content and look; etendue is how many columns the cell spans, counting its own, and
// is at least 1.
struct CelluleTableau {
    QString texte;
    AlignementTexte alignement = AlignementTexte::GaucheMilieu;
    CouleurDocument couleurTexte = kNoir;
    // Drawn as a background only when isValid is true.
    CouleurDocument fond;
    PoliceDocument police;
    int etendue = 1;
};

// The pending table: column widths in twips with a default alignment for each column, and rows
// where row 0 is the heading, present even when no heading is shown.
struct Document::Tableau {
    QVector<double> largeurs;
    QVector<AlignementTexte> alignements;
    bool avecEntete = false;
    QVector<QVector<CelluleTableau>> lignes;   // row 0: the heading
    QVector<double> hauteurs;                 // by row; 0 = fitted to the text
    // Copied into each new cell; it carries the font and text colour current at AddTableFromArray.
    CelluleTableau modele;

    QVector<CelluleTableau> NouvelleLigne() const
    {
        QVector<CelluleTableau> ligne;
        for (int c = 0; c < largeurs.size(); ++c) {
            CelluleTableau cellule = modele;
            cellule.alignement = alignements[c];
            ligne.append(cellule);
        }
        return ligne;
    }
    void FixerNombreLignes(int corps)
    {
        corps = qMax(0, corps);
        // Row 0, the heading, is always kept; corps counts body rows only.
        while (lignes.size() > corps + 1)
            lignes.removeLast();
        while (lignes.size() < corps + 1)
            lignes.append(NouvelleLigne());
        // hauteurs follows the row count, and resize gives new rows 0, which means a height fitted
        // to the text.
        hauteurs.resize(lignes.size());
    }
};

Document::Document(const MesureTexte& mesure, QObject* parent) : QObject(parent), mesure_(mesure) {}

Document::~Document() = default;

QSizeF Document::TaillePage() const
{
    // Orientation 1 swaps the A4 width and height.
    return Orientation == 1 ? QSizeF(kHauteurA4, kLargeurA4) : QSizeF(kLargeurA4, kHauteurA4);
}

// ---- Pages ----

void Document::StartDoc()
{
    // Discards earlier pages and any table not yet ended.
    pages_.clear();
    tableau_.reset();
    enCours_ = true;
    emit DocumentModifie();
    OuvrirPage();
}

void Document::NewPage()
{
    // Ignored outside StartDoc..EndDoc.
    if (!enCours_)
        return;
    TerminerPage();
    OuvrirPage();
}

void Document::EndDoc()
{
    if (!enCours_)
        return;
    // An open table is laid out before the last page is closed, so its rows still reach the
    // document.
    if (tableau_)
        EndTable();
    TerminerPage();
    enCours_ = false;
    emit DocumentModifie();
}

void Document::OuvrirPage()
{
    PageDocument page;
    // Each page records the orientation and size in force when it opens, so later changes affect
    // only later pages.
    page.orientation = Orientation;
    page.taille = TaillePage();
    pages_.append(page);
    pageTerminee_ = false;
    CurrentX = MargeGauche;
    CurrentY = MargeHaut;
    emit PageStart();
}

void Document::TerminerPage()
{
    // Guarded so that a page gets its footer at most once.
    if (pages_.isEmpty() || pageTerminee_)
        return;
    pageTerminee_ = true;
    if (Footer.isEmpty())
        return;
    PageDocument& page = pages_.last();
    const QString numero = QString::number(pages_.size());
    // Footer reads "left|centre|right", each part optional, with "%d" replaced by the page number.
    // Example: "|Page %d|" centres "Page 3" on the third page.
    const QStringList parties = Footer.split(QLatin1Char('|'));
    // The footer band fills the bottom margin, between the side margins.
    const QRectF zone(MargeGauche, page.taille.height() - MargeBas,
                      page.taille.width() - MargeGauche - MargeDroite, MargeBas);
    const AlignementTexte alignements[] = {AlignementTexte::GaucheMilieu, AlignementTexte::CentreMilieu,
                                           AlignementTexte::DroiteMilieu};
    for (int i = 0; i < 3; ++i) {
        QString texte = parties.value(i);
        if (texte.isEmpty())
            continue;
        texte.replace(QStringLiteral("%d"), numero);
        ElementPage element;
        element.texte = TexteImprimable(texte);
        element.zone = zone;
        element.police = PoliceEnTetePied;
        element.alignement = alignements[i];
        page.elements.append(element);
    }
}

void Document::Ajouter(const ElementPage& element)
{
    // Elements added outside a document are dropped without notice.
    if (enCours_ && !pages_.isEmpty())
        pages_.last().elements.append(element);
}

void Document::TextBox(const QString& texte, Longueur gauche, Longueur haut, Longueur largeur, Longueur hauteur)
{
    ElementPage element;
    element.texte = TexteImprimable(texte);
    element.zone = QRectF(gauche, haut, largeur, hauteur);
    element.police = Police;
    element.couleur = CouleurTexte;
    element.alignement = TextAlign;
    element.interligne = LineSpacing;
    FaireTenirDansBoite(element, mesure_);
    Ajouter(element);
}

void Document::DrawRectangle(Longueur gauche, Longueur haut, Longueur droite, Longueur bas)
{
    ElementPage element;
    element.genre = ElementPage::Genre::Rectangle;
    // Normalised so that corners given in any order make a positive rectangle.
    element.zone = QRectF(QPointF(gauche, haut), QPointF(droite, bas)).normalized();
    element.couleur = CouleurTrait;
    element.epaisseur = kEpaisseurTrait;
    // Filled only in the Plein style; otherwise fond stays unset and only the outline is drawn.
    if (Remplissage == StyleRemplissage::Plein)
        element.fond = CouleurRemplissage;
    Ajouter(element);
}

// ---- Tables ----

void Document::StartTable()
{
    // Replaces any table not yet ended, without laying it out.
    tableau_ = std::make_unique<Tableau>();
}

void Document::AddTableFromArray(const QString& format, const QString& entete, const QVector<QStringList>& lignes)
{
    if (!tableau_)
        StartTable();
    Tableau& t = *tableau_;
    t.largeurs.clear();
    t.alignements.clear();
    // Each column spec is an optional alignment prefix ('<' left, '^' centre, '>' right) followed
    // by a length. Example: ">2cm" is a right-aligned column 2 cm wide; an unreadable length gives
    // width 0.
    for (QString colonne : format.split(QLatin1Char('|'))) {
        colonne = colonne.trimmed();
        AlignementTexte alignement = AlignementTexte::GaucheMilieu;
        if (colonne.startsWith(QLatin1Char('^')))
            alignement = AlignementTexte::CentreMilieu;
        else if (colonne.startsWith(QLatin1Char('>')))
            alignement = AlignementTexte::DroiteMilieu;
        if (colonne.startsWith(QLatin1Char('^')) || colonne.startsWith(QLatin1Char('>')) || colonne.startsWith(QLatin1Char('<')))
            colonne.remove(0, 1);
        t.largeurs.append(LongueurEnTwips(colonne));
        t.alignements.append(alignement);
    }
    t.modele = CelluleTableau();
    t.modele.police = Police;
    t.modele.couleurTexte = CouleurTexte;
    // Without heading text, row 0 is kept but never placed.
    t.avecEntete = !entete.isEmpty();
    t.lignes.clear();
    t.FixerNombreLignes(static_cast<int>(lignes.size()));
    const QStringList titres = entete.split(QLatin1Char('|'));
    // Missing values give empty cells, and values past the last column are ignored.
    for (int c = 0; c < t.largeurs.size(); ++c) {
        t.lignes[0][c].texte = TexteImprimable(titres.value(c));
        for (int l = 0; l < lignes.size(); ++l)
            t.lignes[l + 1][c].texte = TexteImprimable(lignes[l].value(c));
    }
}

void Document::AddTableFromText(const QString& format, const QString& entete, const QString& corps)
{
    QVector<QStringList> lignes;
    if (!corps.isEmpty())
        for (const QString& ligne : corps.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
            lignes.append(ligne.split(QLatin1Char('|')));
    AddTableFromArray(format, entete, lignes);
}

int Document::TableRows() const
{
    return tableau_ ? static_cast<int>(tableau_->lignes.size()) - 1 : 0;
}

void Document::TableCell(ReglageCellule reglage, int ligne, int colonne, const QVariant& valeur)
{
    TableCell(reglage, ligne, colonne, ligne, colonne, valeur);
}

void Document::TableCell(ReglageCellule reglage, int ligne1, int colonne1, int ligne2, int colonne2,
                         const QVariant& valeur)
{
    if (!tableau_)
        return;
    Tableau& t = *tableau_;
    // The row count is set at once, and the position arguments are ignored.
    if (reglage == ReglageCellule::NombreLignes) {
        t.FixerNombreLignes(valeur.toInt());
        return;
    }
    const int derniereLigne = static_cast<int>(t.lignes.size()) - 1;
    // Columns are 1-based here, while rows are 0-based with row 0 as the heading.
    const int derniereColonne = static_cast<int>(t.largeurs.size());
    // A negative end means up to the last row or column. Example: (1, 1, -1, -1) covers every body
    // cell.
    if (ligne2 < 0)
        ligne2 = derniereLigne;
    if (colonne2 < 0)
        colonne2 = derniereColonne;
    // Ranges are clipped to the table, and a range whose start is past its end changes nothing.
    ligne1 = qMax(0, ligne1);
    colonne1 = qMax(1, colonne1);
    ligne2 = qMin(ligne2, derniereLigne);
    colonne2 = qMin(colonne2, derniereColonne);
    for (int l = ligne1; l <= ligne2; ++l) {
        if (reglage == ReglageCellule::HauteurLigne) {
            // A height applies to the whole row, so the columns do not matter.
            t.hauteurs[l] = EnTwips(valeur);
            continue;
        }
        for (int c = colonne1; c <= colonne2; ++c) {
            CelluleTableau& cellule = t.lignes[l][c - 1];
            switch (reglage) {
            case ReglageCellule::Texte: cellule.texte = TexteImprimable(valeur.toString()); break;
            case ReglageCellule::Alignement: cellule.alignement = EnAlignement(valeur); break;
            case ReglageCellule::CouleurTexte: cellule.couleurTexte = valeur.value<CouleurDocument>(); break;
            case ReglageCellule::CouleurFond: cellule.fond = valeur.value<CouleurDocument>(); break;
            case ReglageCellule::PoliceNom: cellule.police.Nom = valeur.toString(); break;
            case ReglageCellule::PoliceTaille: cellule.police.Taille = valeur.toDouble(); break;
            case ReglageCellule::PoliceGras: cellule.police.Gras = valeur.toBool(); break;
            case ReglageCellule::PoliceItalique: cellule.police.Italique = valeur.toBool(); break;
            case ReglageCellule::PoliceSouligne: cellule.police.Souligne = valeur.toBool(); break;
            // A span is at least 1; the cells it covers are skipped when placing but keep their
            // content.
            case ReglageCellule::Etendue: cellule.etendue = qMax(1, valeur.toInt()); break;
            default: break;
            }
        }
    }
}

QVariant Document::TableCellValue(ReglageCellule reglage, int ligne, int colonne) const
{
    if (!tableau_)
        return {};
    const Tableau& t = *tableau_;
    if (reglage == ReglageCellule::NombreLignes)
        return TableRows();
    if (ligne < 0 || ligne >= t.lignes.size())
        return {};
    if (reglage == ReglageCellule::HauteurLigne)
        return t.hauteurs[ligne];
    if (colonne < 1 || colonne > t.largeurs.size())
        return {};
    const CelluleTableau& cellule = t.lignes[ligne][colonne - 1];
    switch (reglage) {
    case ReglageCellule::Texte: return cellule.texte;
    case ReglageCellule::Alignement: return QVariant::fromValue(cellule.alignement);
    case ReglageCellule::CouleurTexte: return QVariant::fromValue(cellule.couleurTexte);
    case ReglageCellule::CouleurFond: return QVariant::fromValue(cellule.fond);
    case ReglageCellule::PoliceNom: return cellule.police.Nom;
    case ReglageCellule::PoliceTaille: return cellule.police.Taille;
    case ReglageCellule::PoliceGras: return cellule.police.Gras;
    case ReglageCellule::PoliceItalique: return cellule.police.Italique;
    case ReglageCellule::PoliceSouligne: return cellule.police.Souligne;
    case ReglageCellule::Etendue: return cellule.etendue;
    default: return {};
    }
}

void Document::EndTable()
{
    if (!tableau_)
        return;
    // Layout happens only here; afterwards the table is gone and TableCell does nothing.
    DisposerTableau();
    tableau_.reset();
}

void Document::DisposerTableau()
{
    const Tableau& t = *tableau_;
    // With no columns or outside a document, nothing is placed, and EndTable still drops the
    // table.
    if (t.largeurs.isEmpty() || !enCours_)
        return;
    const int colonnes = static_cast<int>(t.largeurs.size());
    // bords[c] is the left edge of column c and bords[colonnes] the table's right edge. Example:
    // widths 1000 and 2000 from a margin of 500 give 500, 1500, 3500.
    QVector<double> bords{MargeGauche};
    for (double largeur : t.largeurs)
        bords.append(bords.last() + largeur);

    // A row's height is the one given, or else the tallest wrapped text among its cells at their
    // spanned widths plus the vertical margins; an empty cell counts as one blank line.
    auto hauteur = [&](int ligne) {
        if (t.hauteurs[ligne] > 0)
            return t.hauteurs[ligne];
        double h = 0;
        for (int c = 0; c < colonnes; c += qMax(1, t.lignes[ligne][c].etendue)) {
            const CelluleTableau& cellule = t.lignes[ligne][c];
            const int fin = qMin(colonnes, c + qMax(1, cellule.etendue));
            const double largeur = bords[fin] - bords[c] - 2 * kMargeCelluleX;
            h = qMax(h, mesure_.HauteurTexte(cellule.texte.isEmpty() ? QStringLiteral(" ") : cellule.texte,
                                             largeur, cellule.police, 100));
        }
        return h + 2 * kMargeCelluleY;
    };

    double haut = 0;   // top of the table's part on the current page
    double y = 0;
    auto trait = [&](QPointF a, QPointF b) {
        ElementPage element;
        element.genre = ElementPage::Genre::Trait;
        element.zone = QRectF(a, b);
        element.epaisseur = kEpaisseurTrait;
        Ajouter(element);
    };
    // Draws the outline and column rules for the table's part on this page, from haut to y, and
    // nothing when no row was placed there.
    auto fermerPartie = [&] {
        if (y <= haut)
            return;
        if (TableBorder == BordureTableau::Cadre || TableBorder == BordureTableau::CadreEtColonnes) {
            ElementPage cadre;
            cadre.genre = ElementPage::Genre::Rectangle;
            cadre.zone = QRectF(QPointF(bords.first(), haut), QPointF(bords.last(), y));
            cadre.epaisseur = kEpaisseurTrait;
            Ajouter(cadre);
        }
        if (TableBorder == BordureTableau::CadreEtColonnes)
            for (int c = 1; c < colonnes; ++c)
                trait(QPointF(bords[c], haut), QPointF(bords[c], y));
    };
    // Places one row at y with its background, fitted text and per-cell border, stepping over
    // spanned columns, then moves y down by the row's height.
    auto placerLigne = [&](int ligne, double h) {
        for (int c = 0; c < colonnes;) {
            const CelluleTableau& cellule = t.lignes[ligne][c];
            const int fin = qMin(colonnes, c + qMax(1, cellule.etendue));
            const QRectF rect(QPointF(bords[c], y), QPointF(bords[fin], y + h));
            if (cellule.fond.isValid()) {
                ElementPage fond;
                fond.genre = ElementPage::Genre::Rectangle;
                fond.zone = rect;
                fond.fond = cellule.fond;
                Ajouter(fond);
            }
            if (!cellule.texte.isEmpty()) {
                ElementPage texte;
                texte.texte = cellule.texte;
                texte.zone = rect.adjusted(kMargeCelluleX, kMargeCelluleY, -kMargeCelluleX, -kMargeCelluleY);
                // The whole cell is the clip, so FaireTenirDansCellule may give up the margins
                // when one line is too tall.
                texte.decoupe = rect;
                texte.police = cellule.police;
                texte.couleur = cellule.couleurTexte;
                texte.alignement = cellule.alignement;
                FaireTenirDansCellule(texte, mesure_);
                Ajouter(texte);
            }
            if (TableBorder == BordureTableau::Toutes) {
                ElementPage cadre;
                cadre.genre = ElementPage::Genre::Rectangle;
                cadre.zone = rect;
                cadre.epaisseur = kEpaisseurTrait;
                Ajouter(cadre);
            }
            c = fin;
        }
        y += h;
    };
    // The lowest y a row may reach on the current page.
    auto limite = [&] { return pages_.last().taille.height() - MargeBas; };
    // Closes the current part, starts a new page and repeats the heading at its top.
    auto nouvellePage = [&] {
        fermerPartie();
        NewPage();
        y = haut = MargeHaut;
        if (t.avecEntete)
            placerLigne(0, hauteur(0));
    };

    // Starts at CurrentY, but never above the top margin.
    y = haut = qMax<double>(CurrentY, MargeHaut);
    const int corps = static_cast<int>(t.lignes.size()) - 1;
    const double entete = t.avecEntete ? hauteur(0) : 0;
    // A table that has no room for its heading and first row starts on the next page.
    if (y > MargeHaut && y + entete + (corps > 0 ? hauteur(1) : 0) > limite()) {
        NewPage();
        y = haut = MargeHaut;
    }
    if (t.avecEntete)
        placerLigne(0, entete);
    // A row is always placed on a fresh page even if too tall, so a row taller than a page does
    // not open pages endlessly.
    bool pageNeuve = true;
    for (int ligne = 1; ligne <= corps; ++ligne) {
        const double h = hauteur(ligne);
        if (y + h > limite() && !pageNeuve)
            nouvellePage();
        placerLigne(ligne, h);
        pageNeuve = false;
    }
    fermerPartie();
    // Text added after the table continues below its last row.
    CurrentY = y;
}
