/*
 * Shows the report window inside the main window and ties Form_Activate and Form_Deactivate to its
 * sub-window. Form_Load runs on the first Afficher only, and Form_Activate runs on every Afficher.
 */
#include "fenetres/reports/FenetreFilleRapport.h"

#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/reports/OutilsRapports.h"

#include <QMdiSubWindow>

FenetreFilleRapport::FenetreFilleRapport(const QString& nom)
{
    setObjectName(nom);
    setAttribute(Qt::WA_DeleteOnClose);
}

void FenetreFilleRapport::Afficher()
{
    QMdiSubWindow* sous = AfficherFenetreFille(this);
    // Activation is followed once per sub-window, so showing the window again adds no second pair
    // of callbacks.
    if (sous && sous != sousFenetre_) {
        sousFenetre_ = sous;
        SuivreActivation(sous, this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
    }
    if (!charge_) {
        charge_ = true;
        Form_Load();
    }
    Form_Activate();
}

void FenetreFilleRapport::Form_Deactivate()
{
    EcrireAideBarreEtat(QString());
}

void FenetreFilleRapport::closeEvent(QCloseEvent* evenement)
{
    EcrireAideBarreEtat(QString());
    QWidget::closeEvent(evenement);
}

void FenetreFilleRapport::Quitter_Click()
{
    // Falls back to closing the widget itself when it was never placed in a sub-window or that
    // sub-window is gone.
    if (sousFenetre_)
        sousFenetre_->close();
    else
        close();
}

QMdiSubWindow* FenetreFilleRapport::SousFenetre() const
{
    return sousFenetre_;
}
