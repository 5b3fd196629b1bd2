#include "fenetres/common/RoutinesGrille.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/platform/Grille.h"
#include "noyau/platform/Texte1252.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>
#include <cmath>

namespace {
const QColor kCouleurLien(1, 71, 107);
}

QColor CouleurFormat(QChar lettre)
{
    switch (lettre.unicode()) {
    case 'P': return QColor(247, 242, 181);
    case 'M': return QColor(250, 249, 212);
    case 'L': return QColor(221, 239, 245);
    default: return QColor(255, 255, 255);
    }
}

void InitialiserGrille(Grille& grille, int nbColonnes, const QString& titres, const QString& alignements,
                       const QString& largeurs, const QString& formats)
{
    QFont police = grille.font();
    police.setBold(false);
    grille.setFont(police);
    grille.SetHeaderRowHeight(LaSession().HauteurLigneGrille);
    QPalette palette = grille.palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    // On white cells the desktop's text colour may be white too: the text is
    // black, on the screen as in the printed list, which takes it from here.
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    grille.setPalette(palette);
    grille.SetGridLineColor(QColor(192, 192, 192));
    if (nbColonnes < 1)
        return;
    grille.SetColumnCount(nbColonnes);

    for (int i = 1; i <= alignements.size(); ++i) {
        switch (alignements[i - 1].unicode()) {
        case 'L':
            grille.SetColumnAlignment(i, Qt::AlignLeft);
            grille.SetColumnVisible(i, true);
            break;
        case 'R':
            grille.SetColumnAlignment(i, Qt::AlignRight);
            grille.SetColumnVisible(i, true);
            break;
        case 'C':
            grille.SetColumnAlignment(i, Qt::AlignHCenter);
            grille.SetColumnVisible(i, true);
            break;
        case 'I':
            grille.SetColumnVisible(i, false);
            break;
        default:
            break;
        }
    }

    for (int j = 1; j <= grille.ColumnCount() - 1; ++j) {
        grille.SetColumnKey(j, QStringLiteral("T%1").arg(j));
        grille.SetCellText(0, j, ExtraireChamp(titres, j, QStringLiteral("|")));
        const QString largeur = ExtraireChamp(largeurs, j, QStringLiteral("|")).trimmed();
        bool valide = false;
        const double twips = largeur.toDouble(&valide);
        if (valide)
            grille.SetColumnWidth(j, std::round(twips));
        const QColor fond = CouleurFormat(j <= formats.size() ? formats[j - 1] : QChar());
        // White is the grid's own background: such cells have none of their own.
        grille.SetColumnBackColor(j, fond == QColor(255, 255, 255) ? QColor() : fond);
    }
}

void FormaterDerniereLigne(LigneAAjouter& ligne, const QColor& couleur)
{
    for (int colonne = 1; colonne <= ligne.NombreColonnes(); ++colonne) {
        ligne.Fond(colonne, couleur);
        ligne.Gras(colonne);
        ligne.Alignement(colonne, Qt::AlignLeft);
    }
    ligne.Hauteur(LaSession().HauteurLigneGrille);
}

void MettreEnValeurCellule(Grille& grille, int colonne)
{
    MettreEnValeurCellule(grille, grille.LastAddedRow() + 1, colonne);
}

void MettreEnValeurCellule(Grille& grille, int ligne, int colonne)
{
    if (ligne < 1)
        return;
    grille.SetCellFontUnderline(ligne, colonne, true);
    grille.SetCellForeColor(ligne, colonne, kCouleurLien);
}

void MettreEnValeurCellule(LigneAAjouter& ligne, int colonne)
{
    ligne.Souligne(colonne);
    ligne.CouleurTexte(colonne, kCouleurLien);
}

int ColonneSousPosition(const Grille& grille, double x)
{
    float gauche = 0;
    const float position = static_cast<float>(x);
    for (int i = 1; i <= grille.ColumnCount() - 1; ++i) {
        // A hidden column takes no room on the screen.
        const float largeur = grille.ColumnVisible(i) ? static_cast<float>(grille.ColumnWidth(i)) : 0.0f;
        if (gauche <= position && position < gauche + largeur)
            return i;
        gauche += largeur;
    }
    return 0;
}

void CurseurSurLien(Grille& grille, double x, double y)
{
    const int px = static_cast<int>(std::lround(x / grille.TwipsParPixelX()));
    const int py = static_cast<int>(std::lround(y / grille.TwipsParPixelY()));
    const int ligne = grille.RowAtPoint(px, py);
    if (ligne > -1) {
        const int colonne = ColonneSousPosition(grille, x);
        if (colonne > 0 && grille.CellFont(ligne + 1, colonne).underline()) {
            grille.SetPointer(FrmImages::Instance().PointeurMain());
            return;
        }
    }
    grille.SetDefaultPointer();
}

