#pragma once
// The payslip window: one monthly payslip created from a template or from
// the employee's previous payslip, loaded, edited line by line, computed and
// handed to storage. The payslip lives here as the computation's rows; the
// grid shows them and every figure comes from the computation.
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/payslips/SaisieLigne.h"
#include "noyau/payslips/ValidationBulletin.h"
#include "noyau/common/EnrBulletin.h"

#include <QWidget>
#include <memory>

class CalculBulletin;
class DossierCalcul;
class Grille;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class Gestion_bulletins : public QWidget {
    Q_OBJECT
public:
    explicit Gestion_bulletins(QWidget* parent = nullptr);
    ~Gestion_bulletins() override;

    // Requests handed in by other windows, acted on at the next activation.
    void SetNumeroBulletinImporte(int numero);
    void SetActionImportee(const QString& action);
    void SetCodeSalariePourAjouter(const QString& code);
    QString ActionImportee() const { return actionImportee_; }

    // The dossier the computation reads: the open dossier's files unless a
    // test gives another.
    void DefinirDossierCalcul(std::shared_ptr<const DossierCalcul> dossier);
    const DossierCalcul& Dossier() const { return *dossier_; }

    // Window-held state.
    int NumeroBulletinCourant = 0;
    EnrBulletin BulletinCourant;
    BulletinEnCours Bulletin;
    QString PeriodePlancher;
    int ColonneCourante = 1;

    // Top frame and tabs.
    QLineEdit* NumeroBulletin;
    QPushButton *ModifierBulletin, *AjouterBulletin, *SupprimerBulletin, *Quitter;
    QTabWidget* SSTab1;
    // Header tab.
    QComboBox* CodeSalarie;
    QLabel* NomSalarie;
    QPushButton* DonneesSalarie;
    QComboBox *MoisFeuille, *AnneeFeuille, *ComboCaisseSS, *ModeVersement, *ComboModeles;
    QToolButton* InterroCaisse;
    QLineEdit *LibelleFeuille, *DateVersement, *HeuresTravailleesNormales, *SMICHoraire, *TxAbattementCSG,
        *JoursTravailles, *TxAbattementFraisProfessionnels, *BaseForfaitaire;
    QPlainTextEdit *TextHautBulletin, *TextBasBulletin;
    QLabel *Label_LibelleModele, *Label_Info;
    // Lines tab and its line editor.
    Grille* ListeCotisations;
    QPushButton *CalculerEnvers, *AjouterLigne, *InsererLigne, *SupprimerLigne;
    QLineEdit* Remuneration;
    QComboBox* ComboCodesCotisations;
    QToolButton* InterroCotisation;
    QLineEdit *LibelleCotisation, *MontantBase, *TauxSalarial, *MontantSalarial, *TauxPatronal, *MontantPatronal;
    // Paid-leave tab.
    QLineEdit *CongesAcquisMois, *CongesPrisMois, *CongesRestant, *CongesAcquisN;
    QCheckBox* CheckClotureConges;
    QPushButton *Valider, *Abandonner;

    // Life of the window and of a payslip.
    void Form_Activate();
    void Form_Deactivate();
    // The status-bar help of the tab shown: the lines tab has one.
    QString AideOnglet() const;
    void InitialiserFormulaire();
    void NouveauBulletin(bool effacerSalarie);
    void DebutSaisieBulletin();
    void ActiverSaisieEntete();
    void AjouterBulletin_Click();
    void ModifierBulletin_Click();
    void SupprimerBulletin_Click();
    void Valider_Click();
    void Abandonner_Click();
    void Quitter_Click();
    void CodeSalarie_Click();
    // The clerk chose another month or year.
    void Periode_Change();
    void ComboModeles_Click();
    void SSTab1_ChangementOnglet(int onglet);
    void CheckClotureConges_Click();
    void LibelleFeuille_GotFocus();
    // Shows a payslip held in memory as if it had been loaded (tests and
    // the other windows' previews).
    void AfficherBulletinEnCours(const BulletinEnCours& bulletin);

    // Lines: editor, rows, grid commands, computation.
    void OuvrirSaisieLigne();
    void FermerSaisieLigne();
    void ViderSaisieLigne();
    bool SaisieLigneOuverte() const;
    // The open editor's number box holding figures that make no one number;
    // null when there is none.
    QLineEdit* ZoneNombreInachevee() const;
    // Keeps the editor open over such a box, told with box 200 and the box
    // selected; false when there is none.
    bool RefuserZoneInachevee();
    void ComboCodesCotisations_Change();
    void ZoneNombre_Change(QLineEdit* zone);
    void AjouterLigne_Click();
    void InsererLigne_Click();
    void SupprimerLigne_Click();
    void ListeCotisations_RowChange();
    void ListeCotisations_ModifierLigne();
    void ListeCotisations_KeyDown(int& code, int majuscules);
    void ExecuterActionLigne(const QString& action);
    void AfficherMenuLignes();
    void InterroCotisation_Click();
    void CalculerEnvers_Click();
    void CalculerBulletin();
    void DimensionnerColonnes();
    // Twips the code column needs for the code box and its lookup button.
    double LargeurColonneCode() const;
    // Empties the payslip list's grid, so that it lists again from the file.
    static void RafraichirListeBulletins();

    // The rows shown again after the computation changed them.
    void AfficherLignes();
    // The rows of another payslip just put into the window: shown from the
    // grid's top, with no row chosen.
    void AfficherLignesAutreBulletin();

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QWidget* ConstruireEntete();
    QWidget* ConstruireCorps();
    QWidget* ConstruireConges();
    void Connecter();
    void Form_Load();
    bool Form_KeyDown(int touche, Qt::KeyboardModifiers modificateurs);
    void LireEntete();
    void AfficherEntete();
    void AfficherConges(const CompteursConges& conges);
    void AfficherSalarie();
    // The boxes as the checks read them, and the user put back where a
    // check stopped.
    SaisieBulletin LireSaisie() const;
    void Refuser(const RefusSaisie& refus);
    // The header checks when the header tab is left; true when the header
    // may be opened.
    bool ControlerEnteteEnSortie();
    void AfficherLigne(int ligne);
    void AfficherRemuneration();
    void RemplirZonesDepuisLigne(int ligne);
    void ActiverZonesNombres(const ZonesSaisieLigne& zones);
    void PlacerSaisieLigne(int ligne);
    void CalculerLigneSelectionnee();
    void AppliquerModele();
    // The employee's next payslip of the year, opened again after the one
    // before it was stored; `congesPrecedentAvant` are that one's leave
    // counters as they were stored before.
    void RevaliderBulletin(int numero, const std::optional<CompteursConges>& congesPrecedentAvant);
    // A stored payslip just read into BulletinCourant, opened for entry.
    void OuvrirBulletinCharge(const BulletinEnCours& charge);
    void ChercherPeriodePrecedente();
    void SelectionnerPeriodeCourante();
    void SelectionnerPeriode(int annee, int mois);
    void EcrireDrapeau(bool enSaisie);
    int LigneSelectionnee() const;
    void NouvelleLigne(int position);

    QString actionImportee_;
    QString codeSalariePourAjouter_;
    std::shared_ptr<const DossierCalcul> dossier_;
    bool actif_ = false;
    bool remplissage_ = false;   // boxes filled by the window, not typed
    int ongletPrecedent_ = 0;
};
