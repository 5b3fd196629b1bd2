#include "fenetres/reference/Gestion_Modeles.h"

#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ImpressionGrille.h"
#include "fenetres/common/ListesCodesCombos.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesClavier.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/ListesCodes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Character of DrapeauxSaisie held by this editor.
constexpr int kDrapeauModeles = 6;

// Fixed row height of the template's lines, whatever the other grids use.
constexpr double kHauteurLigne = 300;
// Column widths, in twips.
constexpr double kLargeurCode = 2000;
constexpr double kMargeLibelle = 2350;
constexpr double kCodeMiniSaisie = 1500;
constexpr double kLibelleMiniSaisie = 4000;
constexpr double kMargeSaisie = 300;

Gestion_Modeles::ChoixTypeDeLigne& ChoixInstalle()
{
    static Gestion_Modeles::ChoixTypeDeLigne choix;
    return choix;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    // Enter goes to the mode's default button, never to the focused one.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* Zone(QWidget* parent, const char* nom, int longueur)
{
    auto* z = new QLineEdit(parent);
    z->setObjectName(QString::fromLatin1(nom));
    z->setMaxLength(longueur);
    return z;
}

QComboBox* ListeCodes(QWidget* parent, const char* nom)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(8);
    FiltrerToucheMajuscule(c->lineEdit());
    return c;
}

QString TexteLigne(const LigneModele& ligne)
{
    return ligne.Code + QLatin1Char('\t') + ligne.Libelle;
}

} // namespace

Gestion_Modeles::ChoixTypeDeLigne Gestion_Modeles::InstallerChoixTypeDeLigne(ChoixTypeDeLigne choix)
{
    std::swap(ChoixInstalle(), choix);
    return choix;
}

Gestion_Modeles::Gestion_Modeles(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Gestion_Modeles"));
    setWindowTitle(QStringLiteral("Gestion des modèles de bulletins"));
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(ConstruireEntete());
    disposition->addWidget(ConstruireModele(), 1);
    ConstruireSaisieLigne();
    // The window sees the keys before its controls.
    qApp->installEventFilter(this);
    Form_Load();
}

Gestion_Modeles::~Gestion_Modeles()
{
    qApp->removeEventFilter(this);
}

QWidget* Gestion_Modeles::ConstruireEntete()
{
    FrameEntete = new QFrame(this);
    FrameEntete->setObjectName(QStringLiteral("FrameEntete"));
    FrameEntete->setFrameShape(QFrame::StyledPanel);
    auto* ligne = new QHBoxLayout(FrameEntete);
    auto* etiquette = new QLabel(QStringLiteral("Code"), FrameEntete);
    ComboListeModeles = ListeCodes(FrameEntete, "ComboListeModeles");
    ComboListeModeles->setMinimumWidth(140);
    etiquette->setBuddy(ComboListeModeles);
    Cmd_Modifier = Bouton(FrameEntete, "Cmd_Modifier", QStringLiteral("&Modifier"));
    cmd_dupliquer = Bouton(FrameEntete, "cmd_dupliquer", QStringLiteral("Dupliquer"));
    Cmd_AjouterModele = Bouton(FrameEntete, "Cmd_AjouterModele", QStringLiteral("&Ajouter (+)"));
    Cmd_Quitter = Bouton(FrameEntete, "Cmd_Quitter", QStringLiteral("&Fermer"));
    ligne->addWidget(etiquette);
    ligne->addWidget(ComboListeModeles);
    ligne->addStretch(1);
    for (QPushButton* b : {Cmd_Modifier, cmd_dupliquer, Cmd_AjouterModele, Cmd_Quitter})
        ligne->addWidget(b);

    connect(ComboListeModeles, &QComboBox::editTextChanged, this, &Gestion_Modeles::ComboListeModeles_Change);
    connect(ComboListeModeles, qOverload<int>(&QComboBox::activated), this,
            &Gestion_Modeles::ComboListeModeles_Change);
    connect(Cmd_Modifier, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_Modifier_Click);
    connect(cmd_dupliquer, &QPushButton::clicked, this, &Gestion_Modeles::cmd_dupliquer_Click);
    connect(Cmd_AjouterModele, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_AjouterModele_Click);
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::reject);
    return FrameEntete;
}

