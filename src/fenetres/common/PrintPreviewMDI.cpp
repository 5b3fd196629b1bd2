/*
 * A single print-preview child window, built on demand by Instance, whose preview widget covers
 * the whole window and shows a DocumentImprimable. Afficher shows it as a child window. It runs
 * Form_Load on the first show, and Form_Activate on every show and whenever its sub-window becomes
 * active, so the width follows the document's orientation. Each page start stamps a page number
 * unless the footer numbers pages already. Enter prints through the dialog, and a right click
 * offers PDF export or printing. Escape, or the Cancel button kept out of sight, closes the frame.
 */
#include "fenetres/common/PrintPreviewMDI.h"

#include "fenetres/platform/Ecran.h"
#include "fenetres/common/Documents.h"
#include "noyau/common/CodesClavier.h"
#include "noyau/common/Etat.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/ApercuDocument.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "noyau/platform/Unites.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {
// The window deletes itself on close, and QPointer then becomes null, so EstCharge turns false and
// Instance builds a new window.
QPointer<PrintPreviewMDI>& Fenetre()
{
    static QPointer<PrintPreviewMDI> fenetre;
    return fenetre;
}

// Widths in twips passed to AjusterFeuille; the landscape width is used when Orientation is 1.
constexpr int kLargeurPortrait = 12900;
constexpr int kLargeurPaysage = 17000;
}

PrintPreviewMDI& PrintPreviewMDI::Instance()
{
    if (!Fenetre())
        Fenetre() = new PrintPreviewMDI;
    return *Fenetre();
}

bool PrintPreviewMDI::EstCharge()
{
    return !Fenetre().isNull();
}

void PrintPreviewMDI::Decharger()
{
    // Goes through Cmd_Annuler_Click so that the sub-window's frame is closed, not only the inner
    // widget.
    if (Fenetre())
        Fenetre()->Cmd_Annuler_Click();
}

PrintPreviewMDI::PrintPreviewMDI()
{
    setObjectName(QStringLiteral("PrintPreviewMDI"));
    setAttribute(Qt::WA_DeleteOnClose);
    VSPrinter1 = new DocumentImprimable(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    Apercu = new ApercuDocument(VSPrinter1, this);
    Apercu->setToolTip(QStringLiteral("Clic droit pour exporter au format PDF."));
    Cmd_Annuler = new QPushButton(QStringLiteral("Annuler"), this);
    Cmd_Annuler->setObjectName(QStringLiteral("Cmd_Annuler"));
    connect(Cmd_Annuler, &QPushButton::clicked, this, &PrintPreviewMDI::Cmd_Annuler_Click);
    connect(VSPrinter1, &Document::PageStart, this, &PrintPreviewMDI::VSPrinter1_PageStart);
    connect(Apercu, &ApercuDocument::KeyDown, this, &PrintPreviewMDI::VSPrinter1_KeyDown);
    connect(Apercu, &ApercuDocument::MouseDown, this, &PrintPreviewMDI::VSPrinter1_MouseDown);
    setWindowIcon(FrmImages::Instance().IconeImprimante);
    setFocusProxy(Apercu);
}

void PrintPreviewMDI::Afficher()
{
    // Worked out before AfficherFenetreFille, which gives the window its sub-window and shows it.
    const bool premiere = !sousFenetre_ && !isVisible();
    QMdiSubWindow* sous = AfficherFenetreFille(this);
    // Connecting only when the sub-window is new keeps repeated Afficher calls from stacking
    // handlers.
    if (sous && sous != sousFenetre_) {
        sousFenetre_ = sous;
        connect(sous, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates avant, Qt::WindowStates apres) {
                    // Only the change from inactive to active counts, not every other state
                    // change.
                    if ((apres & Qt::WindowActive) && !(avant & Qt::WindowActive))
                        Form_Activate();
                });
    }
    if (premiere)
        Form_Load();
    Form_Activate();
    Apercu->setFocus();
}

void PrintPreviewMDI::Form_Load()
{
    // The height is taken from the work area first; AjusterFeuille then sets the width and centres
    // the window.
    if (sousFenetre_ && sousFenetre_->mdiArea())
        sousFenetre_->resize(sousFenetre_->width(), sousFenetre_->mdiArea()->viewport()->height());
    AjusterFeuille(this, kLargeurPortrait, true);
}

void PrintPreviewMDI::Form_Activate()
{
    AjusterFeuille(this, VSPrinter1->Orientation == 1 ? kLargeurPaysage : kLargeurPortrait, true);
}

void PrintPreviewMDI::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The preview follows every resize so that it always fills the window.
    Apercu->setGeometry(rect());
    // Out of sight: it is there for Escape only.
    Cmd_Annuler->move(0, height() + TwipsVersPixels(60, DpiLogiqueVertical(this)));
}

void PrintPreviewMDI::keyPressEvent(QKeyEvent* evenement)
{
    // Escape with any modifier goes on to the default handling.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        Cmd_Annuler_Click();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void PrintPreviewMDI::Cmd_Annuler_Click()
{
    // With a sub-window the frame itself is closed; otherwise the widget is.
    if (sousFenetre_)
        sousFenetre_->close();
    else
        close();
}

void PrintPreviewMDI::VSPrinter1_PageStart()
{
    Document& document = *VSPrinter1;
    // A document whose footer numbers its pages (a printed list) needs no
    // second number over it.
    if (document.Footer.contains(QStringLiteral("%d")))
        return;
    // At the top of its box, clear of the footer that the bottom margin holds.
    document.TextAlign = AlignementTexte::DroiteHaut;
    // A small font size for the page number.
    document.Police.Taille = 8;
    const bool portrait = document.Orientation != 1;
    // Positions are given as centimetre strings chosen by orientation; for example, page 3 in
    // portrait prints " 3" with "19cm" and "28cm".
    document.TextBox(QStringLiteral(" ") + QString::number(document.CurrentPage()), portrait ? "19cm" : "27cm",
                     portrait ? "28cm" : "20cm", "1cm", "0.5cm");
}

void PrintPreviewMDI::VSPrinter1_KeyDown(int& code, int)
{
    // Enter prints after the print dialog; other keys do nothing here.
    if (code == CodesTouche::Entree)
        Imprimer(true);
}

void PrintPreviewMDI::VSPrinter1_MouseDown(int bouton, int, double, double)
{
    if (bouton != BoutonsSouris::Droit)
        return;
    // The chosen entry comes back as an action code.
    const QString code = AfficherMenuSurgissant(FrmImages::Instance().Mnu_ExportPDF);
    if (code == CodesAction::ExporterPdf)
        EnregistrerPdf(*VSPrinter1, windowTitle());
    else if (code == CodesAction::InsererOuImprimer)
        Imprimer(!VSPrinter1->ImprimanteConfiguree());
    // The session's action code is cleared so that it is not read again on a later menu.
    LaSession().CodeActionMenu.clear();
}

void PrintPreviewMDI::Imprimer(bool avecDialogue)
{
    // A zero from the dialog means no printing.
    if (avecDialogue && VSPrinter1->PrintDialog(2) == 0)
        return;
    VSPrinter1->PrintDoc();
}