void RechercherInitialeGrille(Grille& grille, int caractere, int colonne)
{
    if (caractere <= 0 || caractere > 255)
        return;
    const QString tape = DepuisWindows1252(QByteArray(1, static_cast<char>(caractere))).toUpper();
    const int selection = grille.SelectedRow();
    const int nombre = grille.RowCount();
    auto correspond = [&](int ligne) {
        const QString texte = grille.CellText(ligne + 1, colonne);
        return !texte.isEmpty() && texte.left(1).toUpper() == tape;
    };
    for (int i = selection + 1; i < nombre; ++i)
        if (correspond(i)) {
            grille.SetSelectedRow(i);
            return;
        }
    for (int i = 0; i < selection; ++i)
        if (correspond(i)) {
            grille.SetSelectedRow(i);
            return;
        }
}

double LargeurUtileGrille(const Grille& grille)
{
    int pixels = grille.width() - 2 * grille.frameWidth();
    if (grille.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        pixels -= grille.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grille.verticalScrollBar());
    if (!grille.verticalHeader()->isHidden())
        pixels -= grille.verticalHeader()->width();
    return qMax(0, pixels) * grille.TwipsParPixelX();
}


double LargeurTitreColonne(const Grille& grille, int colonne)
{
    const QHeaderView* entete = grille.horizontalHeader();
    const QTableWidgetItem* titre = grille.horizontalHeaderItem(colonne - 1);
    if (entete->isHidden() || !titre || titre->text().isEmpty())
        return 0;
    const int marge = grille.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete);
    // One more pixel each side for the section's separator line.
    const int pixels = entete->fontMetrics().horizontalAdvance(titre->text()) + 2 * marge + 2;
    return pixels * grille.TwipsParPixelX();
}

double LargeurTexteColonne(const Grille& grille, const QString& texte)
{
    return (grille.fontMetrics().horizontalAdvance(texte) + 8) * grille.TwipsParPixelX();
}

void AjusterColonneAuContenu(Grille& grille, int colonne, double souhaitee)
{
    grille.SetColumnWidth(colonne, std::max({souhaitee, LargeurTitreColonne(grille, colonne),
                                             LargeurContenuColonne(grille, colonne)}));
}

double LargeurRestanteGrille(const Grille& grille, std::initializer_list<int> restantes)
{
    int fixes = 0;   // pixels, as the columns were rounded
    for (int colonne = 1; colonne < grille.ColumnCount(); ++colonne)
        if (grille.ColumnVisible(colonne) && std::find(restantes.begin(), restantes.end(), colonne) == restantes.end())
            fixes += grille.columnWidth(colonne - 1);
    return LargeurUtileGrille(grille) - fixes * grille.TwipsParPixelX();
}

namespace {
// The widths of one font's characters, kept while a column is measured: a
// text's width is first estimated as the sum of its characters', which
// costs a table lookup each instead of a shaping of the whole text.
class MesureParCaracteres {
public:
    explicit MesureParCaracteres(const QFont& police) : police_(police), metriques_(police)
    {
        largeurs_.fill(-1);
        const int zero = Largeur(u'0');
        chiffresEgaux_ = true;
        for (char16_t c = u'1'; c <= u'9'; ++c)
            chiffresEgaux_ = chiffresEgaux_ && Largeur(c) == zero;
    }
    const QFont& Police() const { return police_; }
    int Estimer(const QString& texte)
    {
        int pixels = 0;
        for (const QChar c : texte)
            pixels += Largeur(c.unicode());
        return pixels;
    }
    // The width of `texte` as drawn, measured once for every text of its
    // class: texts that differ only in their digits, where the font gives
    // every digit one advance, as figures meant to line up in columns do
    // (nor do fonts kern them). Amounts of a year's list fall into a few
    // such classes.
    int Mesurer(const QString& texte)
    {
        const auto chiffre = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
        QString classe = texte;
        if (chiffresEgaux_ && std::any_of(texte.cbegin(), texte.cend(), chiffre))
            std::replace_if(classe.begin(), classe.end(), chiffre, QLatin1Char('0'));
        auto it = mesurees_.constFind(classe);
        if (it == mesurees_.constEnd())
            it = mesurees_.insert(classe, metriques_.horizontalAdvance(texte));
        return it.value();
    }

private:
    int Largeur(char16_t u)
    {
        if (u >= largeurs_.size())
            return metriques_.horizontalAdvance(QChar(u));
        if (largeurs_[u] < 0)
            largeurs_[u] = metriques_.horizontalAdvance(QChar(u));
        return largeurs_[u];
    }

    QFont police_;
    QFontMetrics metriques_;
    std::array<int, 256> largeurs_;
    bool chiffresEgaux_ = false;
    QHash<QString, int> mesurees_;
};
}   // namespace

