#pragma once
// What every editor of the reference data shares (funds, employees, line
// types, templates): a browse mode and an edit mode, the editor's flag of
// DrapeauxSaisie, the "+" key, the default and cancel buttons of each mode,
// the close box refused during an entry, and the status bar's help panel.
//
// How an editor uses it:
//  - derive from EditeurBase, giving the editor's flag (DrapeauxSaisie::...);
//  - build the controls, then call DefinirBoutons() with the add, close,
//    validate and cancel buttons;
//  - its own browse and edit modes enable its fields, and call
//    EntrerModeConsultation() / EntrerModeSaisie(), which set the flag and
//    the four buttons: in browse mode the close button is the cancel button
//    (Escape closes the window); in edit mode it is disabled, Valider is the
//    default button and Abandonner the cancel button;
//  - the default button of browse mode follows the choice (Modifier when a
//    record is shown, the add button otherwise): DefinirBoutonParDefaut();
//  - Form_Activate() runs once, when the window is first shown, after the
//    help panel has been written (empty unless DefinirAideBarreEtat());
//    Form_Unload() runs when it closes, whatever closed it;
//  - its destructor calls DebrancherControles() first: destroying the
//    children hides them, and a grid that scrolls or a box that loses its
//    focus then signals the window, whose own part is already gone.
// The "+" key, seen before any control, clicks the add button whenever it is
// enabled and is swallowed; otherwise it reaches the control. Every text box
// selects its whole text when it gets the focus. Closing by code is never
// refused; the close box is refused in edit mode (Form_QueryUnload).
#include <QDialog>

class QLineEdit;
class QPushButton;

class EditeurBase : public QDialog {
    Q_OBJECT

public:
    EditeurBase(int drapeau, QWidget* parent);
    ~EditeurBase() override;

    bool EnSaisie() const { return enSaisie_; }
    QPushButton* BoutonParDefaut() const { return parDefaut_; }
    QPushButton* BoutonAnnuler() const { return annuler_; }

    // True when closing for that reason must be refused: from the close box
    // (`parUtilisateur`) while the close button is disabled.
    bool Form_QueryUnload(bool parUtilisateur) const;

protected:
    // Controls named as the system names them; text boxes hold at most `longueur` characters.
    static QLineEdit* NouvelleZone(QWidget* parent, const char* nom, int longueur);
    static QPushButton* NouveauBouton(QWidget* parent, const char* nom, const QString& texte);

    void DefinirBoutons(QPushButton* ajouter, QPushButton* fermer, QPushButton* valider, QPushButton* abandonner);
    void DefinirAideBarreEtat(const QString& texte) { aide_ = texte; }
    void DefinirBoutonParDefaut(QPushButton* bouton);
    // After a record is chosen in browse mode: shown, it can be modified and
    // Modifier is the default button; otherwise the add button is.
    void SuivreChoix(bool montre, QPushButton* modifier);
    void EntrerModeConsultation();
    void EntrerModeSaisie();
    // Cuts every connection from the window's controls to the window.
    void DebrancherControles();

    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    void showEvent(QShowEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void done(int resultat) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    bool EstAMoi(QObject* objet) const;

    int drapeau_;
    bool enSaisie_ = false;
    bool active_ = false;
    bool decharge_ = false;
    QString aide_;
    QPushButton* ajouter_ = nullptr;
    QPushButton* fermer_ = nullptr;
    QPushButton* valider_ = nullptr;
    QPushButton* abandonner_ = nullptr;
    QPushButton* parDefaut_ = nullptr;
    QPushButton* annuler_ = nullptr;
};
