#pragma once
// The line-type chooser: every line type grouped into sections; a double
// click, Enter or a click on a code chooses it and closes the window with
// the code in CodeChoisi. When the opener allows it, line types are added,
// modified and duplicated from here through the line-type editor.
#include <QDialog>

class Grille;
class QFrame;
class QPushButton;

class ChoixCotisation : public QDialog {
    Q_OBJECT

public:
    // Shows the chooser modally with `codeDefaut` current and returns
    // CodeChoisi: the chosen code, "" when nothing was chosen.
    static QString Choisir(QWidget* parent, const QString& codeDefaut, bool ajouterModifier);

    explicit ChoixCotisation(QWidget* parent = nullptr);

    QString CodeCotisationAModifier;
    bool AjouterModifierCotisation = false;

    Grille* ListCotisations;
    QFrame* FrameCommandes;
    QPushButton *Ajouter, *Modifier, *cmd_dupliquer, *Quitter;

public slots:
    void Form_Load();
    void Form_Activate();
    void AfficherListeCotisations();
    void ListCotisations_RowChange();
    void ListCotisations_DoubleClick();
    void ListCotisations_CellClick(int ligne, int colonne);
    void ListCotisations_KeyDown(int& code, int majuscules);
    void ListCotisations_KeyPress(int& caractere);
    void ListCotisations_MouseDown(int bouton, int majuscules, double x, double y);
    void ListCotisations_MouseMove(int bouton, int majuscules, double x, double y);
    void Ajouter_Click();
    void Modifier_Click();
    void cmd_dupliquer_Click();
    void Quitter_Click();

protected:
    void showEvent(QShowEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void AjusterColonnes();
    int LargeurMinimale();
    void ChoisirLigneCourante();
    void OuvrirEditeur(const QString& code, const QString& action);
    bool charge_ = false;
};
