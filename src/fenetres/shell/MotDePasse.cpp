/*
 * Builds and drives the password window. The current-password field unlocks the new-password field
 * and the protection box once MotDePasseReconnu accepts it. OK then stores, clears or keeps the
 * password in LesParametres, and Quitter, Escape and the close box all go through Quitter_Click.
 * The failure count is static, so it carries across every opening of the window in one run.
 */
#include "fenetres/shell/MotDePasse.h"

#include "fenetres/common/Arret.h"
#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/shell/MotDePasseAcces.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Counts OK presses made with an unrecognised password; reaching
// BoitesMotDePasse::TentativesMaximum ends the program.
int MotDePasse::TentativesEchouees = 0;

namespace {

const QColor kCouleurTexte(1, 71, 107);

QFrame* NouvelleLigne(QWidget* parent, const QString& nom)
{
    auto* ligne = new QFrame(parent);
    ligne->setObjectName(nom);
    ligne->setFrameShape(QFrame::HLine);
    ligne->setStyleSheet(QStringLiteral("color: rgb(1, 71, 107);"));
    return ligne;
}

} // namespace

MotDePasse::MotDePasse(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MotDePasse"));
    setWindowTitle(QStringLiteral("Mot de passe"));
    NomLogiciel = new QLabel(this);
    NomLogiciel->setObjectName(QStringLiteral("NomLogiciel"));
    QFont grande = NomLogiciel->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    NomLogiciel->setFont(grande);
    Etiquette1 = new QLabel(QStringLiteral("Mot de passe"), this);
    Etiquette3 = new QLabel(QStringLiteral("Nouveau mot de passe"), this);
    Ligne1 = NouvelleLigne(this, QStringLiteral("Ligne1"));
    Ligne2 = NouvelleLigne(this, QStringLiteral("Ligne2"));
    Protection = new QCheckBox(QStringLiteral("Protection du logiciel par mot de passe"), this);
    Protection->setObjectName(QStringLiteral("Protection"));
    MotPasseIni = new QLineEdit(this);
    MotPasseIni->setObjectName(QStringLiteral("MotPasseIni"));
    NewMotDePasse = new QLineEdit(this);
    NewMotDePasse->setObjectName(QStringLiteral("NewMotDePasse"));
    // Both fields hide what is typed and get this dialog's focus filter, which selects their text
    // on entry.
    for (QLineEdit* zone : {MotPasseIni, NewMotDePasse}) {
        zone->setEchoMode(QLineEdit::Password);
        FiltrerToucheMajuscule(zone);
        zone->installEventFilter(this);
    }
    Etiquette1->setBuddy(MotPasseIni);
    Etiquette3->setBuddy(NewMotDePasse);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    // As the default button, OK answers Enter in either field.
    OK->setDefault(true);
    Quitter = new QPushButton(this);
    Quitter->setObjectName(QStringLiteral("Quitter"));
    // Until the right password is typed there is nothing to change.
    NewMotDePasse->setEnabled(false);
    Protection->setEnabled(false);

    auto* grille = new QGridLayout;
    grille->addWidget(Etiquette1, 0, 0);
    grille->addWidget(MotPasseIni, 0, 1);
    grille->addWidget(Ligne2, 1, 0, 1, 2);
    grille->addWidget(Protection, 2, 0, 1, 2);
    grille->addWidget(Etiquette3, 3, 0);
    grille->addWidget(NewMotDePasse, 3, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(OK);
    boutons->addWidget(Quitter);
    auto* mise = new QVBoxLayout(this);
    mise->addWidget(NomLogiciel);
    mise->addWidget(Ligne1);
    mise->addLayout(grille);
    mise->addLayout(boutons);

    connect(MotPasseIni, &QLineEdit::textChanged, this, &MotDePasse::MotPasseIni_Change);
    connect(NewMotDePasse, &QLineEdit::textChanged, this, &MotDePasse::NewMotDePasse_Change);
    connect(Protection, &QCheckBox::clicked, this, &MotDePasse::Protection_Click);
    connect(OK, &QPushButton::clicked, this, &MotDePasse::OK_Click);
    connect(Quitter, &QPushButton::clicked, this, &MotDePasse::Quitter_Click);
    // Runs last, once every control and connection exists, since it fills and sizes them.
    Form_Load();
}

void MotDePasse::Form_Load()
{
    Quitter->setText(QStringLiteral("&Quitter"));
    NomLogiciel->setText(LaSession().TitreApplication);
    for (QWidget* w : {static_cast<QWidget*>(NomLogiciel), static_cast<QWidget*>(Etiquette1),
                       static_cast<QWidget*>(Etiquette3)}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, kCouleurTexte);
        w->setPalette(palette);
    }
    // The box starts ticked exactly when a password is already stored.
    Protection->setChecked(!LesParametres().MotDePasseAcces.isEmpty());
    adjustSize();
    // Sizing comes first so that centring uses the final size.
    CentrerFeuilleSur(this, FenetrePrincipale());
}

