/*
 * Keeps at most one line-type list open and rebuilds it from the line-type data each time it
 * becomes active. Afficher creates the window on first use, places it in the main window's MDI
 * area, runs Form_Load once and then Form_Activate. Form_Activate rebuilds the grid through
 * RemplirGrilleLignes and makes the code held in codeMemorise_ current again. The row handlers
 * keep that code, and the Modify, Duplicate and Add buttons, in step with the selection, enabling
 * them only while AucuneSaisieEnCours holds. Adding, modifying and duplicating all go through
 * OuvrirEditeur, which hands a code and an action to Gestion_cotisations::Ouvrir and refills the
 * list once it returns.
 */
#include "fenetres/reference/Liste_Cotisations.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ImpressionGrille.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/reference/Gestion_cotisations.h"
#include "fenetres/reference/GrilleLignes.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/reference/ToucheAjout.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/CodesClavier.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Unites.h"
#include "noyau/reference/DrapeauxSaisie.h"
#include "noyau/reference/ListeLignes.h"
#include "noyau/reference/TypesCalcul.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

namespace {

// The one open list. The QPointer becomes null when the window is destroyed, so the next Afficher
// builds a new one.
QPointer<Liste_Cotisations>& Fenetre()
{
    static QPointer<Liste_Cotisations> fenetre;
    return fenetre;
}

// Column of the base: CellulesListe fills columns 3 to 8 with the calculation, base, floor,
// ceiling, employee and employer values.
constexpr int kColonneBase = 4;

void CellulesListe(const RangeeLignes& r, LigneAAjouter& ligne)
{
    ligne.Textes(3, {r.calcul, r.base, r.plancher, r.plafond, r.salarial, r.patronal});
    // A fixed base amount is a number: it stands on the right.
    ligne.Alignement(kColonneBase, r.baseMontant ? Qt::AlignRight : Qt::AlignHCenter);
}

} // namespace

Liste_Cotisations& Liste_Cotisations::Afficher()
{
    // Decides both whether to build the window here and whether to run Form_Load once it has been
    // placed in its subwindow.
    const bool nouvelle = !Fenetre();
    if (nouvelle)
        Fenetre() = new Liste_Cotisations;
    Liste_Cotisations& liste = *Fenetre();
    QMdiSubWindow* sous = AfficherFenetreFille(&liste);
    // The activation handler is connected once per subwindow, so showing an open list again adds
    // no second connection. The lambda lives as long as the list, which is the connection's
    // context.
    if (sous && sous != liste.sousFenetre_) {
        liste.sousFenetre_ = sous;
        connect(sous, &QMdiSubWindow::windowStateChanged, &liste,
                [&liste](Qt::WindowStates avant, Qt::WindowStates apres) {
                    // Only a change from inactive to active refills the list; other state changes
                    // do not.
                    if ((apres & Qt::WindowActive) && !(avant & Qt::WindowActive))
                        liste.Form_Activate();
                });
    }
    // Form_Load runs after sousFenetre_ is set, because it resizes that subwindow to the height of
    // the MDI area.
    if (nouvelle)
        liste.Form_Load();
    // Runs even when the subwindow was already active, a case in which no state change would
    // refill it.
    liste.Form_Activate();
    return liste;
}

bool Liste_Cotisations::EstCharge()
{
    return !Fenetre().isNull();
}

void Liste_Cotisations::Decharger()
{
    if (Fenetre())
        Fenetre()->Quitter_Click();
}

Liste_Cotisations::Liste_Cotisations()
{
    setObjectName(QStringLiteral("Liste_Cotisations"));
    // Once the widget is closed it is destroyed, which clears Fenetre(). EstCharge then turns
    // false and the next Afficher builds a fresh list.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Liste des lignes de bulletins"));
    ListCotisations = new Grille(this);
    ListCotisations->setObjectName(QStringLiteral("ListCotisations"));
    Label_Info = new QLabel(this);
    Label_Info->setObjectName(QStringLiteral("Label_Info"));
    Label_Info->setWordWrap(true);
    FrameCommandes = new QFrame(this);
    FrameCommandes->setObjectName(QStringLiteral("FrameCommandes"));
    auto* rangee = new QHBoxLayout(FrameCommandes);
    auto bouton = [rangee](const char* nom, const QString& legende) {
        auto* b = new QPushButton(legende);
        b->setObjectName(QLatin1String(nom));
        rangee->addWidget(b);
        return b;
    };
    Ajouter = bouton("Ajouter", QStringLiteral("Ajouter (+)"));
    Modifier = bouton("Modifier", QStringLiteral("&Modifier"));
    cmd_dupliquer = bouton("cmd_dupliquer", QStringLiteral("&Dupliquer"));
    Quitter = bouton("Quitter", QStringLiteral("&Fermer"));
    FrameCommandes->adjustSize();

    // RelierFenetreLignes needs the buttons and the grid created above. The "+" key then runs
    // Ajouter_Click while Ajouter is enabled, before any control sees it.
    RelierFenetreLignes(this);
    new ToucheAjout(this, Ajouter, [this] { Ajouter_Click(); });
    setWindowIcon(FrmImages::Instance().IconeTaxe);
}

