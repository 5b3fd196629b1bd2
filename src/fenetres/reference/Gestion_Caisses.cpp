#include "fenetres/reference/Gestion_Caisses.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ListesCodesCombos.h"
#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/OuvertureReference.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reference/DrapeauxSaisie.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void Choisir(QComboBox* liste, int position)
{
    liste->setCurrentIndex(position >= 0 && position < liste->count() ? position : -1);
}

} // namespace

Gestion_Caisses::Gestion_Caisses(QWidget* parent) : EditeurBase(DrapeauxSaisie::Caisses, parent)
{
    setObjectName(QStringLiteral("Gestion_Caisses"));
    FrameEntete = new QFrame(this);
    FrameEntete->setFrameShape(QFrame::StyledPanel);
    CaisseSS = new QComboBox(FrameEntete);
    CaisseSS->setObjectName(QStringLiteral("CaisseSS"));
    CaisseSS->setMinimumContentsLength(10);
    AjouterCaisse = NouveauBouton(FrameEntete, "AjouterCaisse", QStringLiteral("&Ajouter (+)"));
    Modifier = NouveauBouton(FrameEntete, "Modifier", QStringLiteral("&Modifier"));
    Quitter = NouveauBouton(FrameEntete, "Quitter", QStringLiteral("&Fermer"));
    auto* entete = new QHBoxLayout(FrameEntete);
    entete->addWidget(new QLabel(QStringLiteral("Code"), FrameEntete));
    entete->addWidget(CaisseSS);
    entete->addStretch();
    entete->addWidget(AjouterCaisse);
    entete->addWidget(Modifier);
    entete->addWidget(Quitter);

    auto* mise = new QVBoxLayout(this);
    mise->addWidget(FrameEntete);
    mise->addWidget(ConstruireSaisie());

    DefinirBoutons(AjouterCaisse, Quitter, Valider, Abandonner);
    connect(CaisseSS, &QComboBox::activated, this, &Gestion_Caisses::CaisseSS_Click);
    connect(AjouterCaisse, &QPushButton::clicked, this, &Gestion_Caisses::AjouterCaisse_Click);
    connect(Modifier, &QPushButton::clicked, this, &Gestion_Caisses::Modifier_Click);
    connect(Abandonner, &QPushButton::clicked, this, &Gestion_Caisses::Abandonner_Click);
    connect(Valider, &QPushButton::clicked, this, &Gestion_Caisses::Valider_Click);
    Form_Load();
}

Gestion_Caisses::~Gestion_Caisses()
{
    DebrancherControles();
}

