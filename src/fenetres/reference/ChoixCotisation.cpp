#include "fenetres/reference/ChoixCotisation.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/Gestion_cotisations.h"
#include "fenetres/reference/GrilleLignes.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/reference/ToucheAjout.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/CodesClavier.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Unites.h"
#include "noyau/reference/ListeLignes.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Twips.
constexpr int kLargeurMinimale = 8000;
constexpr int kHauteurMinimale = 6000;
constexpr double kLargeurReference = 9990;   // the width the columns below are given for
constexpr double kLargeurCode = 1100;
constexpr double kLargeurChiffres = 1000;

void CellulesChoix(const RangeeLignes& r, LigneAAjouter& ligne)
{
    ligne.Textes(3, {r.salarial, r.patronal});
}

} // namespace

QString ChoixCotisation::Choisir(QWidget* parent, const QString& codeDefaut, bool ajouterModifier)
{
    ChoixCotisation choix(parent ? parent : static_cast<QWidget*>(FenetrePrincipale()));
    choix.CodeCotisationAModifier = codeDefaut;
    choix.AjouterModifierCotisation = ajouterModifier;
    LaSession().CodeChoisi.clear();
    ExecuterModal(choix);
    return LaSession().CodeChoisi;
}

ChoixCotisation::ChoixCotisation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChoixCotisation"));
    setWindowTitle(QStringLiteral("Choisir une ligne de bulletins"));
    ListCotisations = new Grille(this);
    ListCotisations->setObjectName(QStringLiteral("ListCotisations"));
    FrameCommandes = new QFrame(this);
    FrameCommandes->setObjectName(QStringLiteral("FrameCommandes"));
    auto* colonne = new QHBoxLayout(FrameCommandes);
    auto bouton = [colonne](const char* nom, const QString& legende) {
        auto* b = new QPushButton(legende);
        b->setObjectName(QLatin1String(nom));
        b->setAutoDefault(false);
        colonne->addWidget(b);
        return b;
    };
    Ajouter = bouton("Ajouter", QStringLiteral("Ajouter (+)"));
    Modifier = bouton("Modifier", QStringLiteral("&Modifier"));
    cmd_dupliquer = bouton("cmd_dupliquer", QStringLiteral("&Dupliquer"));
    Quitter = bouton("Quitter", QStringLiteral("&Fermer"));
    FrameCommandes->adjustSize();

    RelierFenetreLignes(this);
    new ToucheAjout(this, Ajouter, [this] { Ajouter_Click(); });
    Form_Load();
}

void ChoixCotisation::Form_Load()
{
    setWindowIcon(FrmImages::Instance().IconeTaxe);
    if (QWidget* principale = FenetrePrincipale()) {
        resize(width(), principale->height());
        CentrerFeuilleSur(this, principale);
    }
    TailleMinimaleFeuille(this, kLargeurMinimale, kHauteurMinimale);
    PreparerGrilleLignes(*ListCotisations, 6, QStringLiteral("Code|Libellé|Salarial|Patronal"),
                         QStringLiteral("LLRRI"));
}

void ChoixCotisation::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    const bool premier = !charge_;
    if (premier) {
        charge_ = true;
        Ajouter->setEnabled(AjouterModifierCotisation);
    }
    Form_Activate();
    // Filled, the window has the width its texts need: centred again.
    if (premier)
        CentrerFeuilleSur(this, FenetrePrincipale());
}

void ChoixCotisation::Form_Activate()
{
    LaSession().CodeChoisi.clear();
    AfficherListeCotisations();
}

void ChoixCotisation::AfficherListeCotisations()
{
    Modifier->setEnabled(false);
    cmd_dupliquer->setEnabled(false);
    RemplirGrilleLignes(*ListCotisations, RangeesLignes(false), &CellulesChoix, CodeCotisationAModifier);
    ListCotisations_RowChange();
    TailleMinimaleFeuille(this, LargeurMinimale(), kHauteurMinimale);
    AjusterColonnes();
}

void ChoixCotisation::ListCotisations_RowChange()
{
    CodeCotisationAModifier.clear();
    Modifier->setEnabled(false);
    cmd_dupliquer->setEnabled(false);
    const int ligne = ListCotisations->SelectedRow();
    if (ligne < 0)
        return;
    CodeCotisationAModifier = CodeDeLigne(*ListCotisations, ligne);
    if (!CodeCotisationAModifier.isEmpty() && AjouterModifierCotisation) {
        Modifier->setEnabled(true);
        cmd_dupliquer->setEnabled(true);
    }
}

void ChoixCotisation::ChoisirLigneCourante()
{
    if (ListCotisations->SelectedRow() < 0 || CodeCotisationAModifier.isEmpty())
        return;
    LaSession().CodeChoisi = CodeCotisationAModifier;
    accept();
}