namespace {
// The widths a grid's columns need, kept until its cells change: a window
// refits its columns at each resize, and the texts have not changed.
class LargeursRetenues final : public QObject {
public:
    explicit LargeursRetenues(QAbstractItemModel* modele)
    {
        const auto oublier = [this] { pixels_.clear(); };
        connect(modele, &QAbstractItemModel::dataChanged, this, oublier);
        connect(modele, &QAbstractItemModel::rowsInserted, this, oublier);
        connect(modele, &QAbstractItemModel::rowsRemoved, this, oublier);
        connect(modele, &QAbstractItemModel::columnsInserted, this, oublier);
        connect(modele, &QAbstractItemModel::columnsRemoved, this, oublier);
        connect(modele, &QAbstractItemModel::modelReset, this, oublier);
        connect(modele, &QAbstractItemModel::layoutChanged, this, oublier);
    }
    static LargeursRetenues& De(const Grille& grille)
    {
        // Found by its name: a class without its own meta-object is no
        // type findChild can tell apart.
        static const QString kNom = QStringLiteral("LargeursRetenues");
        auto* retenues = static_cast<LargeursRetenues*>(grille.findChild<QObject*>(kNom, Qt::FindDirectChildrenOnly));
        if (!retenues) {
            retenues = new LargeursRetenues(grille.model());
            retenues->setObjectName(kNom);
            retenues->setParent(const_cast<Grille*>(&grille));
        }
        if (retenues->police_ != grille.font()) {
            retenues->pixels_.clear();
            retenues->police_ = grille.font();
        }
        return *retenues;
    }
    QHash<int, int> pixels_;

private:
    QFont police_;
};

int PixelsContenuColonne(const Grille& grille, int colonne);
}   // namespace

double LargeurContenuColonne(const Grille& grille, int colonne)
{
    LargeursRetenues& retenues = LargeursRetenues::De(grille);
    auto it = retenues.pixels_.find(colonne);
    if (it == retenues.pixels_.end())
        it = retenues.pixels_.insert(colonne, PixelsContenuColonne(grille, colonne));
    return *it * grille.TwipsParPixelX();
}

namespace {
int PixelsContenuColonne(const Grille& grille, int colonne)
{
    // A list of a whole year holds thousands of rows: every text is
    // estimated, and only those whose estimate comes near the widest are
    // measured, each class of them once. Kerning moves a text's width from
    // the sum of its characters' by a pixel or two, well within the margin
    // kept.
    constexpr int kMarge = 4;
    MesureParCaracteres parDefaut(grille.font());
    std::vector<std::unique_ptr<MesureParCaracteres>> mesures;
    const auto mesure = [&](const QTableWidgetItem* cellule) -> MesureParCaracteres& {
        const QVariant police = cellule->data(Qt::FontRole);
        if (!police.isValid())
            return parDefaut;
        const QFont f = police.value<QFont>();
        if (f == parDefaut.Police())
            return parDefaut;
        for (const auto& m : mesures)
            if (m->Police() == f)
                return *m;
        mesures.push_back(std::make_unique<MesureParCaracteres>(f));
        return *mesures.back();
    };
    struct Candidat {
        QString texte;
        MesureParCaracteres* mesure;
        int estime;
    };
    std::vector<Candidat> candidats;
    int plusLarge = 0;
    for (int i = 0; i < grille.rowCount(); ++i) {
        const QTableWidgetItem* cellule = grille.item(i, colonne - 1);
        if (!cellule)
            continue;
        QString texte = cellule->text();
        if (texte.isEmpty())
            continue;
        MesureParCaracteres& m = mesure(cellule);
        const int estime = m.Estimer(texte);
        if (estime + kMarge < plusLarge)
            continue;
        plusLarge = std::max(plusLarge, estime);
        candidats.push_back({std::move(texte), &m, estime});
    }
    int pixels = 0;
    for (const Candidat& c : candidats)
        if (c.estime + kMarge >= plusLarge)
            pixels = std::max(pixels, c.mesure->Mesurer(c.texte) + 8);
    return pixels;
}
}   // namespace

namespace {
class SuiviLargeur final : public QObject {
public:
    SuiviLargeur(Grille& grille, std::function<void()> ajuster) : QObject(&grille), ajuster_(std::move(ajuster))
    {
        grille.installEventFilter(this);
        // Once, after a fill is over, however many rows it added.
        connect(grille.model(), &QAbstractItemModel::rowsInserted, this, [this] {
            if (prevu_)
                return;
            prevu_ = true;
            QTimer::singleShot(0, this, [this] {
                prevu_ = false;
                ajuster_();
            });
        });
    }
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Resize)
            ajuster_();
        return false;
    }

private:
    std::function<void()> ajuster_;
    bool prevu_ = false;
};
} // namespace

void SuivreLargeurGrille(Grille& grille, std::function<void()> ajuster)
{
    new SuiviLargeur(grille, std::move(ajuster));
}
