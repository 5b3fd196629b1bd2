/*
 * A dialog that copies the dossier under a new suffix. Its constructor builds the widgets and
 * calls Form_Load, which shows the employer's name from the association file and sets Dupliquer's
 * state. Each edit of the suffix box enables Dupliquer only for a valid suffix. Dupliquer hands
 * the typed suffix, the source lock and a copy function tied to the progress bar to the noyau's
 * DupliquerDossier. The dialog accepts only on Duplique; otherwise it stays open with the suffix
 * box focused.
 */
#include "fenetres/shell/DuplicationDossier.h"

#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/CopieFichierProgression.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/CopieDossier.h"
#include "noyau/shell/ListeDossiers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

DuplicationDossier::DuplicationDossier(const VerrouDossier& verrouSource, QWidget* parent)
    : QDialog(parent), verrouSource_(verrouSource)
{
    setObjectName(QStringLiteral("DuplicationDossier"));
    setWindowTitle(QStringLiteral("Duplication d'un dossier de paye"));
    NomDossier = new QLabel(this);
    NomDossier->setObjectName(QStringLiteral("NomDossier"));
    NomDossier->setAlignment(Qt::AlignCenter);
    NomDossier->setMinimumHeight(32);
    Etiquette2 = new QLabel(QStringLiteral("&Code-dossier de la duplication"), this);
    NouveauSuffixe = new QLineEdit(this);
    NouveauSuffixe->setObjectName(QStringLiteral("NouveauSuffixe"));
    // The box gets the chooser's suffix rules, and the filter selects its text on each focus.
    PreparerZoneSuffixe(NouveauSuffixe);
    NouveauSuffixe->installEventFilter(this);
    // The label's &C mnemonic moves focus to the box.
    Etiquette2->setBuddy(NouveauSuffixe);
    Dupliquer = new QPushButton(QStringLiteral("&Dupliquer"), this);
    Dupliquer->setObjectName(QStringLiteral("Dupliquer"));
    Abandonner = new QPushButton(QStringLiteral("&Abandonner"), this);
    Abandonner->setObjectName(QStringLiteral("Abandonner"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    InitialiserProgression(ProgressBar1);

    auto* saisie = new QHBoxLayout;
    saisie->addWidget(Etiquette2);
    saisie->addWidget(NouveauSuffixe);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(ProgressBar1, 1);
    boutons->addWidget(Dupliquer);
    boutons->addWidget(Abandonner);
    auto* mise = new QVBoxLayout(this);
    mise->addWidget(NomDossier);
    mise->addLayout(saisie);
    mise->addLayout(boutons);

    connect(NouveauSuffixe, &QLineEdit::textChanged, this, &DuplicationDossier::NouveauSuffixe_Change);
    connect(Dupliquer, &QPushButton::clicked, this, &DuplicationDossier::Dupliquer_Click);
    connect(Abandonner, &QPushButton::clicked, this, &DuplicationDossier::Abandonner_Click);
    // Called after the connects, so its final NouveauSuffixe_Change sets Dupliquer for the box's
    // starting text.
    Form_Load();
}

void DuplicationDossier::Form_Load()
{
    NomDossier->setAutoFillBackground(true);
    QPalette palette = NomDossier->palette();
    palette.setColor(QPalette::Window, QColor(247, 242, 181));
    palette.setColor(QPalette::WindowText, QColor(1, 71, 107));
    NomDossier->setPalette(palette);
    palette = Etiquette2->palette();
    palette.setColor(QPalette::WindowText, QColor(1, 71, 107));
    Etiquette2->setPalette(palette);
    Dupliquer->setDefault(true);
    EnrAssociation employeur;
    // When the employer cannot be read, the name banner stays empty.
    if (LireEmployeur(CheminFichierDossier(kFichierAssociation), &employeur))
        NomDossier->setText(ChampsEnr::SansBlancsFinals(employeur.Nom));
    // Sized before centering, so the centre uses the final size.
    adjustSize();
    CentrerFeuilleSur(this, FenetrePrincipale());
    NouveauSuffixe_Change();
}

void DuplicationDossier::NouveauSuffixe_Change()
{
    // Trailing blanks are stripped before the check, though the copy receives the text as typed.
    Dupliquer->setEnabled(EstSuffixeValide(ChampsEnr::SansBlancsFinals(NouveauSuffixe->text())));
}

bool DuplicationDossier::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == NouveauSuffixe && evenement->type() == QEvent::FocusIn)
        QTimer::singleShot(0, NouveauSuffixe, [this] { SelectionnerTexte(NouveauSuffixe); });
    return QDialog::eventFilter(objet, evenement);
}

void DuplicationDossier::Dupliquer_Click()
{
    // Focus leaves the box during the copy; a failure puts it back, and the filter then selects
    // the text again.
    Dupliquer->setFocus();
    DupliquerDossier();
}

void DuplicationDossier::Abandonner_Click()
{
    reject();
}

void DuplicationDossier::DupliquerDossier()
{
    const auto copier = [this](const QString& source, const QString& destination) {
        // Each file copy advances the dialog's own bar.
        return CopierFichierProgression(source, destination, ProgressBar1);
    };
    const ResultatDuplication resultat = ::DupliquerDossier(NouveauSuffixe->text(), verrouSource_, copier);
    // The bar is cleared whatever the result.
    InitialiserProgression(ProgressBar1);
    if (resultat == ResultatDuplication::Duplique)
        accept();
    else
        NouveauSuffixe->setFocus();
}