QWidget* Gestion_Modeles::ConstruireModele()
{
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* grille = new QGridLayout(Frame2);
    Code = Zone(Frame2, "Code", 8);
    FiltrerToucheMajuscule(Code);
    Libelle = Zone(Frame2, "Libelle", 35);
    auto* etiquetteCode = new QLabel(QStringLiteral("Code"), Frame2);
    auto* etiquetteLibelle = new QLabel(QStringLiteral("Libellé"), Frame2);
    etiquetteCode->setBuddy(Code);
    etiquetteLibelle->setBuddy(Libelle);
    grille->addWidget(etiquetteCode, 0, 0);
    grille->addWidget(Code, 0, 1);
    grille->addWidget(etiquetteLibelle, 0, 2);
    grille->addWidget(Libelle, 0, 3);
    grille->setColumnStretch(3, 1);

    ListeCotisations = new Grille(Frame2);
    ListeCotisations->setObjectName(QStringLiteral("ListeCotisations"));
    ListeCotisations->setMinimumSize(480, 300);
    grille->addWidget(ListeCotisations, 1, 0, 1, 4);

    Picture2 = new QFrame(Frame2);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* boutons = new QVBoxLayout(Picture2);
    Cmd_AjouterLigne = Bouton(Picture2, "Cmd_AjouterLigne", QStringLiteral("&Ajouter (+)"));
    Cmd_Inserer = Bouton(Picture2, "Cmd_Inserer", QStringLiteral("Insérer"));
    Cmd_Supprimer = Bouton(Picture2, "Cmd_Supprimer", QStringLiteral("Supprimer"));
    Cmd_monter = Bouton(Picture2, "Cmd_monter", QStringLiteral("Monter"));
    Cmd_Descendre = Bouton(Picture2, "Cmd_Descendre", QStringLiteral("&Descendre"));
    for (QPushButton* b : {Cmd_AjouterLigne, Cmd_Inserer, Cmd_Supprimer, Cmd_monter, Cmd_Descendre})
        boutons->addWidget(b);
    boutons->addStretch(1);
    grille->addWidget(Picture2, 1, 4);

    Picture1 = new QFrame(Frame2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* bas = new QHBoxLayout(Picture1);
    Cmd_Valider = Bouton(Picture1, "Cmd_Valider", QStringLiteral("&Valider"));
    Cmd_Abandonner = Bouton(Picture1, "Cmd_Abandonner", QStringLiteral("A&bandonner"));
    bas->addStretch(1);
    bas->addWidget(Cmd_Valider);
    bas->addWidget(Cmd_Abandonner);
    grille->addWidget(Picture1, 2, 0, 1, 5);

    connect(ListeCotisations, &Grille::RowChange, this, &Gestion_Modeles::ListeCotisations_Click);
    connect(ListeCotisations, &Grille::DoubleClick, this, &Gestion_Modeles::ListeCotisations_DblClick);
    connect(ListeCotisations, &Grille::KeyDown, this, &Gestion_Modeles::ListeCotisations_KeyDown);
    // Whenever the cells move, the line editor would no longer lie over its row.
    for (auto signal : {&Grille::GridScroll, &Grille::GridScrollEnd, &Grille::GridLayoutChange})
        connect(ListeCotisations, signal, this, &Gestion_Modeles::MasquerSaisieLigne);
    connect(Cmd_AjouterLigne, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_AjouterLigne_Click);
    connect(Cmd_Inserer, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_Inserer_Click);
    connect(Cmd_Supprimer, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_Supprimer_Click);
    connect(Cmd_monter, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_monter_Click);
    connect(Cmd_Descendre, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_Descendre_Click);
    connect(Cmd_Valider, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_Valider_Click);
    connect(Cmd_Abandonner, &QPushButton::clicked, this, &Gestion_Modeles::Cmd_Abandonner_Click);
    return Frame2;
}

// The three controls of the line editor lie over the grid, outside it, so
// that the keys they do not take never reach the grid's own commands.
void Gestion_Modeles::ConstruireSaisieLigne()
{
    ComboCodesCotisations = ListeCodes(Frame2, "ComboCodesCotisations");
    InterroCotisation = new QToolButton(Frame2);
    InterroCotisation->setObjectName(QStringLiteral("InterroCotisation"));
    InterroCotisation->setToolTip(QStringLiteral("?"));
    LibelleCotisation = Zone(Frame2, "LibelleCotisation", 40);
    LibelleCotisation->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(ComboCodesCotisations), static_cast<QWidget*>(InterroCotisation),
                       static_cast<QWidget*>(LibelleCotisation)})
        w->hide();
    connect(ComboCodesCotisations, &QComboBox::editTextChanged, this,
            &Gestion_Modeles::ComboCodesCotisations_Change);
    connect(ComboCodesCotisations, qOverload<int>(&QComboBox::activated), this,
            &Gestion_Modeles::ComboCodesCotisations_Change);
    connect(InterroCotisation, &QToolButton::clicked, this, &Gestion_Modeles::InterroCotisation_Click);
}