void Liste_Cotisations::Form_Load()
{
    if (sousFenetre_ && sousFenetre_->mdiArea())
        sousFenetre_->resize(sousFenetre_->width(), sousFenetre_->mdiArea()->viewport()->height());
    // Wide enough for the longest section titles in full where the main
    // window has room for it.
    AjusterFeuille(this, 16000, true);
    PreparerGrilleLignes(*ListCotisations, 10,
                         QStringLiteral("Code|Libellé|Calcul|Base|Plancher|Plafond|Salarial|Patronal"),
                         QStringLiteral("LLCCRRRRI"));
    // AjusterColonnes is handed to SuivreLargeurGrille and also run once here for the first
    // layout.
    SuivreLargeurGrille(*ListCotisations, [this] { AjusterColonnes(); });
    AjusterColonnes();
    Label_Info->setText(LireMessage(TextesLignes::InfoListe));
    // With no remembered code, the first fill makes no row current.
    codeMemorise_.clear();
}

void Liste_Cotisations::Form_Activate()
{
    RemplirListeCotisations();
    AjusterColonnes();
}

void Liste_Cotisations::RemplirListeCotisations()
{
    // All three buttons start disabled. Add comes back at once when no entry is in progress;
    // Modify and Duplicate come back only through ListCotisations_RowChange, after the grid is
    // filled.
    Modifier->setEnabled(false);
    cmd_dupliquer->setEnabled(false);
    Ajouter->setEnabled(false);
    if (AucuneSaisieEnCours()) {
        Ajouter->setEnabled(true);
        Ajouter->setDefault(true);
    }
    // The remembered code is passed in so the same line is current again after the refill.
    // RowChange then sets the buttons from that row.
    RemplirGrilleLignes(*ListCotisations, RangeesLignes(true), &CellulesListe, codeMemorise_);
    ListCotisations_RowChange();
}

void Liste_Cotisations::ListCotisations_RowChange()
{
    // The code is forgotten first, so a refill that leaves no row current also drops it.
    codeMemorise_.clear();
    Modifier->setEnabled(false);
    cmd_dupliquer->setEnabled(false);
    Modifier->setDefault(false);
    Ajouter->setDefault(true);
    const int ligne = ListCotisations->SelectedRow();
    if (ligne < 0)
        return;
    codeMemorise_ = CodeDeLigne(*ListCotisations, ligne);
    // A row whose code cell is empty leaves Modify and Duplicate disabled and keeps Add as the
    // default button.
    if (AucuneSaisieEnCours() && !codeMemorise_.isEmpty()) {
        Modifier->setEnabled(true);
        cmd_dupliquer->setEnabled(true);
        Ajouter->setDefault(false);
        Modifier->setDefault(true);
    }
}

void Liste_Cotisations::ModifierLigneCourante()
{
    // Nothing opens without a current row, with an entry in progress, or without a remembered
    // code.
    if (ListCotisations->SelectedRow() < 0 || !AucuneSaisieEnCours() || codeMemorise_.isEmpty())
        return;
    OuvrirEditeur(codeMemorise_, QString(CodesAction::Modifier));
}

void Liste_Cotisations::OuvrirEditeur(const QString& code, const QString& action)
{
    // The refill that follows shows what the editor saved and makes codeMemorise_ current again.
    Gestion_cotisations::Ouvrir(this, code, action);
    RemplirListeCotisations();
}

void Liste_Cotisations::ListCotisations_DoubleClick()
{
    ModifierLigneCourante();
}

void Liste_Cotisations::ListCotisations_CellClick(int ligne, int colonne)
{
    // Only link cells react: cells in a data column of a row whose font is underlined. The clicked
    // row's code is taken before ModifierLigneCourante, which still requires a current row.
    if (!EstLien(*ListCotisations, ligne, colonne))
        return;
    codeMemorise_ = CodeDeLigne(*ListCotisations, ligne);
    ModifierLigneCourante();
}