QWidget* Gestion_Caisses::ConstruireSaisie()
{
    FrameSaisie = new QFrame(this);
    FrameSaisie->setFrameShape(QFrame::StyledPanel);
    CodeCaisse = NouvelleZone(FrameSaisie, "CodeCaisse", 8);
    Nom = NouvelleZone(FrameSaisie, "Nom", 35);
    Adresse1 = NouvelleZone(FrameSaisie, "Adresse1", 40);
    Adresse2 = NouvelleZone(FrameSaisie, "Adresse2", 40);
    CodePostal = NouvelleZone(FrameSaisie, "CodePostal", 5);
    Adresse3 = NouvelleZone(FrameSaisie, "Adresse3", 35);
    NumeroAffiliation = NouvelleZone(FrameSaisie, "NumeroAffiliation", 30);
    PlafondReference = NouvelleZone(FrameSaisie, "PlafondReference", 9);
    PlafondReference->setAlignment(Qt::AlignRight);
    for (QLineEdit* z : {CodeCaisse, Nom, Adresse3, NumeroAffiliation})
        FiltrerToucheMajuscule(z);
    FiltrerToucheChiffre(CodePostal);
    FiltrerToucheNombre(PlafondReference);
    CodePostal->setMaximumWidth(80);

    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Code"), FrameSaisie), 0, 0);
    grille->addWidget(CodeCaisse, 0, 1);
    auto* nom = new QLabel(QStringLiteral("&Nom"), FrameSaisie);
    nom->setBuddy(Nom);
    grille->addWidget(nom, 1, 0);
    grille->addWidget(Nom, 1, 1, 1, 2);
    auto* adresse = new QLabel(QStringLiteral("&Adresse"), FrameSaisie);
    adresse->setBuddy(Adresse1);
    grille->addWidget(adresse, 2, 0);
    grille->addWidget(Adresse1, 2, 1, 1, 2);
    grille->addWidget(Adresse2, 3, 1, 1, 2);
    grille->addWidget(new QLabel(QStringLiteral("Code postal et ville"), FrameSaisie), 4, 0);
    grille->addWidget(CodePostal, 4, 1);
    grille->addWidget(Adresse3, 4, 2);
    grille->addWidget(new QLabel(QString::fromUtf8("Numéro d'affiliation à la caisse"), FrameSaisie), 5, 0);
    grille->addWidget(NumeroAffiliation, 5, 1, 1, 2);
    grille->addWidget(new QLabel(QString::fromUtf8("Plafond de référence (P)"), FrameSaisie), 6, 0);
    grille->addWidget(PlafondReference, 6, 1);

    Valider = NouveauBouton(FrameSaisie, "Valider", QStringLiteral("&Valider"));
    Abandonner = NouveauBouton(FrameSaisie, "Abandonner", QStringLiteral("A&bandonner"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Valider);
    boutons->addWidget(Abandonner);

    auto* mise = new QVBoxLayout(FrameSaisie);
    mise->addLayout(grille);
    mise->addWidget(ConstruireTranches());
    mise->addLayout(boutons);
    return FrameSaisie;
}

QWidget* Gestion_Caisses::ConstruireTranches()
{
    auto* cadre = new QGroupBox(QStringLiteral("Tranches"), FrameSaisie);
    auto* grille = new QGridLayout(cadre);
    for (int i = 0; i < kNombreTranches; ++i) {
        const auto n = static_cast<size_t>(i);
        CodeTranche[n] = NouvelleZone(cadre, "CodeTranche", 3);
        FiltrerToucheMajuscule(CodeTranche[n]);
        CodeTranche[n]->setMaximumWidth(CodeTranche[n]->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
        Plancher[n] = new QComboBox(cadre);
        Plancher[n]->setObjectName(QStringLiteral("Plancher%1").arg(i));
        Plafond[n] = new QComboBox(cadre);
        Plafond[n]->setObjectName(QStringLiteral("Plafond%1").arg(i));
        CodeTranche[n]->setObjectName(QStringLiteral("CodeTranche%1").arg(i));
        grille->addWidget(new QLabel(QStringLiteral("Code"), cadre), i, 0);
        grille->addWidget(CodeTranche[n], i, 1);
        grille->addWidget(new QLabel(QStringLiteral("de"), cadre), i, 2);
        grille->addWidget(Plancher[n], i, 3);
        grille->addWidget(new QLabel(QString::fromUtf8("P à"), cadre), i, 4);
        grille->addWidget(Plafond[n], i, 5);
        grille->addWidget(new QLabel(QStringLiteral("P"), cadre), i, 6);
    }
    grille->setColumnStretch(7, 1);
    return cadre;
}

void Gestion_Caisses::Form_Load()
{
    // Its figures may no longer hold once a fund changes.
    Ouvrir(LesOuvertures().DechargerRecapitulatif1);
    CentrerFeuilleSur(this, FenetrePrincipale());
    setWindowTitle(QStringLiteral("Gestion des caisses de recouvrement"));
    setWindowIcon(FrmImages::Instance().IconeCaisse);
    RemplirComboCaisses(CaisseSS);
    for (int i = 0; i < kNombreTranches; ++i) {
        for (QComboBox* liste : {Plancher[static_cast<size_t>(i)], Plafond[static_cast<size_t>(i)]}) {
            liste->clear();
            for (int m = 0; m <= kMultipleTrancheMaxi; ++m)
                liste->addItem(FormaterNombre(m, QStringLiteral("0")));
        }
    }
    ModeConsultation();
}

void Gestion_Caisses::Form_Activate()
{
    if (!CodeCaisseAModifier.isEmpty() && CaisseSS->isEnabled()) {
        CaisseSS->setCurrentIndex(CaisseSS->findText(CodeCaisseAModifier, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (CaisseSS->currentIndex() >= 0)
            CaisseSS_Click();
    }
}

void Gestion_Caisses::Form_Unload()
{
    CodeCaisseAModifier.clear();
}

void Gestion_Caisses::ActiverChamps(bool actifs)
{
    for (QLineEdit* z : {Nom, Adresse1, Adresse2, CodePostal, Adresse3, NumeroAffiliation, PlafondReference})
        z->setEnabled(actifs);
    for (int i = 0; i < kNombreTranches; ++i) {
        const auto n = static_cast<size_t>(i);
        CodeTranche[n]->setEnabled(actifs);
        Plancher[n]->setEnabled(actifs);
        Plafond[n]->setEnabled(actifs);
    }
}

void Gestion_Caisses::ModeConsultation()
{
    EntrerModeConsultation();
    CaisseSS->setEnabled(true);
    CodeCaisse->setEnabled(false);
    ActiverChamps(false);
    Modifier->setEnabled(true);
    EffacerCaisse();
    CaisseSS_Click();
}

void Gestion_Caisses::ModeSaisie()
{
    EntrerModeSaisie();
    CaisseSS->setEnabled(false);
    Modifier->setEnabled(false);
    CodeCaisse->setEnabled(NumeroCaisseCourante == LeDossier().NbCaisses + 1);
    ActiverChamps(true);
}

void Gestion_Caisses::EffacerCaisse()
{
    for (QLineEdit* z : {CodeCaisse, Nom, Adresse1, Adresse2, CodePostal, Adresse3, NumeroAffiliation})
        z->clear();
    PlafondReference->setText(FormaterNombre(0, QStringLiteral("0.00")));
    for (int i = 0; i < kNombreTranches; ++i) {
        const auto n = static_cast<size_t>(i);
        CodeTranche[n]->clear();
        Plancher[n]->setCurrentIndex(-1);
        Plafond[n]->setCurrentIndex(-1);
    }
    AncienPlafondReference = 0;
}

void Gestion_Caisses::AfficherSaisie(const SaisieCaisse& s)
{
    CodeCaisse->setText(s.Code);
    Nom->setText(s.Nom);
    Adresse1->setText(s.Adresse1);
    Adresse2->setText(s.Adresse2);
    CodePostal->setText(s.CodePostal);
    Adresse3->setText(s.Ville);
    NumeroAffiliation->setText(s.NumeroAffiliation);
    PlafondReference->setText(s.PlafondReference);
    for (size_t i = 0; i < s.Tranches.size(); ++i) {
        CodeTranche[i]->setText(s.Tranches[i].Code);
        Choisir(Plancher[i], s.Tranches[i].Plancher);
        Choisir(Plafond[i], s.Tranches[i].Plafond);
    }
}

void Gestion_Caisses::AfficherCaisse()
{
    EffacerCaisse();
    AfficherSaisie(SaisieDeCaisse(CaisseCourante));
    AncienPlafondReference = CaisseCourante.PlafondReference;
}

SaisieCaisse Gestion_Caisses::LireSaisie() const
{
    SaisieCaisse s;
    s.Code = CodeCaisse->text();
    s.Nom = Nom->text();
    s.Adresse1 = Adresse1->text();
    s.Adresse2 = Adresse2->text();
    s.CodePostal = CodePostal->text();
    s.Ville = Adresse3->text();
    s.NumeroAffiliation = NumeroAffiliation->text();
    s.PlafondReference = PlafondReference->text();
    for (size_t i = 0; i < s.Tranches.size(); ++i) {
        s.Tranches[i].Code = CodeTranche[i]->text();
        s.Tranches[i].Plancher = Plancher[i]->currentIndex();
        s.Tranches[i].Plafond = Plafond[i]->currentIndex();
    }
    return s;
}

void Gestion_Caisses::CaisseSS_Click()
{
    if (!CaisseSS->isEnabled())
        return;
    QString code = CaisseSS->currentText();
    NumeroCaisseCourante = IndexCaisse(code);
    const bool trouvee =
        NumeroCaisseCourante >= 1 && LireEnr(kFichierCaisses, NumeroCaisseCourante, &CaisseCourante);
    if (trouvee) {
        AfficherCaisse();
    } else {
        NumeroCaisseCourante = 0;
        EffacerCaisse();
    }
    SuivreChoix(trouvee, Modifier);
}

void Gestion_Caisses::AjouterCaisse_Click()
{
    AjouterCaisse->setFocus();
    CaisseSS->setCurrentIndex(-1);
    ModeConsultation();
    NumeroCaisseCourante = LeDossier().NbCaisses + 1;
    ModeSaisie();
}

void Gestion_Caisses::Modifier_Click()
{
    Modifier->setFocus();
    ModeSaisie();
}

void Gestion_Caisses::Abandonner_Click()
{
    ModeConsultation();
    CaisseSS->setCurrentIndex(-1);
    CaisseSS_Click();
}

void Gestion_Caisses::Valider_Click()
{
    Valider->setFocus();
    SaisieCaisse saisie = LireSaisie();
    const ControleCaisse controle = VerifierCaisse(saisie, NumeroCaisseCourante);
    if (controle.message != 0) {
        AfficherErreur(controle.message);
        QLineEdit* champ = controle.champ == ChampCaisse::Code ? CodeCaisse : PlafondReference;
        champ->setFocus();
        return;
    }
    EnrCaisse caisse = CaisseCourante;
    if (NumeroCaisseCourante == LeDossier().NbCaisses + 1)
        caisse = EnrCaisse();
    RemplirCaisse(saisie, controle.plafond, caisse);
    AfficherSaisie(saisie);
    // A failed write has been reported; the entry stays as typed.
    if (!EnregistrerCaisse(NumeroCaisseCourante, caisse, AncienPlafondReference))
        return;
    CaisseCourante = caisse;
    ModeConsultation();
    RemplirComboCaisses(CaisseSS);
    CaisseSS->setCurrentIndex(-1);
    CaisseSS_Click();
    if (!CodeCaisseAModifier.isEmpty())
        accept();
}

void OuvrirGestionCaisses(const QString& codeAModifier)
{
    Gestion_Caisses fenetre(FenetrePrincipale());
    fenetre.CodeCaisseAModifier = codeAModifier;
    ExecuterModal(fenetre);
}