void Gestion_Modeles::Form_Load()
{
    FrmImages& images = FrmImages::Instance();
    setWindowIcon(QIcon(images.IconeBulletin));
    InterroCotisation->setIcon(QIcon(images.IconeChercher));
    resize(760, 560);
    CentrerFeuilleSur(this, FenetrePrincipale());
    RemplirComboModeles(ComboListeModeles);
    {
        const QSignalBlocker bloqueur(ComboListeModeles);
        ComboListeModeles->removeItem(0);
        ComboListeModeles->setEditText(QString());
    }
    InitialiserGrille(*ListeCotisations, 3, QStringLiteral("Code|Libellé"), QString(), QString(),
                      QStringLiteral("P"));
    DimensionnerColonnes();
    FinSaisie();
}

void Gestion_Modeles::Form_Activate()
{
    EcrireAideBarreEtat(QString());
    // The grid has its final width only now.
    DimensionnerColonnes();
}

void Gestion_Modeles::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    if (active_)
        return;
    active_ = true;
    Form_Activate();
}

// ---- Modes ----

void Gestion_Modeles::DefinirDrapeau(bool enCours)
{
    enSaisie_ = enCours;
    LaSession().DrapeauxSaisie[kDrapeauModeles - 1] = enCours ? QLatin1Char('O') : QLatin1Char('N');
}

void Gestion_Modeles::DefinirBoutons(QPushButton* parDefaut, QPushButton* annuler)
{
    if (parDefaut_)
        parDefaut_->setDefault(false);
    parDefaut_ = parDefaut;
    if (parDefaut_)
        parDefaut_->setDefault(true);
    annuler_ = annuler;
}

void Gestion_Modeles::FinSaisie()
{
    DefinirDrapeau(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboListeModeles, Cmd_Modifier, cmd_dupliquer,
                                                      Cmd_AjouterModele, Cmd_Quitter})
        w->setEnabled(true);
    MasquerSaisieLigne();
    DefinirBoutons(parDefaut_, Cmd_Quitter);
    for (QWidget* w : std::initializer_list<QWidget*>{Code, Libelle, ListeCotisations, Cmd_AjouterLigne,
                                                      Cmd_Inserer, Cmd_Supprimer, Cmd_monter, Cmd_Descendre,
                                                      Cmd_Valider, Cmd_Abandonner})
        w->setEnabled(false);
    ComboListeModeles_Change();
}

void Gestion_Modeles::DebutSaisie()
{
    DefinirDrapeau(true);
    // The code of a stored template cannot be changed.
    Code->setEnabled(EstNouveauModele(NumeroModeleCourant));
    Libelle->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboListeModeles, Cmd_Modifier, cmd_dupliquer,
                                                      Cmd_AjouterModele, Cmd_Quitter})
        w->setEnabled(false);
    ListeCotisations->setEnabled(true);
    Cmd_AjouterLigne->setEnabled(true);
    Cmd_Valider->setEnabled(true);
    Cmd_Abandonner->setEnabled(true);
    DefinirBoutons(Cmd_Valider, Cmd_Abandonner);
}

// ---- The template ----

void Gestion_Modeles::ComboListeModeles_Change()
{
    if (!ComboListeModeles->isEnabled())
        return;
    NumeroModeleCourant = IndexModele(ComboListeModeles->currentText());
    Cmd_Modifier->setEnabled(false);
    cmd_dupliquer->setEnabled(false);
    if (NumeroModeleCourant == 0) {
        EffacerModele();
        DefinirBoutons(Cmd_AjouterModele, annuler_);
        return;
    }
    // In browse mode only the code and the label are shown.
    Affichage(false);
    Cmd_Modifier->setEnabled(true);
    DefinirBoutons(Cmd_Modifier, annuler_);
    cmd_dupliquer->setEnabled(true);
}

