#pragma once
// The print preview: the one child window of the main window in which every
// printed document is shown before it is printed or saved as PDF. Callers
// build their document in VSPrinter1 (StartDoc ... EndDoc), set the caption
// (the name proposed for the PDF file) and call Afficher(). Enter prints,
// a right click offers the PDF export and printing, Escape closes.
#include <QPointer>
#include <QWidget>

class ApercuDocument;
class DocumentImprimable;
class QMdiSubWindow;
class QPushButton;

class PrintPreviewMDI : public QWidget {
    Q_OBJECT

public:
    // Loads the window on first reference.
    static PrintPreviewMDI& Instance();
    static bool EstCharge();
    // Closes the window when it is loaded.
    static void Decharger();

    // Shows the window inside the main window and brings it to the front.
    void Afficher();

    DocumentImprimable* VSPrinter1 = nullptr;
    ApercuDocument* Apercu = nullptr;
    QPushButton* Cmd_Annuler = nullptr;

public slots:
    void Form_Load();
    void Form_Activate();
    void Cmd_Annuler_Click();
    void VSPrinter1_PageStart();
    void VSPrinter1_KeyDown(int& code, int majuscules);
    void VSPrinter1_MouseDown(int bouton, int majuscules, double x, double y);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    PrintPreviewMDI();
    void Imprimer(bool avecDialogue);

    QPointer<QMdiSubWindow> sousFenetre_;
};