void Liste_Cotisations::ListCotisations_KeyDown(int& code, int majuscules)
{
    if (code == CodesTouche::Entree) {
        code = 0;
        ModifierLigneCourante();
    } else if (code == 'K' && majuscules == EtatsMajuscules::Controle) {
        code = 0;
        ImprimerGrille(*ListCotisations, 8, QStringLiteral("Liste des cotisations"), true);
    }
}

void Liste_Cotisations::ListCotisations_KeyPress(int& caractere)
{
    // Typed characters search column 1, which holds the codes.
    RechercherInitialeGrille(*ListCotisations, caractere, 1);
}

void Liste_Cotisations::ListCotisations_MouseMove(int, int, double x, double y)
{
    CurseurSurLien(*ListCotisations, x, y);
}

void Liste_Cotisations::ListCotisations_MouseDown(int bouton, int, double, double)
{
    // Only this button opens the popup, with Modify as its default item. The action code it
    // returns picks the same handler the buttons use.
    if (bouton != BoutonsSouris::Droit)
        return;
    const QString action = MenuLignes2(Modifier, cmd_dupliquer, Ajouter, true);
    if (action == CodesAction::Ajouter)
        Ajouter_Click();
    else if (action == CodesAction::Modifier)
        ModifierLigneCourante();
    else if (action == CodesAction::Dupliquer)
        cmd_dupliquer_Click();
}

void Liste_Cotisations::Ajouter_Click()
{
    const int ligne = ListCotisations->SelectedRow();
    // The current row's code is remembered so that the refill after the editor closes makes that
    // row current again.
    codeMemorise_ = ligne < 0 ? QString() : CodeDeLigne(*ListCotisations, ligne);
    if (AucuneSaisieEnCours())
        OuvrirEditeur(QString(), QString(CodesAction::Ajouter));
}

void Liste_Cotisations::Modifier_Click()
{
    ModifierLigneCourante();
}

void Liste_Cotisations::cmd_dupliquer_Click()
{
    // Like adding and modifying, duplicating waits for the other entries.
    if (ListCotisations->SelectedRow() < 0 || !AucuneSaisieEnCours())
        return;
    // Duplication starts from the remembered code of the current row.
    OuvrirEditeur(codeMemorise_, QString(CodesAction::Dupliquer));
}

void Liste_Cotisations::Quitter_Click()
{
    // When the list sits in its subwindow, the subwindow is closed; otherwise the widget itself is
    // closed.
    if (sousFenetre_)
        sousFenetre_->close();
    else
        close();
}

void Liste_Cotisations::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The layout is done by hand: the commands at their preferred size in the top right, the note
    // to their left, and the grid below the higher of the two. For a 900-pixel window and a 400 x
    // 40 command frame, the note is 500 wide; if it needs 60 pixels at that width, the grid starts
    // at 60.
    const QSize cadre = FrameCommandes->sizeHint();
    // The note wraps: the band above the grid is as high as it needs.
    const int largeurInfo = std::max(0, width() - cadre.width());
    const int bande = std::max(cadre.height(), Label_Info->heightForWidth(largeurInfo));
    FrameCommandes->setGeometry(width() - cadre.width(), 0, cadre.width(), cadre.height());
    Label_Info->setGeometry(0, 0, largeurInfo, bande);
    ListCotisations->setGeometry(0, bande, width(), std::max(0, height() - bande));
    AjusterColonnes();
}

void Liste_Cotisations::AjusterColonnes()
{
    // Each column as wide as its title and the texts it holds; the label
    // column takes what is left.
    Grille& g = *ListCotisations;
    // r scales the column widths with the window's width in twips. At 10989 twips r is 1.1 and the
    // code column is given 880. Below 9990 twips r stays 1, and from 11988 twips up it stays 1.2.
    const double r = std::clamp(LargeurTwips(this) / 9990.0, 1.0, 1.2);
    AjusterColonneAuContenu(g, 1, 800 * r);
    // Since 1000 * r never exceeds 1200, these floors always win: the calculation column is given
    // 1500 and the base column 1300.
    AjusterColonneAuContenu(g, 3, std::max(1500.0, 1000 * r));
    AjusterColonneAuContenu(g, kColonneBase, std::max(1300.0, 1000 * r));
    for (int colonne = 5; colonne <= 8; ++colonne)
        AjusterColonneAuContenu(g, colonne, 1000 * r);
    // The label column gets what the other columns leave, but never less than 600.
    g.SetColumnWidth(2, std::max(600.0, LargeurRestanteGrille(g, {2})));
}

void OuvrirListeCotisations()
{
    Liste_Cotisations::Afficher();
}