void Gestion_Modeles::Affichage(bool complet)
{
    if (NumeroModeleCourant < 1 || NumeroModeleCourant > LeDossier().NbModeles)
        return;
    if (!LireModele(NumeroModeleCourant, &ModeleCourant))
        return;
    Code->setText(ChampsEnr::SansBlancsFinals(ModeleCourant.Code));
    Libelle->setText(ChampsEnr::SansBlancsFinals(ModeleCourant.Libelle));
    if (complet)
        RemplirGrille(LignesModele(ModeleCourant));
}

void Gestion_Modeles::EffacerModele()
{
    Code->clear();
    Libelle->clear();
    ListeCotisations->Clear();
}

void Gestion_Modeles::Cmd_AjouterModele_Click()
{
    Cmd_AjouterModele->setFocus();
    ComboListeModeles->setEditText(QString());
    ComboListeModeles_Change();
    EffacerModele();
    NumeroModeleCourant = NumeroNouveauModele();
    ModeleCourant.Reserve = 0;
    DebutSaisie();
    Code->setFocus();
}

void Gestion_Modeles::Cmd_Modifier_Click()
{
    Cmd_Modifier->setFocus();
    Affichage(true);
    DebutSaisie();
    Libelle->setFocus();
}

void Gestion_Modeles::cmd_dupliquer_Click()
{
    Affichage(true);
    NumeroModeleCourant = NumeroNouveauModele();
    ModeleCourant.Reserve = 0;
    DebutSaisie();
    // The list is disabled now: emptying it leaves the copy shown.
    ComboListeModeles->setEditText(QString());
    Code->setFocus();
}

// ---- The lines ----

void Gestion_Modeles::AjouterLigneGrille(const LigneModele& ligne)
{
    ListeCotisations->AddRow(TexteLigne(ligne));
    ListeCotisations->SetRowHeight(ListeCotisations->LastAddedRow(), kHauteurLigne);
}

QVector<LigneModele> Gestion_Modeles::LignesGrille() const
{
    QVector<LigneModele> lignes;
    for (int i = 0; i < ListeCotisations->RowCount(); ++i)
        lignes.append({ListeCotisations->CellText(i + 1, 1), ListeCotisations->CellText(i + 1, 2)});
    return lignes;
}

void Gestion_Modeles::RemplirGrille(const QVector<LigneModele>& lignes)
{
    {
        const QSignalBlocker bloqueur(ListeCotisations);
        ListeCotisations->SetRedraw(false);
        ListeCotisations->Clear();
        for (const LigneModele& ligne : lignes)
            AjouterLigneGrille(ligne);
        ListeCotisations->SetRedraw(true);
    }
    // The scroll range follows the rows at once, so that a row can be
    // scrolled to straight away.
    ListeCotisations->doItemsLayout();
}

void Gestion_Modeles::RemplacerLignes(const QVector<LigneModele>& lignes, int selection)
{
    const int haut = ListeCotisations->TopRow();
    RemplirGrille(lignes);
    ListeCotisations->SetTopRow(haut);
    ListeCotisations->SetSelectedRow(selection);
    if (ListeCotisations->SelectedRow() < 0)
        ListeCotisations_Click();
}

void Gestion_Modeles::ListeCotisations_Click()
{
    for (QPushButton* b : {Cmd_Inserer, Cmd_Supprimer, Cmd_monter, Cmd_Descendre})
        b->setEnabled(false);
    const int ligne = ListeCotisations->SelectedRow();
    if (ligne < 0)
        return;
    for (QPushButton* b : {Cmd_Inserer, Cmd_Supprimer, Cmd_monter, Cmd_Descendre})
        b->setEnabled(true);
    MasquerSaisieLigne();
    const QSignalBlocker bloqueur(ComboCodesCotisations);
    ComboCodesCotisations->setEditText(ListeCotisations->CellText(ligne + 1, 1));
    LibelleCotisation->setText(ListeCotisations->CellText(ligne + 1, 2));
}

