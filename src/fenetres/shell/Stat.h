#pragma once
// The dashboard of the open dossier: four tiles of shortcuts, the list of
// the dossier's record counts and two web links, whether it opens at
// start-up, and the four-step getting-started guide whose current step blinks.
#include <QDateTime>
#include <QVector>
#include <QWidget>

class Grille;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
enum class Commande;

class Stat : public QWidget {
    Q_OBJECT
public:
    explicit Stat(QWidget* parent = nullptr);

    // A tile: its header (index 0) and its items, each a picture box with
    // its label on top.
    struct Vignette {
        QVector<QFrame*> Picture;
        QVector<QLabel*> Label;
        QColor couleurEnTete;
        QColor couleurItems;
        QVector<Commande> commandes;   // by item index - 1
    };
    QVector<Vignette> Vignettes;   // Picture1, Picture2, Picture3, Picture5

    Grille* ListeDonnees = nullptr;
    QCheckBox* Check_demarrage = nullptr;
    QLabel* Label_Intro_Prise_En_Main = nullptr;
    QLabel* Label_Info = nullptr;
    QPushButton* Cmd_EtapePrecedente = nullptr;
    QPushButton* Command2Cmd_EtapeSuivante = nullptr;
    QPushButton* Cmd_Affich_Prise_En_Main = nullptr;
    QTimer* Timer1 = nullptr;
    // The guide's step icons: IconeSalarie, IconeCaisse, IconeTaxe, IconeBulletin.
    QVector<QLabel*> IconesEtapes;

    int Etape = 1;

    void Form_Activate();
    void Form_Deactivate();
    void Timer1_Timer();
    void Cmd_EtapePrecedente_Click();
    void Command2Cmd_EtapeSuivante_Click();
    void Cmd_Affich_Prise_En_Main_Click();
    void Check_demarrage_Click();
    void Vignette_Click(int vignette, int index);
    void Vignette_MouseMove(int vignette, int index);
    void ListeDonnees_CellClick(int ligne, int colonne);
    void RestaurerCouleursVignettes();

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Form_Load();
    QWidget* ConstruireVignettes();
    QWidget* ConstruireGuide();
    void AjouterVignette(QWidget* parent, const char* titre, const QColor& enTete, const QColor& items,
                         const QVector<std::pair<const char*, const char*>>& elements,
                         const QVector<Commande>& commandes);
    void AfficherEtapePriseEnMain();
    void AfficherIconesEtapes();
    void MettreEnFormeListeDonnees();
    void AjusterHauteursLignes();
    void AfficherAideSiVide();
    void FixerHauteur(int twips);

    QWidget* guide_ = nullptr;
    QDateTime DebutAnimation;
    int EtapeAnimee = 0;   // none yet
    bool actif_ = false;
};
