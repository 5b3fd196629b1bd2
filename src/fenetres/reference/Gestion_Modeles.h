#pragma once
// The payslip template editor: browses the templates of the open dossier,
// creates, modifies and duplicates one, its lines edited in place in a grid.
// Templates are never deleted. After each save the payslip window is
// closed, so that it reads the templates afresh when it is next opened.
#include "fenetres/reference/EditeurBase.h"
#include "noyau/common/EnrModele.h"
#include "noyau/reference/Modeles.h"

class Grille;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

class Gestion_Modeles : public EditeurBase {
    Q_OBJECT

public:
    explicit Gestion_Modeles(QWidget* parent = nullptr);
    ~Gestion_Modeles() override;

    EnrModele ModeleCourant;
    int NumeroModeleCourant = 0;

    QFrame *FrameEntete, *Frame2, *Picture1, *Picture2;
    QComboBox *ComboListeModeles, *ComboCodesCotisations;
    QLineEdit *Code, *Libelle, *LibelleCotisation;
    Grille* ListeCotisations;
    QToolButton* InterroCotisation;
    QPushButton *Cmd_Modifier, *cmd_dupliquer, *Cmd_AjouterModele, *Cmd_Quitter, *Cmd_AjouterLigne, *Cmd_Inserer,
        *Cmd_Supprimer, *Cmd_monter, *Cmd_Descendre, *Cmd_Valider, *Cmd_Abandonner;

    void Affichage(bool complet);
    void FinSaisie();
    bool SaisieLigneVisible() const;

public slots:
    void ComboListeModeles_Change();
    void Cmd_AjouterModele_Click();
    void Cmd_Modifier_Click();
    void cmd_dupliquer_Click();
    void ListeCotisations_Click();
    void ListeCotisations_DblClick();
    void ListeCotisations_KeyDown(int& code, int majuscules);
    void Cmd_AjouterLigne_Click();
    void Cmd_Inserer_Click();
    void Cmd_Supprimer_Click();
    void Cmd_monter_Click();
    void Cmd_Descendre_Click();
    void ComboCodesCotisations_Change();
    void InterroCotisation_Click();
    void Cmd_Valider_Click();
    void Cmd_Abandonner_Click();

protected:
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Form_Load();
    QWidget* ConstruireEntete();
    QWidget* ConstruireModele();
    void ConstruireSaisieLigne();
    void DebutSaisie();
    void MasquerSaisieLigne();
    void AfficherSaisieLigne();
    void PlacerSaisieLigne();
    void DimensionnerColonnes();
    void EffacerModele();
    void InsererLigneVide(int ligne);
    QVector<LigneModele> LignesGrille() const;
    QStringList CodesLignes() const;
    void RemplirGrille(const QVector<LigneModele>& lignes);
    // The grid refilled after a line command, `selection` then selected.
    void RemplacerLignes(const QVector<LigneModele>& lignes, int selection);
    bool ToucheFenetre(QKeyEvent* touche);
};