void Gestion_Modeles::ListeCotisations_DblClick()
{
    const int ligne = ListeCotisations->SelectedRow();
    if (ligne >= 0 && ligne >= ListeCotisations->TopRow() && ligne <= ListeCotisations->BottomRow())
        AfficherSaisieLigne();
}

void Gestion_Modeles::ListeCotisations_KeyDown(int& code, int majuscules)
{
    if (ListeCotisations->SelectedRow() < 0)
        return;
    if (code == CodesTouche::Espace) {
        code = 0;
        AfficherSaisieLigne();
    } else if (code == CodesTouche::Inserer && majuscules == 0) {
        code = 0;
        Cmd_Inserer_Click();
    } else if (code == CodesTouche::Supprimer) {
        code = 0;
        Cmd_Supprimer_Click();
    }
}

void Gestion_Modeles::InsererLigneVide(int ligne)
{
    if (ligne >= ListeCotisations->RowCount())
        ListeCotisations->AddRow(QStringLiteral("\t"));
    else
        ListeCotisations->InsertRow(ligne, QStringLiteral("\t"));
    const int nouvelle = ListeCotisations->LastAddedRow();
    ListeCotisations->SetRowHeight(nouvelle, kHauteurLigne);
    ListeCotisations->doItemsLayout();
    ListeCotisations->SetSelectedRow(nouvelle);
    AfficherSaisieLigne();
}

void Gestion_Modeles::Cmd_AjouterLigne_Click()
{
    MasquerSaisieLigne();
    if (!AjoutLignePossible(ListeCotisations->RowCount())) {
        AfficherErreur(MessagesModeles::TropDeLignes);
        return;
    }
    InsererLigneVide(ListeCotisations->RowCount());
}

void Gestion_Modeles::Cmd_Inserer_Click()
{
    MasquerSaisieLigne();
    if (ListeCotisations->isEnabled())
        ListeCotisations->setFocus();
    if (!AjoutLignePossible(ListeCotisations->RowCount())) {
        AfficherErreur(MessagesModeles::TropDeLignes);
        return;
    }
    InsererLigneVide(qMax(0, ListeCotisations->SelectedRow()));
}

void Gestion_Modeles::Cmd_Supprimer_Click()
{
    MasquerSaisieLigne();
    QVector<LigneModele> lignes = LignesGrille();
    const int selection = SupprimerLigne(lignes, ListeCotisations->SelectedRow());
    RemplacerLignes(lignes, selection);
    if (selection >= 0)
        ListeCotisations->setFocus();
    if (lignes.isEmpty())
        Cmd_AjouterLigne->setFocus();
}

void Gestion_Modeles::Cmd_monter_Click()
{
    MasquerSaisieLigne();
    QVector<LigneModele> lignes = LignesGrille();
    const int avant = ListeCotisations->SelectedRow();
    const int apres = MonterLigne(lignes, avant);
    if (apres != avant)
        RemplacerLignes(lignes, apres);
}

void Gestion_Modeles::Cmd_Descendre_Click()
{
    MasquerSaisieLigne();
    QVector<LigneModele> lignes = LignesGrille();
    const int avant = ListeCotisations->SelectedRow();
    const int apres = DescendreLigne(lignes, avant);
    if (apres != avant)
        RemplacerLignes(lignes, apres);
}

// ---- The line editor ----

bool Gestion_Modeles::SaisieLigneVisible() const
{
    return !ComboCodesCotisations->isHidden();
}

void Gestion_Modeles::DimensionnerColonnes()
{
    const double largeur = ListeCotisations->width() * ListeCotisations->TwipsParPixelX();
    ListeCotisations->SetColumnWidth(1, kLargeurCode);
    ListeCotisations->SetColumnWidth(2, qMax(0.0, largeur - kMargeLibelle));
}

