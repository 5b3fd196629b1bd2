#include "fenetres/reference/Gestion_salaries.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ListesCodesCombos.h"
#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/OuvertureReference.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/reference/DrapeauxSaisie.h"
#include "noyau/reference/Salaries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ChampsEnr::SansBlancsFinals;

namespace {

const QString kStyleInfo = QStringLiteral("background-color: rgb(247, 242, 181); color: rgb(1, 71, 107);");

QComboBox* Liste(QWidget* parent, const char* nom)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

QLabel* Libelle(QWidget* parent, const char* texte)
{
    return new QLabel(QString::fromUtf8(texte), parent);
}

} // namespace

Gestion_salaries::Gestion_salaries(QWidget* parent) : EditeurBase(DrapeauxSaisie::Salaries, parent)
{
    setObjectName(QStringLiteral("Gestion_salaries"));
    auto* mise = new QVBoxLayout(this);
    mise->addWidget(ConstruireEntete());
    mise->addWidget(ConstruireSaisie(), 1);
    DefinirBoutons(AjouterSalarie, Quitter, Valider, Abandonner);

    connect(Codes_Salaries, &QComboBox::activated, this, &Gestion_salaries::Codes_Salaries_Click);
    connect(AjouterSalarie, &QPushButton::clicked, this, &Gestion_salaries::AjouterSalarie_Click);
    connect(Modifier, &QPushButton::clicked, this, &Gestion_salaries::Modifier_Click);
    connect(Valider, &QPushButton::clicked, this, &Gestion_salaries::Valider_Click);
    connect(Abandonner, &QPushButton::clicked, this, &Gestion_salaries::Abandonner_Click);
    connect(Combo_Sexe, &QComboBox::activated, this, &Gestion_salaries::Combo_Sexe_Click);
    connect(Check_Etranger, &QCheckBox::clicked, this, &Gestion_salaries::Check_Etranger_Click);
    connect(CaisseSS, &QComboBox::activated, this, &Gestion_salaries::CaisseSS_Click);
    Form_Load();
}

Gestion_salaries::~Gestion_salaries()
{
    DebrancherControles();
}

QWidget* Gestion_salaries::ConstruireEntete()
{
    FrameEntete = new QFrame(this);
    PictureHaut = new QFrame(FrameEntete);
    PictureHaut->setFrameShape(QFrame::StyledPanel);
    Codes_Salaries = Liste(PictureHaut, "Codes_Salaries");
    Codes_Salaries->setMinimumContentsLength(10);
    Modifier = NouveauBouton(PictureHaut, "Modifier", QStringLiteral("&Modifier"));
    AjouterSalarie = NouveauBouton(PictureHaut, "AjouterSalarie", QStringLiteral("&Ajouter (+)"));
    Quitter = NouveauBouton(PictureHaut, "Quitter", QStringLiteral("&Fermer"));
    auto* barre = new QHBoxLayout(PictureHaut);
    barre->addWidget(Libelle(PictureHaut, "Code"));
    barre->addWidget(Codes_Salaries);
    barre->addStretch();
    barre->addWidget(Modifier);
    barre->addWidget(AjouterSalarie);
    barre->addWidget(Quitter);
    auto* mise = new QVBoxLayout(FrameEntete);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(PictureHaut);
    return FrameEntete;
}

