#pragma once
// The funds editor: browses, adds and modifies the collection funds of the
// open dossier with their reference ceiling and three tranches. Storing a
// fund rewrites the floors and ceilings of the line types linked to it.
#include "fenetres/reference/EditeurBase.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/reference/Caisses.h"

#include <array>

class QComboBox;
class QFrame;
class QLineEdit;

class Gestion_Caisses : public EditeurBase {
    Q_OBJECT

public:
    explicit Gestion_Caisses(QWidget* parent = nullptr);
    ~Gestion_Caisses() override;

    // The fund to show when the window activates ("" for none); a window
    // opened with a code closes after its first save.
    QString CodeCaisseAModifier;

    EnrCaisse CaisseCourante;
    int NumeroCaisseCourante = 0;
    double AncienPlafondReference = 0;

    QFrame *FrameEntete, *FrameSaisie;
    QComboBox* CaisseSS;
    QLineEdit *CodeCaisse, *Nom, *Adresse1, *Adresse2, *CodePostal, *Adresse3, *NumeroAffiliation,
        *PlafondReference;
    std::array<QLineEdit*, kNombreTranches> CodeTranche{};
    std::array<QComboBox*, kNombreTranches> Plancher{};
    std::array<QComboBox*, kNombreTranches> Plafond{};
    QPushButton *AjouterCaisse, *Modifier, *Quitter, *Valider, *Abandonner;

public slots:
    void CaisseSS_Click();
    void AjouterCaisse_Click();
    void Modifier_Click();
    void Abandonner_Click();
    void Valider_Click();

protected:
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void Form_Load();
    QWidget* ConstruireSaisie();
    QWidget* ConstruireTranches();
    void ModeConsultation();
    void ModeSaisie();
    void EffacerCaisse();
    void AfficherCaisse();
    void AfficherSaisie(const SaisieCaisse& saisie);
    SaisieCaisse LireSaisie() const;
    void ActiverChamps(bool actifs);
};