void Gestion_Modeles::AfficherSaisieLigne()
{
    const int ligne = ListeCotisations->SelectedRow();
    if (ligne < 0)
        return;
    if (ligne < ListeCotisations->TopRow() || ligne > ListeCotisations->BottomRow())
        ListeCotisations->SetTopRow(ligne);
    if (ListeCotisations->ColumnWidth(1) < kCodeMiniSaisie)
        ListeCotisations->SetColumnWidth(1, kCodeMiniSaisie);
    if (ListeCotisations->ColumnWidth(2) < kLibelleMiniSaisie)
        ListeCotisations->SetColumnWidth(2, kLibelleMiniSaisie);
    const double largeur = ListeCotisations->width() * ListeCotisations->TwipsParPixelX();
    if (kMargeSaisie + ListeCotisations->ColumnWidth(1) + ListeCotisations->ColumnWidth(2) > largeur)
        DimensionnerColonnes();
    // New widths may bring or take away a scroll bar: that happens now,
    // before the editor is shown, not just after, which would hide it.
    ListeCotisations->doItemsLayout();
    PlacerSaisieLigne();
    for (QWidget* w : {static_cast<QWidget*>(ComboCodesCotisations), static_cast<QWidget*>(InterroCotisation),
                       static_cast<QWidget*>(LibelleCotisation)}) {
        w->show();
        w->raise();
    }
    LibelleCotisation->setEnabled(false);
    RemplirComboCotisations(ComboCodesCotisations);
    ComboCodesCotisations->setFocus();
    // Enter and Escape belong to the line editor now.
    DefinirBoutons(nullptr, nullptr);
}

void Gestion_Modeles::PlacerSaisieLigne()
{
    const int ligne = ListeCotisations->SelectedRow();
    QWidget* vue = ListeCotisations->viewport();
    const int haut = ListeCotisations->rowViewportPosition(ligne);
    const int hauteur = qMax(ComboCodesCotisations->sizeHint().height(), LibelleCotisation->sizeHint().height());
    const QPoint origine = vue->mapTo(Frame2, QPoint(ListeCotisations->columnViewportPosition(0), haut));
    const int largeurCode = qMax(40, ListeCotisations->columnWidth(0) - hauteur);
    ComboCodesCotisations->setGeometry(origine.x(), origine.y(), largeurCode, hauteur);
    InterroCotisation->setGeometry(origine.x() + largeurCode, origine.y(), hauteur, hauteur);
    const QPoint libelle = vue->mapTo(Frame2, QPoint(ListeCotisations->columnViewportPosition(1), haut));
    LibelleCotisation->setGeometry(libelle.x(), libelle.y(), ListeCotisations->columnWidth(1), hauteur);
}

void Gestion_Modeles::MasquerSaisieLigne()
{
    for (QWidget* w : {static_cast<QWidget*>(ComboCodesCotisations), static_cast<QWidget*>(InterroCotisation),
                       static_cast<QWidget*>(LibelleCotisation)})
        w->hide();
    if (enSaisie_)
        DefinirBoutons(Cmd_Valider, Cmd_Abandonner);
}

void Gestion_Modeles::ComboCodesCotisations_Change()
{
    const QString texte = ComboCodesCotisations->currentText().left(8).toUpper();
    if (texte != ComboCodesCotisations->currentText()) {
        const QSignalBlocker bloqueur(ComboCodesCotisations);
        ComboCodesCotisations->setEditText(texte);
    }
    const int ligne = ListeCotisations->SelectedRow();
    if (ligne < 0)
        return;
    ListeCotisations->SetCellText(ligne + 1, 1, texte);
    // An unknown code keeps the label of the last known one beside it.
    QString libelle;
    if (LibelleTypeDeLigne(texte, &libelle)) {
        LibelleCotisation->setText(libelle);
        ListeCotisations->SetCellText(ligne + 1, 2, libelle);
    }
}

void Gestion_Modeles::InterroCotisation_Click()
{
    const ChoixTypeDeLigne& choix = ChoixInstalle();
    const QString choisi = choix ? choix(this, ComboCodesCotisations->currentText()) : QString();
    // Line types may have been created from the chooser.
    RemplirComboCotisations(ComboCodesCotisations);
    ComboCodesCotisations->setFocus();
    if (!choisi.isEmpty()) {
        {
            const QSignalBlocker bloqueur(ComboCodesCotisations);
            ComboCodesCotisations->setEditText(choisi);
        }
        ComboCodesCotisations_Change();
    }
}

// ---- Saving and cancelling ----

QStringList Gestion_Modeles::CodesLignes() const
{
    QStringList codes;
    for (const LigneModele& ligne : LignesGrille())
        codes.append(ligne.Code);
    return codes;
}

