#pragma once
// The employees editor: browses the employees of the open dossier, adds one
// and modifies one. Employees are never deleted; a leaving date hides them
// from the other windows' lists.
#include "fenetres/reference/EditeurBase.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrPersonne.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class Gestion_salaries : public EditeurBase {
    Q_OBJECT

public:
    explicit Gestion_salaries(QWidget* parent = nullptr);
    ~Gestion_salaries() override;

    // "" to browse, "<AS>" for a new employee, else the code of the
    // employee to modify; acted on when the window activates.
    QString CodeSalarieAModifier;

    EnrPersonne SalarieCourant;
    int NumeroSalarieCourant = 0;

    QFrame *FrameEntete, *FrameSaisie, *PictureHaut, *PictureBas;
    QComboBox *Codes_Salaries, *Combo_Sexe, *Combo_CIDPZ, *CaisseSS;
    QLineEdit *CodeSalarie, *Civilite, *Nom_de_naissance, *Nom_d_epouse, *Prenom, *Date_de_naissance,
        *Lieu_de_naissance, *Nationalite, *Numero_de_SS, *Adresse1, *Adresse2, *CodePostal, *Adresse3,
        *Nature_emploi, *Date_entree, *Date_sortie;
    QCheckBox* Check_Etranger;
    QLabel *NomCaisseSS, *Label_Info;
    QPushButton *Modifier, *AjouterSalarie, *Quitter, *Valider, *Abandonner;

public slots:
    void Codes_Salaries_Click();
    void AjouterSalarie_Click();
    void Modifier_Click();
    void Valider_Click();
    void Abandonner_Click();
    void Combo_Sexe_Click();
    void Check_Etranger_Click();
    void CaisseSS_Click();

protected:
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void Form_Load();
    QWidget* ConstruireEntete();
    QWidget* ConstruireSaisie();
    void ModeConsultationSalarie();
    void DebutSaisieSalarie();
    void ViderFicheSalarie();
    void AfficherSalarie();
    void AfficherCaisseSalarie();
    bool VerifierDate(QLineEdit* zone);
    void LireFiche(EnrPersonne& salarie) const;
    QList<QWidget*> Champs() const;
};