void MotDePasse::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    Form_Activate();
}

void MotDePasse::Form_Activate()
{
    // Re-checks the field on each showing, so an entry that is already accepted unlocks the rest
    // at once.
    MotPasseIni_Change();
}

void MotDePasse::MotPasseIni_Change()
{
    // Called on each keystroke, and nothing changes until the text is accepted. After that the
    // field is frozen, so the accepted value cannot be edited away.
    if (!MotDePasseReconnu(MotPasseIni->text()))
        return;
    MotPasseIni->setEnabled(false);
    NewMotDePasse->setEnabled(true);
    Protection->setEnabled(true);
    NewMotDePasse->setFocus();
}

bool MotDePasse::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::FocusIn) {
        // The filter is installed only on the two line edits, so the cast holds.
        auto* zone = static_cast<QLineEdit*>(objet);
        if (zone == NewMotDePasse)
            NewMotDePasse_GotFocus();
        // Selection waits until the focus event is over; tying the call to zone drops it if the
        // field is destroyed first.
        QTimer::singleShot(0, zone, [zone] { SelectionnerTexte(zone); });
    }
    return QDialog::eventFilter(objet, evenement);
}

void MotDePasse::NewMotDePasse_GotFocus()
{
    // After unlocking, the button only closes the window, so its caption says so.
    Quitter->setText(QStringLiteral("&Fermer"));
}

void MotDePasse::NewMotDePasse_Change()
{
    // A non-blank new password turns protection on. Blanking it turns protection off only when
    // none is stored, so with a stored password the box stays as it was.
    if (!NewMotDePasse->text().trimmed().isEmpty())
        Protection->setChecked(true);
    else if (LesParametres().MotDePasseAcces.isEmpty())
        Protection->setChecked(false);
}

void MotDePasse::Protection_Click()
{
    // Only unticking needs handling here.
    if (Protection->isChecked())
        return;
    // Unticking with a stored password shows a warning; in every case the new field is emptied and
    // takes the focus.
    if (!LesParametres().MotDePasseAcces.isEmpty())
        AfficherErreur(BoitesMotDePasse::ProtectionRetiree);
    NewMotDePasse->clear();
    NewMotDePasse->setFocus();
}

void MotDePasse::OK_Click()
{
    Parametres& p = LesParametres();
    if (!MotDePasseReconnu(MotPasseIni->text())) {
        AfficherErreur(BoitesMotDePasse::MotDePasseErrone);
        if (++TentativesEchouees >= BoitesMotDePasse::TentativesMaximum) {
            // Nothing is closed or written: the settings stay as they were.
            TerminerProgramme();
            return;
        }
        MotPasseIni->setFocus();
        return;
    }
    // With protection off, OK removes the stored password.
    if (!Protection->isChecked()) {
        p.MotDePasseAcces.clear();
        accept();
        return;
    }
    const QString nouveau = NewMotDePasse->text().trimmed();
    // The trimmed text is written back so the field shows what will be kept.
    NewMotDePasse->setText(nouveau);
    // A blank new password keeps the stored one when there is one, and is refused when there is
    // none.
    if (nouveau.isEmpty()) {
        if (p.MotDePasseAcces.isEmpty()) {
            AfficherErreur(BoitesMotDePasse::MotDePasseVide);
            NewMotDePasse->setFocus();
        } else {
            accept();
        }
        return;
    }
    if (LesDialogues().Question(LaSession().TitreApplication,
                                QStringLiteral("Votre nouveau mot de passe est : ") + FormeMotDePasse(nouveau),
                                IconeMessage::Question, false)) {
        // Both the question and the stored value use FormeMotDePasse of the text, not the raw
        // text; answering no returns to the field.
        p.MotDePasseAcces = FormeMotDePasse(nouveau);
        accept();
    } else {
        NewMotDePasse->setFocus();
    }
}

void MotDePasse::Quitter_Click()
{
    // Once the password is accepted, Quitter only closes the dialog. Before that it offers to quit
    // the whole program, and a no leaves the window open.
    if (MotDePasseReconnu(MotPasseIni->text())) {
        accept();
        return;
    }
    const QString titre = LaSession().TitreApplication;
    if (LesDialogues().Question(titre, QStringLiteral("Quitter ") + titre, IconeMessage::Question, true))
        QuitterApplication();
}

void MotDePasse::reject()
{
    Quitter_Click();
}

void MotDePasse::closeEvent(QCloseEvent* evenement)
{
    // The close is always refused here; the window then closes only through accept in
    // Quitter_Click or by the program ending.
    evenement->ignore();
    Quitter_Click();
}

void AfficherMotDePasse(QWidget* parent)
{
    // The dialog lives on the stack for the whole modal run.
    MotDePasse fenetre(parent);
    ExecuterModal(fenetre);
}
