#pragma once
// The employer settings of the open dossier: identity, the employer's fund
// and the four legal values. Opened from the main menu, or for a new dossier
// with Annuler disabled, so that only a successful OK leaves it.
#include "noyau/shell/ParametresEmployeur.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Gestion_Dossier_Courant : public QDialog {
    Q_OBJECT

public:
    explicit Gestion_Dossier_Courant(QWidget* parent = nullptr);
    ~Gestion_Dossier_Courant() override;

    QLineEdit* LeCodeDuDossier = nullptr;
    QLineEdit* Nom = nullptr;
    QLineEdit* Adresse1 = nullptr;
    QLineEdit* Adresse2 = nullptr;
    QLineEdit* CodePostal = nullptr;
    QLineEdit* Adresse3 = nullptr;
    QLineEdit* SIRET = nullptr;
    QLineEdit* CodeAPE = nullptr;
    QComboBox* CaisseSS = nullptr;
    QLabel* NomCaisseSS = nullptr;
    QLineEdit* HoraireMensuel = nullptr;
    QLineEdit* PlafondSS = nullptr;
    QLineEdit* SMICHoraire = nullptr;
    QLineEdit* PlafondSSJour = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Annuler = nullptr;

public slots:
    void Form_Load();
    void Form_Activate();
    void CaisseSS_Click();
    void OK_Click();
    void Annuler_Click();

protected:
    void showEvent(QShowEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void reject() override;
    void done(int resultat) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Form_Unload();
    QLineEdit* Zone(int longueur, bool aDroite = false);

    QString AncienDossierSortie;
    ValeursLegales ValeursOuverture;
    bool decharge_ = false;
};

// Opens the window modally. `nouveauDossier`: Annuler is disabled, so the
// window is left only through a successful OK.
void OuvrirParametresEmployeur(bool nouveauDossier);

// Gives the main menu's "Données sur l'employeur" command this window, and
// makes it the settings a new dossier opens with.
void EnregistrerOuvertureGestionDossierCourant();