void Gestion_Modeles::Cmd_Valider_Click()
{
    MasquerSaisieLigne();
    Cmd_Valider->setFocus();
    const QStringList codes = CodesLignes();
    const VerificationModele verification = VerifierModele(Code->text(), NumeroModeleCourant, codes);
    if (verification.boite == MessagesModeles::LigneSansType) {
        ListeCotisations->SetTopRow(verification.ligne);
        ListeCotisations->SetSelectedRow(verification.ligne);
        AfficherSaisieLigne();
        AfficherErreur(verification.boite);
        return;
    }
    if (!verification.Valide()) {
        AfficherErreur(verification.boite);
        Code->setFocus();
        return;
    }
    ModeleCourant = PreparerModele(ModeleCourant, Code->text(), Libelle->text(), codes);
    // Nothing written: the entry stays as it is, for another try.
    if (!EcrireModele(ModeleCourant, NumeroModeleCourant))
        return;
    FinSaisie();
    EffacerModele();
    RemplirComboModeles(ComboListeModeles);
    {
        const QSignalBlocker bloqueur(ComboListeModeles);
        ComboListeModeles->removeItem(0);
        ComboListeModeles->setEditText(QString());
    }
    ComboListeModeles_Change();
    Ouvrir(LesOuvertures().DechargerGestionBulletins);
}

void Gestion_Modeles::Cmd_Abandonner_Click()
{
    FinSaisie();
    {
        const QSignalBlocker bloqueur(ComboListeModeles);
        ComboListeModeles->setEditText(QString());
    }
    ComboListeModeles_Change();
}

// ---- Keys and closing ----

bool Gestion_Modeles::EstAMoi(QObject* objet) const
{
    auto* w = qobject_cast<QWidget*>(objet);
    return w && (w == this || isAncestorOf(w));
}

bool Gestion_Modeles::ToucheFenetre(QKeyEvent* touche)
{
    const int key = touche->key();
    const bool sansModificateur = (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && sansModificateur) {
        if (SaisieLigneVisible()) {
            MasquerSaisieLigne();
            ListeCotisations->setFocus();
            return true;
        }
        QPushButton* bouton = key == Qt::Key_Escape ? annuler_ : parDefaut_;
        if (bouton && bouton->isEnabled())
            bouton->click();
        return true;
    }
    if (key == Qt::Key_K && touche->modifiers() == Qt::ControlModifier) {
        ImprimerGrille(*ListeCotisations, 2, QStringLiteral("*"), false);
        return true;
    }
    if (touche->text() == QStringLiteral("+")) {
        if (Cmd_AjouterModele->isEnabled()) {
            Cmd_AjouterModele_Click();
            return true;
        }
        if (Cmd_AjouterLigne->isEnabled()) {
            Cmd_AjouterLigne_Click();
            return true;
        }
    }
    return false;
}

bool Gestion_Modeles::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::KeyPress && isVisible() && EstAMoi(objet)
        && ToucheFenetre(static_cast<QKeyEvent*>(evenement)))
        return true;
    if (evenement->type() == QEvent::FocusIn && (objet == Code || objet == Libelle)) {
        // After the click that gave the focus, which places the cursor.
        QPointer<QLineEdit> zone(static_cast<QLineEdit*>(objet));
        QTimer::singleShot(0, zone, [zone] {
            if (zone)
                SelectionnerTexte(zone);
        });
    }
    return QDialog::eventFilter(objet, evenement);
}

void Gestion_Modeles::keyPressEvent(QKeyEvent* evenement)
{
    if (!ToucheFenetre(evenement))
        QDialog::keyPressEvent(evenement);
}

bool Gestion_Modeles::Form_QueryUnload(bool parUtilisateur) const
{
    return parUtilisateur && !Cmd_Quitter->isEnabled();
}

void Gestion_Modeles::closeEvent(QCloseEvent* evenement)
{
    if (Form_QueryUnload(evenement->spontaneous())) {
        evenement->ignore();
        return;
    }
    QDialog::closeEvent(evenement);
}

void Gestion_Modeles::done(int resultat)
{
    QDialog::done(resultat);
    // A window closed by code during an entry must not leave every guarded
    // command blocked.
    if (enSaisie_)
        DefinirDrapeau(false);
}

void OuvrirEditeurModeles()
{
    Gestion_Modeles editeur(FenetrePrincipale());
    ExecuterModal(editeur);
}