QWidget* Gestion_salaries::ConstruireSaisie()
{
    FrameSaisie = new QFrame(this);
    FrameSaisie->setFrameShape(QFrame::StyledPanel);
    QWidget* f = FrameSaisie;
    CodeSalarie = NouvelleZone(f, "CodeSalarie", 8);
    Combo_Sexe = Liste(f, "Combo_Sexe");
    Civilite = NouvelleZone(f, "Civilite", 4);
    Nom_de_naissance = NouvelleZone(f, "Nom_de_naissance", 25);
    Nom_d_epouse = NouvelleZone(f, "Nom_d_epouse", 25);
    Prenom = NouvelleZone(f, "Prenom", 25);
    Date_de_naissance = NouvelleZone(f, "Date_de_naissance", 10);
    Lieu_de_naissance = NouvelleZone(f, "Lieu_de_naissance", 30);
    Check_Etranger = new QCheckBox(QStringLiteral("Etranger de nationalité"), f);
    Check_Etranger->setText(QString::fromUtf8("Etranger de nationalité"));
    Check_Etranger->setObjectName(QStringLiteral("Check_Etranger"));
    Nationalite = NouvelleZone(f, "Nationalite", 15);
    Numero_de_SS = NouvelleZone(f, "Numero_de_SS", 25);
    Adresse1 = NouvelleZone(f, "Adresse1", 40);
    Adresse2 = NouvelleZone(f, "Adresse2", 40);
    CodePostal = NouvelleZone(f, "CodePostal", 5);
    Adresse3 = NouvelleZone(f, "Adresse3", 35);
    Nature_emploi = NouvelleZone(f, "Nature_emploi", 30);
    Combo_CIDPZ = Liste(f, "Combo_CIDPZ");
    Date_entree = NouvelleZone(f, "Date_entree", 10);
    Date_sortie = NouvelleZone(f, "Date_sortie", 10);
    CaisseSS = Liste(f, "CaisseSS");
    CaisseSS->setMinimumContentsLength(10);
    NomCaisseSS = new QLabel(f);
    NomCaisseSS->setObjectName(QStringLiteral("NomCaisseSS"));
    Label_Info = new QLabel(f);
    Label_Info->setObjectName(QStringLiteral("Label_Info"));
    Label_Info->setWordWrap(true);
    for (QLineEdit* z : {CodeSalarie, Civilite, Nom_de_naissance, Nom_d_epouse, Lieu_de_naissance, Adresse3})
        FiltrerToucheMajuscule(z);
    FiltrerToucheChiffre(CodePostal);

    auto* g = new QGridLayout;
    int l = 0;
    g->addWidget(Libelle(f, "Code"), l, 0);
    g->addWidget(CodeSalarie, l, 1);
    g->addWidget(Libelle(f, "Sexe"), l, 2);
    g->addWidget(Combo_Sexe, l, 3);
    g->addWidget(Libelle(f, "Civilité"), l, 4);
    g->addWidget(Civilite, l++, 5);
    g->addWidget(Libelle(f, "Nom de naissance"), l, 0);
    g->addWidget(Nom_de_naissance, l, 1, 1, 2);
    g->addWidget(Libelle(f, "Nom d'épouse"), l, 3);
    g->addWidget(Nom_d_epouse, l++, 4, 1, 2);
    g->addWidget(Libelle(f, "Prénom"), l, 0);
    g->addWidget(Prenom, l++, 1, 1, 2);
    g->addWidget(Libelle(f, "Né(e) le"), l, 0);
    g->addWidget(Date_de_naissance, l, 1);
    g->addWidget(Libelle(f, "à"), l, 2);
    g->addWidget(Lieu_de_naissance, l++, 3, 1, 3);
    g->addWidget(Check_Etranger, l, 0, 1, 2);
    g->addWidget(Nationalite, l++, 2, 1, 2);
    g->addWidget(Libelle(f, "Numéro de sécurité sociale"), l, 0);
    g->addWidget(Numero_de_SS, l++, 1, 1, 3);
    QLabel* adresse = Libelle(f, "&Adresse");
    adresse->setBuddy(Adresse1);
    g->addWidget(adresse, l, 0);
    g->addWidget(Adresse1, l++, 1, 1, 5);
    g->addWidget(Adresse2, l++, 1, 1, 5);
    g->addWidget(Libelle(f, "Code postal et ville"), l, 0);
    g->addWidget(CodePostal, l, 1);
    g->addWidget(Adresse3, l++, 2, 1, 4);
    g->addWidget(Libelle(f, "Nature de l'emploi"), l, 0);
    g->addWidget(Nature_emploi, l, 1, 1, 3);
    g->addWidget(Libelle(f, "CIDPZ"), l, 4);
    g->addWidget(Combo_CIDPZ, l++, 5);
    g->addWidget(Libelle(f, "Date d'entrée"), l, 0);
    g->addWidget(Date_entree, l, 1);
    g->addWidget(Libelle(f, "Date de sortie*"), l, 2);
    g->addWidget(Date_sortie, l++, 3);
    g->addWidget(Libelle(f, "Caisse de S.S."), l, 0);
    g->addWidget(CaisseSS, l, 1);
    g->addWidget(NomCaisseSS, l++, 2, 1, 4);
    g->addWidget(Label_Info, l++, 0, 1, 6);

    PictureBas = new QFrame(f);
    Valider = NouveauBouton(PictureBas, "Valider", QStringLiteral("&Valider"));
    Abandonner = NouveauBouton(PictureBas, "Abandonner", QStringLiteral("A&bandonner"));
    auto* bas = new QHBoxLayout(PictureBas);
    bas->setContentsMargins(0, 0, 0, 0);
    bas->addStretch();
    bas->addWidget(Valider);
    bas->addWidget(Abandonner);

    auto* mise = new QVBoxLayout(f);
    mise->addLayout(g);
    mise->addStretch();
    mise->addWidget(PictureBas);
    return FrameSaisie;
}

