#pragma once
// The dossier chooser: the dossiers of the data folder, the suffix box, and
// from there opening or creating a dossier, duplicating it, the password,
// the two locations and quitting.
#include <QDialog>
#include <functional>

class Grille;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class VerrouDossier;

class ChoixSuffixe : public QDialog {
    Q_OBJECT

public:
    explicit ChoixSuffixe(QWidget* parent = nullptr);

    Grille* ListeDossiers = nullptr;
    QLineEdit* Suffixe = nullptr;
    QLabel* Etiquette1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Sauvegarder = nullptr;
    QPushButton* Restaurer = nullptr;
    QPushButton* Dupliquer = nullptr;
    QPushButton* Supprimer = nullptr;
    QPushButton* Proteger = nullptr;
    QPushButton* Quitter = nullptr;
    QWidget* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Picture_banniere = nullptr;
    QLabel* Picture_boite_mirto = nullptr;
    QLabel* Label_creer_dossier = nullptr;
    QLabel* Lbl_Drive = nullptr;
    QLabel* Label_DriveExport = nullptr;
    QLabel* NumeroVersion = nullptr;
    QLabel* Label_messageOBRIN6 = nullptr;

    // Kept for the whole run, also while the window is closed.
    static QString SuffixeExemple;
    static QString TitreParcourir;
    static bool MotDePasseDemande;
    static bool AvisDirectLance;
    // Tests: the run starts again.
    static void ReinitialiserExecution();

public slots:
    void Form_Load();
    void Form_Activate();
    void ChargerListeDossiers();
    void Suffixe_Change();
    void ListeDossiers_RowChange();
    void ListeDossiers_DoubleClick();
    void ListeDossiers_KeyPress(int& caractere);
    void OK_Click();
    void Sauvegarder_Click();
    void Restaurer_Click();
    void Supprimer_Click();
    void Dupliquer_Click();
    void Proteger_Click();
    void Quitter_Click();
    void Lbl_Drive_Click();
    void Label_DriveExport_Click();
    void Label_creer_dossier_Click();
    void NumeroVersion_Click();
    void Picture_boite_mirto_Click();
    void Label_messageOBRIN6_Click();
    // The close box acts as Quitter; the chooser has no Cancel key, Escape
    // does nothing.
    void reject() override;

protected:
    void showEvent(QShowEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void AfficherEmplacementDossiers(const QString& emplacement);
    void AfficherEmplacementExportations(const QString& emplacement);
    bool DeballerExemple();
    void AjusterHauteur();
    void ConstruireFenetre();
};

// Runs the chooser modally; true when it closed on an open dossier.
bool ChoisirDossierPaye();

// The suffix boxes: three letters or digits, shown in upper case, whatever
// is typed or pasted.
void PreparerZoneSuffixe(QLineEdit* zone);

// Backup, restore and deletion of the dossier of the suffix box, run while
// the chooser holds its lock (`verrou`, not held when the dossier does not
// exist yet). None is installed until the archive windows are.
using CommandeArchive = std::function<void(ChoixSuffixe& choix, VerrouDossier& verrou)>;
struct CommandesArchives {
    CommandeArchive Sauvegarder;
    CommandeArchive Restaurer;
    CommandeArchive Supprimer;
};
CommandesArchives& LesCommandesArchives();

namespace TextesChoix {
constexpr int AdresseAide = 33;
constexpr int AdresseSite = 165;
constexpr int TitreExportations = 193;
constexpr int TitreDossiers = 194;
constexpr int BoiteNouveauDossier = 60;
constexpr int BoiteEmplacementDossiers = 63;
constexpr int BoiteEmplacementExportations = 64;
}