void ChoixCotisation::ListCotisations_DoubleClick()
{
    ChoisirLigneCourante();
}

void ChoixCotisation::ListCotisations_CellClick(int ligne, int colonne)
{
    if (!EstLien(*ListCotisations, ligne, colonne))
        return;
    CodeCotisationAModifier = CodeDeLigne(*ListCotisations, ligne);
    ChoisirLigneCourante();
}

void ChoixCotisation::ListCotisations_KeyDown(int& code, int)
{
    if (code == CodesTouche::Entree) {
        code = 0;
        ChoisirLigneCourante();
    }
}

void ChoixCotisation::ListCotisations_KeyPress(int& caractere)
{
    RechercherInitialeGrille(*ListCotisations, caractere, 1);
}

void ChoixCotisation::ListCotisations_MouseMove(int, int, double x, double y)
{
    CurseurSurLien(*ListCotisations, x, y);
}

void ChoixCotisation::ListCotisations_MouseDown(int bouton, int, double, double)
{
    if (bouton != BoutonsSouris::Droit)
        return;
    const QString action = MenuLignes2(Modifier, cmd_dupliquer, Ajouter, false);
    if (action == CodesAction::Ajouter)
        Ajouter_Click();
    else if (action == CodesAction::Modifier)
        Modifier_Click();
    else if (action == CodesAction::Dupliquer)
        cmd_dupliquer_Click();
}

void ChoixCotisation::OuvrirEditeur(const QString& code, const QString& action)
{
    Gestion_cotisations::Ouvrir(this, code, action);
    AfficherListeCotisations();
    // The window is active again once the editor has closed.
    Form_Activate();
}

void ChoixCotisation::Ajouter_Click()
{
    const int ligne = ListCotisations->SelectedRow();
    CodeCotisationAModifier = ligne < 0 ? QString() : CodeDeLigne(*ListCotisations, ligne);
    OuvrirEditeur(QString(), QString(CodesAction::Ajouter));
}

void ChoixCotisation::Modifier_Click()
{
    if (ListCotisations->SelectedRow() < 0)
        return;
    OuvrirEditeur(CodeCotisationAModifier, QString(CodesAction::Modifier));
}

void ChoixCotisation::cmd_dupliquer_Click()
{
    if (ListCotisations->SelectedRow() < 0)
        return;
    OuvrirEditeur(CodeCotisationAModifier, QString(CodesAction::Dupliquer));
}

void ChoixCotisation::Quitter_Click()
{
    reject();
}

void ChoixCotisation::resizeEvent(QResizeEvent* evenement)
{
    QDialog::resizeEvent(evenement);
    if (isVisible())
        TailleMinimaleFeuille(this, LargeurMinimale(), kHauteurMinimale);
    const QSize cadre = FrameCommandes->sizeHint();
    FrameCommandes->setGeometry(width() - cadre.width(), 0, cadre.width(), cadre.height());
    ListCotisations->setGeometry(0, cadre.height(), width(), height() - cadre.height());
    AjusterColonnes();
}

// Code, Salarial and Patronal grow with the window, each at least as wide as
// its widest code or figure (an amount down to -999 999,99); the label
// takes what is left.
void ChoixCotisation::AjusterColonnes()
{
    Grille& g = *ListCotisations;
    const double r = std::max(1.0, LargeurTwips(this) / kLargeurReference);
    const double montant = LargeurTexteColonne(g, MontantLePlusLarge());
    AjusterColonneAuContenu(g, 1, kLargeurCode * r);
    AjusterColonneAuContenu(g, 3, std::max(kLargeurChiffres * r, montant));
    AjusterColonneAuContenu(g, 4, std::max(kLargeurChiffres * r, montant));
    g.SetColumnWidth(2, std::max(LargeurContenuColonne(g, 2), LargeurRestanteGrille(g, {2})));
}

// Twips: wide enough for every column at its narrowest and the labels and
// section titles whole, and never below the window's own minimum.
int ChoixCotisation::LargeurMinimale()
{
    Grille& g = *ListCotisations;
    const double montant = LargeurTexteColonne(g, MontantLePlusLarge());
    double colonnes = std::max({kLargeurCode, LargeurTitreColonne(g, 1), LargeurContenuColonne(g, 1)})
                      + LargeurContenuColonne(g, 2);
    for (int c : {3, 4})
        colonnes += std::max({kLargeurChiffres, montant, LargeurTitreColonne(g, c), LargeurContenuColonne(g, c)});
    // What the list keeps for its scroll bar and frame, and the window's frame.
    const double autour = g.width() * g.TwipsParPixelX() - LargeurUtileGrille(g)
                          + (frameGeometry().width() - width()) * g.TwipsParPixelX();
    return std::max(kLargeurMinimale, static_cast<int>(std::ceil(colonnes + autour)));
}