QList<QWidget*> Gestion_salaries::Champs() const
{
    return {CodeSalarie, Combo_Sexe, Civilite, Nom_de_naissance, Nom_d_epouse, Prenom, Date_de_naissance,
            Lieu_de_naissance, Check_Etranger, Nationalite, Numero_de_SS, Adresse1, Adresse2, CodePostal,
            Adresse3, Nature_emploi, Combo_CIDPZ, Date_entree, Date_sortie, CaisseSS};
}

void Gestion_salaries::Form_Load()
{
    CentrerFeuilleSur(this, FenetrePrincipale());
    setWindowTitle(QString::fromUtf8("Personnel rémunéré"));
    setWindowIcon(FrmImages::Instance().IconeSalarie);
    NomCaisseSS->setStyleSheet(kStyleInfo);
    Label_Info->setStyleSheet(kStyleInfo);
    Combo_Sexe->addItems(ElementsSexe());
    Combo_CIDPZ->addItems(ElementsTypeContrat());
    Label_Info->setText(LireMessage(MessagesSalaries::TexteAide));
    ModeConsultationSalarie();
}

void Gestion_salaries::Form_Activate()
{
    RemplirComboSalaries(Codes_Salaries, true);
    RemplirComboCaisses(CaisseSS);
    if (CodeSalarieAModifier.isEmpty())
        return;
    if (CodeSalarieAModifier == CodesAction::AjouterSalarie) {
        if (AjouterSalarie->isEnabled())
            AjouterSalarie_Click();
        return;
    }
    if (!Codes_Salaries->isEnabled())
        return;
    Codes_Salaries->setCurrentIndex(Codes_Salaries->findText(CodeSalarieAModifier, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (Codes_Salaries->currentIndex() < 0)
        return;
    Codes_Salaries_Click();
    if (NumeroSalarieCourant > 0)
        Modifier_Click();
}

void Gestion_salaries::Form_Unload()
{
    CodeSalarieAModifier.clear();
}

void Gestion_salaries::ModeConsultationSalarie()
{
    EntrerModeConsultation();
    ViderFicheSalarie();
    for (QWidget* champ : Champs())
        champ->setEnabled(false);
    PictureBas->setEnabled(false);
    Codes_Salaries->setEnabled(true);
    Modifier->setEnabled(true);
    PictureHaut->setEnabled(true);
    Codes_Salaries_Click();
}

void Gestion_salaries::DebutSaisieSalarie()
{
    EntrerModeSaisie();
    Codes_Salaries->setEnabled(false);
    Modifier->setEnabled(false);
    PictureHaut->setEnabled(false);
    const bool nouveau = NumeroSalarieCourant == LeDossier().NbSalaries + 1;
    for (QWidget* champ : Champs())
        champ->setEnabled(true);
    CodeSalarie->setEnabled(nouveau);
    Date_sortie->setEnabled(!nouveau);
    Combo_Sexe_Click();
    Check_Etranger_Click();
    PictureBas->setEnabled(true);
}

void Gestion_salaries::ViderFicheSalarie()
{
    for (QWidget* champ : Champs())
        if (auto* zone = qobject_cast<QLineEdit*>(champ))
            zone->clear();
    Combo_Sexe->setCurrentIndex(0);
    Check_Etranger->setChecked(false);
    Combo_CIDPZ->setCurrentIndex(0);
    CaisseSS->setCurrentIndex(-1);
    CaisseSS_Click();
}

void Gestion_salaries::Codes_Salaries_Click()
{
    if (!Codes_Salaries->isEnabled())
        return;
    QString code = Codes_Salaries->currentText();
    NumeroSalarieCourant = IndexSalarie(code);
    const bool trouve =
        NumeroSalarieCourant >= 1 && LireEnr(kFichierPersonnes, NumeroSalarieCourant, &SalarieCourant);
    if (trouve) {
        AfficherSalarie();
    } else {
        NumeroSalarieCourant = 0;
        ViderFicheSalarie();
    }
    SuivreChoix(trouve, Modifier);
}

void Gestion_salaries::AfficherSalarie()
{
    const EnrPersonne& s = SalarieCourant;
    CodeSalarie->setText(SansBlancsFinals(s.CodeSalarie));
    Combo_Sexe->setCurrentIndex(IndexSexe(s.Sexe));
    Combo_Sexe_Click();
    Civilite->setText(SansBlancsFinals(s.Civilite));
    Nom_de_naissance->setText(SansBlancsFinals(s.Nom_de_naissance));
    Nom_d_epouse->setText(SansBlancsFinals(s.Nom_d_epouse));
    Prenom->setText(SansBlancsFinals(s.Prenom));
    Date_de_naissance->setText(SansBlancsFinals(s.Date_de_naissance));
    Lieu_de_naissance->setText(SansBlancsFinals(s.Lieu_de_naissance));
    Check_Etranger->setChecked(s.Etranger);
    Check_Etranger_Click();
    Nationalite->setText(SansBlancsFinals(s.Nationalite));
    Numero_de_SS->setText(SansBlancsFinals(s.Numero_de_SS));
    Adresse1->setText(SansBlancsFinals(s.Adresse1));
    Adresse2->setText(SansBlancsFinals(s.Adresse2));
    CodePostal->setText(SansBlancsFinals(s.CodePostal));
    Adresse3->setText(SansBlancsFinals(s.Adresse3));
    Nature_emploi->setText(SansBlancsFinals(s.Nature_emploi));
    Combo_CIDPZ->setCurrentIndex(IndexTypeContrat(s.TypeContrat));
    Date_entree->setText(SansBlancsFinals(s.Date_entree));
    Date_sortie->setText(SansBlancsFinals(s.Date_sortie));
    AfficherCaisseSalarie();
}

void Gestion_salaries::AfficherCaisseSalarie()
{
    CaisseSS->setCurrentIndex(-1);
    // A fund number outside the funds file names no fund.
    const QString code = CodeCaisse(SalarieCourant.CaisseSS);
    if (!code.isEmpty())
        CaisseSS->setCurrentIndex(CaisseSS->findText(code, Qt::MatchExactly | Qt::MatchCaseSensitive));
    CaisseSS_Click();
}

void Gestion_salaries::Combo_Sexe_Click()
{
    Nom_d_epouse->setEnabled(false);
    if (Combo_Sexe->currentText() != QStringLiteral("F"))
        Nom_d_epouse->clear();
    else if (Combo_Sexe->isEnabled())
        Nom_d_epouse->setEnabled(true);
}

void Gestion_salaries::Check_Etranger_Click()
{
    Nationalite->setEnabled(false);
    if (!Check_Etranger->isChecked())
        Nationalite->clear();
    else if (Check_Etranger->isEnabled())
        Nationalite->setEnabled(true);
}

void Gestion_salaries::CaisseSS_Click()
{
    NomCaisseSS->setText(NomCaisse(CaisseSS->currentText()));
}

void Gestion_salaries::AjouterSalarie_Click()
{
    AjouterSalarie->setFocus();
    Codes_Salaries->setCurrentIndex(-1);
    ModeConsultationSalarie();
    NumeroSalarieCourant = LeDossier().NbSalaries + 1;
    DebutSaisieSalarie();
    SelectionnerCaisseAssociation(CaisseSS);
    CaisseSS_Click();
}

void Gestion_salaries::Modifier_Click()
{
    Modifier->setFocus();
    DebutSaisieSalarie();
}

bool Gestion_salaries::VerifierDate(QLineEdit* zone)
{
    QString texte = zone->text();
    if (!NormaliserDateSaisie(texte)) {
        AfficherErreur(TextesCatalogue::BoiteValeurInvalide);
        zone->setFocus();
        return false;
    }
    zone->setText(texte);
    return true;
}

void Gestion_salaries::LireFiche(EnrPersonne& s) const
{
    s.CodeSalarie = CodeSalarie->text();
    s.Sexe = SexeDeIndex(Combo_Sexe->currentIndex());
    s.Civilite = Civilite->text();
    s.Nom_de_naissance = Nom_de_naissance->text();
    s.Nom_d_epouse = Nom_d_epouse->text();
    s.Prenom = Prenom->text();
    s.Date_de_naissance = Date_de_naissance->text();
    s.Lieu_de_naissance = Lieu_de_naissance->text();
    s.Adresse1 = Adresse1->text();
    s.Adresse2 = Adresse2->text();
    s.CodePostal = CodePostal->text();
    s.Adresse3 = Adresse3->text();
    s.Etranger = Check_Etranger->isChecked();
    s.Nationalite = Nationalite->text();
    s.Numero_de_SS = Numero_de_SS->text();
    s.Nature_emploi = Nature_emploi->text();
    s.TypeContrat = TypeContratDeIndex(Combo_CIDPZ->currentIndex());
    s.Date_entree = Date_entree->text();
    s.Date_sortie = Date_sortie->text();
    QString caisse = CaisseSS->currentText();
    s.CaisseSS = static_cast<qint16>(IndexCaisse(caisse));
}

void Gestion_salaries::Valider_Click()
{
    Valider->setFocus();
    if (!CodeSalarieAccepte(CodeSalarie->text(), NumeroSalarieCourant)) {
        AfficherErreur(MessagesSalaries::CodeRefuse);
        CodeSalarie->setFocus();
        return;
    }
    if (!VerifierDate(Date_de_naissance) || !VerifierDate(Date_entree))
        return;
    // A disabled leaving date (a new employee) is never refused.
    if (Date_sortie->isEnabled() && !VerifierDate(Date_sortie))
        return;
    EnrPersonne salarie = NumeroSalarieCourant == LeDossier().NbSalaries + 1 ? EnrPersonne() : SalarieCourant;
    LireFiche(salarie);
    if (!EnregistrerSalarie(NumeroSalarieCourant, salarie))
        return;
    SalarieCourant = salarie;
    ModeConsultationSalarie();
    RemplirComboSalaries(Codes_Salaries, true);
    Codes_Salaries->setCurrentIndex(-1);
    Codes_Salaries_Click();
    if (!CodeSalarieAModifier.isEmpty())
        accept();
}

void Gestion_salaries::Abandonner_Click()
{
    Codes_Salaries->setCurrentIndex(-1);
    ViderFicheSalarie();
    ModeConsultationSalarie();
}

void OuvrirGestionSalaries(const QString& codeSalarieAModifier)
{
    Gestion_salaries fenetre(FenetrePrincipale());
    fenetre.CodeSalarieAModifier = codeSalarieAModifier;
    ExecuterModal(fenetre);
}
