/*
 * A modal dialog that copies the source dossier under a suffix typed in its box.
 */
#pragma once
// Copies the selected dossier under a new suffix, while the chooser holds
// the source's lock.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class VerrouDossier;

class DuplicationDossier : public QDialog {
    Q_OBJECT

public:
    DuplicationDossier(const VerrouDossier& verrouSource, QWidget* parent = nullptr);

    QLabel* NomDossier = nullptr;
    QLabel* Etiquette2 = nullptr;
    QLineEdit* NouveauSuffixe = nullptr;
    QPushButton* Dupliquer = nullptr;
    QPushButton* Abandonner = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

public slots:
    void Form_Load();
    void NouveauSuffixe_Change();
    void Dupliquer_Click();
    void Abandonner_Click();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void DupliquerDossier();
    // Only a reference is kept: the caller's lock must outlive the dialog, which never releases
    // it.
    const VerrouDossier& verrouSource_;
};
