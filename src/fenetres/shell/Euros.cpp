/*
 * Shows and edits the three currency labels kept in SymbolesMonnaie. The constructor builds one
 * edit box per label, each in the font it stands for, and Form_Load fills them from the parameters
 * and sets the printing font. OK joins the three texts back into SymbolesMonnaie in memory;
 * Annuler leaves it as it was. Each box selects its whole text when it gains focus.
 */
#include "fenetres/shell/Euros.h"

#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "noyau/common/Etat.h"
#include "noyau/shell/SymbolesMonnaie.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Euros::Euros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Euros"));
    setWindowTitle(QStringLiteral("Configuration EURO"));
    auto* racine = new QVBoxLayout(this);
    racine->addWidget(new QLabel(QStringLiteral("Symbole de l'euro"), this));

    // Builds one label box in font `police`, filtered for upper case and watched by eventFilter.
    const auto zone = [this](const char* nom, const QString& police) {
        auto* boite = new QLineEdit(this);
        boite->setObjectName(QLatin1String(nom));
        boite->setFont(QFont(police));
        boite->setMaximumWidth(120);
        FiltrerToucheMajuscule(boite);
        boite->installEventFilter(this);
        return boite;
    };
    auto* ecran = new QGroupBox(QStringLiteral("A l'écran"), this);
    auto* formeEcran = new QFormLayout(ecran);
    Police1 = zone("Police1", QStringLiteral("Microsoft Sans Serif"));
    Police2 = zone("Police2", QStringLiteral("Courier New"));
    formeEcran->addRow(QStringLiteral("&Microsoft Sans Serif"), Police1);
    formeEcran->addRow(QStringLiteral("&Courier New"), Police2);
    racine->addWidget(ecran);

    auto* impression = new QGroupBox(QStringLiteral("A l'impression"), this);
    auto* formeImpression = new QFormLayout(impression);
    // Starts in the dialog's font; Form_Load replaces it with the printing font.
    Police3 = zone("Police3", font().family());
    NomPolice = new QLabel(impression);
    NomPolice->setObjectName(QStringLiteral("NomPolice"));
    // The label shows the printing font's name and sends its mnemonic to the third box.
    NomPolice->setBuddy(Police3);
    formeImpression->addRow(NomPolice, Police3);
    racine->addWidget(impression);

    auto* boutons = new QHBoxLayout;
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Quitter = new QPushButton(QStringLiteral("&Annuler"), this);
    Quitter->setObjectName(QStringLiteral("Quitter"));
    boutons->addStretch(1);
    boutons->addWidget(OK);
    boutons->addWidget(Quitter);
    racine->addLayout(boutons);
    connect(OK, &QPushButton::clicked, this, &Euros::OK_Click);
    connect(Quitter, &QPushButton::clicked, this, &Euros::Quitter_Click);
    Form_Load();
}

void Euros::Form_Load()
{
    const Parametres& p = LesParametres();
    NomPolice->setText(p.PoliceImpression);
    // A font the system lacks falls back to a near one: the dialog works the same.
    Police3->setFont(QFont(p.PoliceImpression));
    NomPolice->setFont(QFont(p.PoliceImpression));
    // Indexes 1 to 3 pick the screen labels and the printing label out of the one string.
    Police1->setText(SymboleMonnaie(p.SymbolesMonnaie, 1));
    Police2->setText(SymboleMonnaie(p.SymbolesMonnaie, 2));
    Police3->setText(SymboleMonnaie(p.SymbolesMonnaie, 3));
    adjustSize();
    CentrerFeuilleSur(this, FenetrePrincipale());
}

void Euros::OK_Click()
{
    OK->setFocus();
    // The whole string is rebuilt from the three boxes, so all three labels are stored each time.
    LesParametres().SymbolesMonnaie = SymbolesDepuisSaisie(Police1->text(), Police2->text(), Police3->text());
    accept();
}

void Euros::Quitter_Click()
{
    reject();
}

bool Euros::eventFilter(QObject* objet, QEvent* evenement)
{
    // The filter is installed only on the three boxes, and the cast skips any other object.
    if (evenement->type() == QEvent::FocusIn)
        if (auto* boite = qobject_cast<QLineEdit*>(objet))
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, boite, [boite] { SelectionnerTexte(boite); });
    return QDialog::eventFilter(objet, evenement);
}

void ChoisirSymbolesMonnaie()
{
    // Lives on the stack for the modal run; OK has already stored the labels, so the result is not
    // needed.
    Euros dialogue(FenetrePrincipale());
    ExecuterModal(dialogue);
}
