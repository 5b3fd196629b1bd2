/*
 * Lets the user pick, create or manage a payroll dossier while no dossier is open. The constructor
 * builds the widgets, then Form_Load reads the settings and may ask for the access password. Every
 * show the program requests runs Form_Activate, which reloads the list from the data path. Typing
 * a code and selecting a row both end in Suffixe_Change, which keeps the buttons in step with
 * whether the code is listed. Archive commands come from a shared table filled elsewhere and run
 * under the dossier's lock, and static flags make some steps happen only once per run until
 * ReinitialiserExecution.
 */
#include "fenetres/shell/ChoixSuffixe.h"

#include "fenetres/common/Arret.h"
#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/CopieFichierProgression.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/DuplicationDossier.h"
#include "fenetres/shell/MotDePasse.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/Horloge.h"
#include "noyau/platform/Unites.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/VerrouDossier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

// Shared by every chooser of one run: the password is asked and the sibling program started only
// once, until ReinitialiserExecution clears these flags.
QString ChoixSuffixe::SuffixeExemple;
QString ChoixSuffixe::TitreParcourir;
bool ChoixSuffixe::MotDePasseDemande = false;
bool ChoixSuffixe::AvisDirectLance = false;

namespace {

const QColor kFond(211, 234, 249);
const QColor kBoutons(105, 147, 169);
const QColor kLien(1, 71, 107);
// Row height in twips, used both for each list row and for sizing the list.
constexpr double kHauteurLigne = 350;

class ValidateurSuffixe final : public QValidator {
public:
    using QValidator::QValidator;
    // Any character that is not an ASCII letter or digit rejects the whole input; otherwise the
    // text is uppercased and is complete at three characters. Example: "ab1" becomes "AB1",
    // Acceptable; "ab" is Intermediate; "a-" is Invalid.
    State validate(QString& texte, int&) const override
    {
        for (const QChar c : texte)
            if (c.unicode() > 0x7F || !c.isLetterOrNumber())
                return Invalid;
        texte = texte.toUpper();
        return texte.size() == 3 ? Acceptable : Intermediate;
    }
};

// The folder the picker starts in: "/" for nothing, else without a
// trailing "/" unless it is the root.
QString NormaliserChemin(const QString& chemin)
{
    if (chemin.isEmpty())
        return QStringLiteral("/");
    QString normal = chemin;
    // Example: "/data/paye//" becomes "/data/paye", while "/" stays "/".
    while (normal.size() > 1 && normal.endsWith(QLatin1Char('/')))
        normal.chop(1);
    return normal;
}

QLabel* NouveauLien(QWidget* parent, const QString& nom, const QString& texte)
{
    auto* lien = new QLabel(texte, parent);
    lien->setObjectName(nom);
    QPalette palette = lien->palette();
    palette.setColor(QPalette::WindowText, kLien);
    lien->setPalette(palette);
    lien->setCursor(FrmImages::Instance().PointeurMain());
    return lien;
}

QPushButton* NouveauBouton(QWidget* parent, const QString& nom, const QString& texte)
{
    auto* bouton = new QPushButton(texte, parent);
    bouton->setObjectName(nom);
    // Without autoDefault, a focused button does not take over Enter, so Enter stays on OK, the
    // single default button.
    bouton->setAutoDefault(false);
    return bouton;
}

} // namespace

void ChoixSuffixe::ReinitialiserExecution()
{
    SuffixeExemple.clear();
    TitreParcourir.clear();
    MotDePasseDemande = false;
    AvisDirectLance = false;
    // The failed password count is reset along with the rest, so a new run starts counting from
    // zero.
    MotDePasse::TentativesEchouees = 0;
}

void PreparerZoneSuffixe(QLineEdit* zone)
{
    // The length cap and the validator together keep the field to at most three uppercase ASCII
    // letters or digits.
    zone->setMaxLength(3);
    zone->setValidator(new ValidateurSuffixe(zone));
}

CommandesArchives& LesCommandesArchives()
{
    // One table serves the whole program; LancerCommandeArchive skips any command left empty.
    static CommandesArchives commandes;
    return commandes;
}

ChoixSuffixe::ChoixSuffixe(QWidget* parent) : QDialog(parent)
{
    // The widgets must exist before Form_Load fills and styles them.
    ConstruireFenetre();
    Form_Load();
}

void ChoixSuffixe::ConstruireFenetre()
{
    setObjectName(QStringLiteral("ChoixSuffixe"));
    setWindowTitle(QStringLiteral("Dossiers de paye"));
    Frame1 = new QWidget(this);
    Picture_banniere = new QLabel(Frame1);
    Picture_banniere->setObjectName(QStringLiteral("Picture_banniere"));
    ListeDossiers = new Grille(Frame1);
    ListeDossiers->setObjectName(QStringLiteral("ListeDossiers"));
    Picture_boite_mirto = new QLabel(Frame1);
    Picture_boite_mirto->setObjectName(QStringLiteral("Picture_boite_mirto"));
    Etiquette1 = new QLabel(QStringLiteral("&Code du dossier de paye"), Frame1);
    Suffixe = new QLineEdit(Frame1);
    Suffixe->setObjectName(QStringLiteral("Suffixe"));
    // Four W widths plus 12 pixels for the frame leave room for three of the widest capitals.
    Suffixe->setFixedWidth(Suffixe->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    PreparerZoneSuffixe(Suffixe);
    Etiquette1->setBuddy(Suffixe);
    Label_creer_dossier = NouveauLien(Frame1, QStringLiteral("Label_creer_dossier"),
                                      QString::fromUtf8("Créer un nouveau dossier de paye"));
    Lbl_Drive = NouveauLien(Frame1, QStringLiteral("Lbl_Drive"), QString());
    Label_DriveExport = NouveauLien(Frame1, QStringLiteral("Label_DriveExport"), QString());
    NumeroVersion = NouveauLien(Frame1, QStringLiteral("NumeroVersion"), QString());
    Label_messageOBRIN6 = NouveauLien(Frame1, QStringLiteral("Label_messageOBRIN6"),
                                      QStringLiteral("Dernier message d'OBRIN 6"));
    auto* credit = new QLabel(QString::fromUtf8("MIRTO Duvu — la paye des petits employeurs"), Frame1);
    ProgressBar1 = new QProgressBar(Frame1);
    ProgressBar1->setTextVisible(false);

    Frame2 = new QFrame(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    OK = NouveauBouton(Frame2, QStringLiteral("OK"), QStringLiteral("&Ouvrir"));
    OK->setDefault(true);
    Sauvegarder = NouveauBouton(Frame2, QStringLiteral("Sauvegarder"), QStringLiteral("&Sauvegarder"));
    Restaurer = NouveauBouton(Frame2, QStringLiteral("Restaurer"), QStringLiteral("&Restaurer"));
    Dupliquer = NouveauBouton(Frame2, QStringLiteral("Dupliquer"), QStringLiteral("&Dupliquer"));
    Supprimer = NouveauBouton(Frame2, QStringLiteral("Supprimer"), QStringLiteral("S&upprimer"));
    Proteger = NouveauBouton(Frame2, QStringLiteral("Proteger"), QString::fromUtf8("&Protéger"));
    Quitter = NouveauBouton(Frame2, QStringLiteral("Quitter"), QStringLiteral("&Quitter"));
    auto* boutons = new QHBoxLayout(Frame2);
    for (QPushButton* b : {OK, Sauvegarder, Restaurer, Dupliquer, Supprimer, Proteger})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(Quitter);

    auto* liste = new QHBoxLayout;
    liste->addWidget(ListeDossiers, 1);
    liste->addWidget(Picture_boite_mirto, 0, Qt::AlignVCenter);
    auto* saisie = new QHBoxLayout;
    saisie->addWidget(Etiquette1);
    saisie->addWidget(Suffixe);
    saisie->addSpacing(24);
    saisie->addWidget(Label_creer_dossier);
    saisie->addStretch();
    auto* pied = new QHBoxLayout;
    pied->addWidget(NumeroVersion);
    pied->addStretch();
    pied->addWidget(credit);
    pied->addStretch();
    pied->addWidget(Label_messageOBRIN6);
    auto* cadre = new QVBoxLayout(Frame1);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(Picture_banniere);
    cadre->addLayout(liste, 1);
    cadre->addLayout(saisie);
    cadre->addWidget(Lbl_Drive);
    cadre->addWidget(Label_DriveExport);
    cadre->addWidget(Frame2);
    cadre->addLayout(pied);
    auto* mise = new QVBoxLayout(this);
    mise->addWidget(Frame1);

    // QLabel emits no click signal, so left-button releases on these labels are caught in
    // eventFilter.
    for (QLabel* lien : {Label_creer_dossier, Lbl_Drive, Label_DriveExport, NumeroVersion, Label_messageOBRIN6,
                         Picture_boite_mirto})
        lien->installEventFilter(this);
    Suffixe->installEventFilter(this);
    // The progress bar lies over the band just above the buttons, out of
    // the layout: shown and hidden, it never changes the chooser's size.
    Frame2->installEventFilter(this);
    // textChanged also fires when code calls setText, which is why the list loader blocks signals
    // around its own setText.
    connect(Suffixe, &QLineEdit::textChanged, this, &ChoixSuffixe::Suffixe_Change);
    connect(ListeDossiers, &Grille::RowChange, this, &ChoixSuffixe::ListeDossiers_RowChange);
    connect(ListeDossiers, &Grille::DoubleClick, this, &ChoixSuffixe::ListeDossiers_DoubleClick);
    connect(ListeDossiers, &Grille::KeyPress, this, &ChoixSuffixe::ListeDossiers_KeyPress);
    connect(OK, &QPushButton::clicked, this, &ChoixSuffixe::OK_Click);
    connect(Sauvegarder, &QPushButton::clicked, this, &ChoixSuffixe::Sauvegarder_Click);
    connect(Restaurer, &QPushButton::clicked, this, &ChoixSuffixe::Restaurer_Click);
    connect(Supprimer, &QPushButton::clicked, this, &ChoixSuffixe::Supprimer_Click);
    connect(Dupliquer, &QPushButton::clicked, this, &ChoixSuffixe::Dupliquer_Click);
    connect(Proteger, &QPushButton::clicked, this, &ChoixSuffixe::Proteger_Click);
    connect(Quitter, &QPushButton::clicked, this, &ChoixSuffixe::Quitter_Click);
}

void ChoixSuffixe::Form_Load()
{
    Parametres& p = LesParametres();
    SuffixeExemple = LireMessage(TextesListe::SuffixeExemple);
    // The separator is added before the data path is derived from the location, and both are set
    // before any listing happens.
    p.EmplacementDossiers = AvecSeparateur(p.EmplacementDossiers);
    p.CheminDonnees = CheminDonneesDe(p.EmplacementDossiers);
    AfficherEmplacementDossiers(p.EmplacementDossiers);
    AfficherEmplacementExportations(p.EmplacementExportations);

    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, kFond);
    setPalette(fond);
    for (QPushButton* b : {OK, Sauvegarder, Restaurer, Dupliquer, Supprimer, Quitter, Proteger}) {
        QPalette palette = b->palette();
        palette.setColor(QPalette::Button, kBoutons);
        palette.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(palette);
    }
    FrmImages& images = FrmImages::Instance();
    Sauvegarder->setIcon(images.IconeSauvegarde);
    OK->setIcon(images.IconeOuvrir);
    Quitter->setIcon(images.IconeSortie);
    Picture_boite_mirto->setPixmap(images.IconeChgDossier);
    setWindowIcon(images.IconeChgDossier);
    Picture_boite_mirto->setCursor(images.PointeurMain());

    const QPixmap banniere(DossierProgramme() + QStringLiteral("/verora.jpg"));
    Picture_banniere->setPixmap(banniere);
    // A missing or unreadable banner image leaves the banner hidden instead of showing an empty
    // band.
    Picture_banniere->setVisible(!banniere.isNull());

    // "Accès" is wide enough for "20 nov. 2025" in today's fonts.
    InitialiserGrille(*ListeDossiers, 6, QString::fromUtf8("Code|Nom|Ville|Accès"), QStringLiteral("CLLCI"),
                      QStringLiteral("800||2300|1500"), QStringLiteral("P"));
    ListeDossiers->setMinimumWidth(TwipsVersPixels(9600, logicalDpiX()));
    ListeDossiers->SetColumnKey(2, QStringLiteral("Code"));
    ListeDossiers->SetSortKey(QStringLiteral("Code"));
    ListeDossiers->SetSortDirection(1);
    ListeDossiers->SetGridLines(Grille::TraitsVerticaux);
    ProgressBar1->hide();
    CentrerFeuilleSur(this, FenetrePrincipale());

    // The password is asked at most once per run, and only if one is set. The flag is set even
    // when no password exists, so a password added later with Proteger is not asked before the
    // next run.
    if (!p.MotDePasseAcces.isEmpty() && !MotDePasseDemande)
        AfficherMotDePasse(this);
    MotDePasseDemande = true;
    // The password dialog may have ended the program; nothing more is set up in that case.
    if (FinProgrammeDemandee())
        return;

    NumeroVersion->setText(TexteVersion());
    // No dossier is open while the chooser is up.
    VerrouDossierOuvert().Liberer();
}

void ChoixSuffixe::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows that the program requests reload the list.
    if (!evenement->spontaneous())
        Form_Activate();
}

void ChoixSuffixe::Form_Activate()
{
    // Protection can be set only while no password exists.
    Proteger->setEnabled(LesParametres().MotDePasseAcces.isEmpty());
    ChargerListeDossiers();
    // The sibling program "QX" is started once per run, at the first activation.
    if (!AvisDirectLance) {
        LancerProgrammeFrere(QStringLiteral("QX"));
        AvisDirectLance = true;
    }
}

void ChoixSuffixe::ChargerListeDossiers()
{
    const Parametres& p = LesParametres();
    // Redraw is off and signals are blocked while the list is cleared and filled, so no RowChange
    // overwrites the code being typed; sorting stays off until all rows are in.
    ListeDossiers->SetRedraw(false);
    ListeDossiers->blockSignals(true);
    ListeDossiers->Clear();
    ListeDossiers->SetSorted(false);
    QList<DossierListe> dossiers = ListerDossiers(p.CheminDonnees, LHorloge().Maintenant());
    // Each step runs only if the one before it succeeded: PremierLancement judging from the path
    // and dossier count, then a usable data folder, then the example unpacked. After that the
    // example becomes the current dossier and the folder is listed again so that it appears.
    if (PremierLancement(p.CheminDonnees, static_cast<int>(dossiers.size())) && VerifierDossierDonnees() &&
        DeballerExemple()) {
        DesignerDossier(SuffixeExemple);
        dossiers = ListerDossiers(p.CheminDonnees, LHorloge().Maintenant());
    }
    // Cell by cell: an employer's name or town stored with a Tab stays in
    // its cell.
    ListeDossiers->AjouterLignes(static_cast<int>(dossiers.size()), [&dossiers](int i, LigneAAjouter& rang) {
        const DossierListe& d = dossiers[i];
        // Cells are filled from column 1: code, name, town, access and postal code. Column 1 is
        // the one that Suffixe_Change compares and that RowChange copies.
        rang.Textes(1, {d.Suffixe, d.Nom, d.Ville, d.Acces, d.CodePostal});
        rang.Hauteur(kHauteurLigne);
        // The name column is shown bold in the link colour.
        rang.Gras(2);
        rang.CouleurTexte(2, kLien);
    });
    ListeDossiers->SetSorted(true);
    ListeDossiers->blockSignals(false);
    ListeDossiers->SetRedraw(true);
    AjusterHauteur();

    // The last dossier of the settings is a suffix only when it is one.
    DesignerDossier(LeDossier().SuffixeDossier);
    // The text is set with signals blocked and Suffixe_Change is then called directly, so it runs
    // exactly once, even when the text is unchanged and textChanged would not fire.
    Suffixe->blockSignals(true);
    Suffixe->setText(LeDossier().SuffixeDossier);
    Suffixe->blockSignals(false);
    Suffixe_Change();
}

bool ChoixSuffixe::DeballerExemple()
{
    // While the example is unpacked, the wait cursor shows and the frame is disabled so nothing
    // can be clicked; the progress bar is initialised before and after.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Frame1->setEnabled(false);
    InitialiserProgression(ProgressBar1);
    const bool deballe = DeballerDossierExemple(SuffixeExemple);
    Frame1->setEnabled(true);
    InitialiserProgression(ProgressBar1);
    QApplication::restoreOverrideCursor();
    return deballe;
}

// The list grows to show every dossier, as long as the window stays within
// the main window's height.
void ChoixSuffixe::AjusterHauteur()
{
    // Falls back to 96 dpi when none is reported.
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    QWidget* principale = FenetrePrincipale();
    // The height cap is the main window's height in twips less 4000, or 6000 when there is no main
    // window.
    const double hauteurMaximum = principale ? PixelsVersTwips(principale->height(), dpi) - 4000 : 6000;
    const int lignes = qMax(4, ListeDossiers->RowCount());
    // Example: 10 dossiers under a cap of 9500 give min(9500, 350 × 11 + 120) = 3970 twips. Fewer
    // than four dossiers count as four, and the height never drops below 350 × 5 = 1750, even
    // under a smaller cap.
    const double souhaitee = qMin(hauteurMaximum, kHauteurLigne * (lignes + 1) + 120);
    ListeDossiers->setMinimumHeight(TwipsVersPixels(qMax(souhaitee, kHauteurLigne * 5), dpi));
    // Size and layout are settled first, so the viewport width used for the name column is the
    // final one. Example: a viewport of 9000 twips leaves 9000 − 4950 = 4050 for the name, while
    // one of 6000 leaves 1050, which is raised to 1500.
    adjustSize();
    if (layout())
        layout()->activate();
    // "Nom" takes what the other columns leave.
    ListeDossiers->SetColumnWidth(
        2, qMax(1500.0, ListeDossiers->viewport()->width() * ListeDossiers->TwipsParPixelX() - 4950));
    CentrerFeuilleSur(this, FenetrePrincipale());
}

void ChoixSuffixe::Suffixe_Change()
{
    // The code is read back from LeDossier() after DesignerDossier has taken it; when that value
    // is empty, every button in the loop below stays disabled.
    DesignerDossier(Suffixe->text());
    for (QPushButton* b : {OK, Sauvegarder, Restaurer, Dupliquer, Supprimer})
        b->setEnabled(false);
    // Signals are blocked so that selecting the row does not fire RowChange, which would set the
    // text and come back here.
    ListeDossiers->blockSignals(true);
    ListeDossiers->SetSelectedRow(-1);
    const QString suffixe = LeDossier().SuffixeDossier;
    // A new code offers Créer and Restaurer. A listed code selects its row, turns the button back
    // to Ouvrir, and also enables Sauvegarder, Dupliquer and Supprimer.
    if (!suffixe.isEmpty()) {
        OK->setEnabled(true);
        OK->setText(QString::fromUtf8("Créer"));
        Restaurer->setEnabled(true);
        for (int i = 0; i < ListeDossiers->RowCount(); ++i) {
            if (ListeDossiers->CellText(i + 1, 1) != suffixe)
                continue;
            ListeDossiers->SetSelectedRow(i);
            OK->setText(QStringLiteral("&Ouvrir"));
            for (QPushButton* b : {Sauvegarder, Dupliquer, Supprimer})
                b->setEnabled(true);
            break;
        }
    }
    ListeDossiers->blockSignals(false);
    // An empty or unlisted code sends the focus back to the field for typing.
    if (ListeDossiers->SelectedRow() < 0)
        Suffixe->setFocus();
}

void ChoixSuffixe::ListeDossiers_RowChange()
{
    const int ligne = ListeDossiers->SelectedRow();
    if (ligne < 0)
        return;
    // Setting the text fires Suffixe_Change, which finds this same row and updates the buttons.
    Suffixe->setText(ListeDossiers->CellText(ligne + 1, 1));
    SelectionnerTexte(Suffixe);
}

void ChoixSuffixe::ListeDossiers_DoubleClick()
{
    if (ListeDossiers->SelectedRow() >= 0)
        OK_Click();
}

void ChoixSuffixe::ListeDossiers_KeyPress(int& caractere)
{
    RechercherInitialeGrille(*ListeDossiers, caractere, 1);
}

void ChoixSuffixe::OK_Click()
{
    if (LeDossier().SuffixeDossier.isEmpty())
        return;
    bool cheminIntrouvable = false;
    // The first argument tells OuvrirDossier whether the code matched a listed row.
    switch (OuvrirDossier(ListeDossiers->SelectedRow() >= 0, &cheminIntrouvable)) {
    case ResultatOuverture::Ouvert:
        accept();
        break;
    // A refused creation clears the code for another try.
    case ResultatOuverture::CreationDeclinee:
        Suffixe->clear();
        Suffixe->setFocus();
        break;
    // When the data location is unavailable, the location label and the list are refreshed from
    // the current settings.
    case ResultatOuverture::DonneesIndisponibles:
        AfficherEmplacementDossiers(LesParametres().EmplacementDossiers);
        ChargerListeDossiers();
        Suffixe->setFocus();
        break;
    case ResultatOuverture::EnCours:
        // A dossier that vanished since the listing leaves the list.
        if (cheminIntrouvable)
            ChargerListeDossiers();
        break;
    case ResultatOuverture::Refuse:
        break;
    }
}

namespace {

// The selected dossier's lock, handed to the archive command for its whole
// length; for a suffix the list does not show, the command takes the lock
// itself, since another copy may have made the dossier since the list was
// read.
void LancerCommandeArchive(ChoixSuffixe& choix, const CommandeArchive& commande)
{
    VerrouDossier verrou;
    // A listed dossier must be locked first, and nothing runs if the lock cannot be taken; for an
    // unlisted code the command gets the lock object untaken.
    if (choix.ListeDossiers->SelectedRow() >= 0 && !PrendreVerrouDossier(verrou))
        return;
    if (commande)
        commande(choix, verrou);
}

} // namespace

void ChoixSuffixe::Sauvegarder_Click()
{
    LancerCommandeArchive(*this, LesCommandesArchives().Sauvegarder);
}

void ChoixSuffixe::Restaurer_Click()
{
    LancerCommandeArchive(*this, LesCommandesArchives().Restaurer);
    // The list is reloaded after a restore, and likewise after a delete, because the dossiers on
    // disk may have changed.
    ChargerListeDossiers();
}

void ChoixSuffixe::Supprimer_Click()
{
    LancerCommandeArchive(*this, LesCommandesArchives().Supprimer);
    ChargerListeDossiers();
}

void ChoixSuffixe::Dupliquer_Click()
{
    // Held until the copy is over, so that no other copy of the program
    // opens the source meanwhile.
    VerrouDossier verrou;
    if (!PrendreVerrouDossier(verrou))
        return;
    DuplicationDossier fenetre(verrou, this);
    ExecuterModal(fenetre);
    verrou.Liberer();
    // Form_Activate reloads the list, which may now show the copy.
    Form_Activate();
}

void ChoixSuffixe::Proteger_Click()
{
    AfficherMotDePasse(this);
    // Reactivating refreshes Proteger, which is disabled once a password exists.
    Form_Activate();
}

void ChoixSuffixe::Quitter_Click()
{
    const QString titre = LaSession().TitreApplication;
    // The program quits only when the question returns true.
    if (LesDialogues().Question(titre, QStringLiteral("Quitter ") + titre, IconeMessage::Question, true))
        QuitterApplication();
}

void ChoixSuffixe::reject()
{
    // Every reject goes through the quit question, so the dialog never ends as Rejected on its
    // own.
    Quitter_Click();
}

void ChoixSuffixe::closeEvent(QCloseEvent* evenement)
{
    // The close is ignored so the window stays open; the quit question decides what happens.
    evenement->ignore();
    Quitter_Click();
}

void ChoixSuffixe::keyPressEvent(QKeyEvent* evenement)
{
    // Escape would ask to quit with Yes as the default answer, so that
    // Escape then Enter ended the program: it leaves the chooser as it is.
    if (evenement->key() == Qt::Key_Escape) {
        evenement->accept();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

bool ChoixSuffixe::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == Frame2 && (evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize)) {
        // Each time Frame2 moves or resizes, the bar is placed just above it, at the same width,
        // and raised over the widgets beneath.
        const int hauteur = ProgressBar1->sizeHint().height();
        ProgressBar1->setGeometry(Frame2->x(), Frame2->y() - hauteur, Frame2->width(), hauteur);
        ProgressBar1->raise();
    }
    if (objet == Suffixe && evenement->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Suffixe, [this] { SelectionnerTexte(Suffixe); });
    // Only left-button releases count as clicks on the labels.
    if (evenement->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(evenement)->button() != Qt::LeftButton)
        return QDialog::eventFilter(objet, evenement);
    if (objet == Label_creer_dossier)
        Label_creer_dossier_Click();
    else if (objet == Lbl_Drive)
        Lbl_Drive_Click();
    else if (objet == Label_DriveExport)
        Label_DriveExport_Click();
    else if (objet == NumeroVersion)
        NumeroVersion_Click();
    else if (objet == Picture_boite_mirto)
        Picture_boite_mirto_Click();
    else if (objet == Label_messageOBRIN6)
        Label_messageOBRIN6_Click();
    // Returns the base result, so the release is not consumed and still reaches its target.
    return QDialog::eventFilter(objet, evenement);
}

void ChoixSuffixe::AfficherEmplacementDossiers(const QString& emplacement)
{
    Lbl_Drive->setText(QStringLiteral("Emplacement des dossiers : ") + emplacement +
                       QLatin1String(kNomDonnees) + QLatin1Char('/'));
}

void ChoixSuffixe::AfficherEmplacementExportations(const QString& emplacement)
{
    Label_DriveExport->setText(QStringLiteral("Emplacement du dossier des exportations : ") + emplacement +
                               QStringLiteral("Gestion/"));
}

void ChoixSuffixe::Lbl_Drive_Click()
{
    Parametres& p = LesParametres();
    AfficherErreur(TextesChoix::BoiteEmplacementDossiers);
    TitreParcourir = LireMessage(TextesChoix::TitreDossiers);
    // The picker opens on the current location with its trailing separator dropped.
    const QString choisi = LesDialogues().ChoisirDossier(TitreParcourir, NormaliserChemin(p.EmplacementDossiers));
    // A cancelled picker returns an empty path and leaves the settings as they were.
    if (choisi.isEmpty())
        return;
    // The data path is derived again from the new location, and the list is reloaded from it.
    p.EmplacementDossiers = EmplacementDepuisChoix(choisi);
    AfficherEmplacementDossiers(p.EmplacementDossiers);
    p.CheminDonnees = CheminDonneesDe(p.EmplacementDossiers);
    ChargerListeDossiers();
}

void ChoixSuffixe::Label_DriveExport_Click()
{
    Parametres& p = LesParametres();
    AfficherErreur(TextesChoix::BoiteEmplacementExportations);
    TitreParcourir = LireMessage(TextesChoix::TitreExportations);
    const QString choisi = LesDialogues().ChoisirDossier(TitreParcourir, NormaliserChemin(p.EmplacementExportations));
    if (choisi.isEmpty())
        return;
    p.EmplacementExportations = AvecSeparateur(choisi);
    VerifierDossierGestion();
    AfficherEmplacementExportations(p.EmplacementExportations);
}

void ChoixSuffixe::Label_creer_dossier_Click()
{
    AfficherErreur(TextesChoix::BoiteNouveauDossier);
    // Clearing the field fires Suffixe_Change, which disables the buttons for an empty code.
    Suffixe->clear();
    Suffixe->setFocus();
}

void ChoixSuffixe::NumeroVersion_Click()
{
    OuvrirAdresseOuPrevenir(LireMessage(TextesChoix::AdresseAide));
}

void ChoixSuffixe::Picture_boite_mirto_Click()
{
    OuvrirAdresseOuPrevenir(LireMessage(TextesChoix::AdresseSite));
}

void ChoixSuffixe::Label_messageOBRIN6_Click()
{
    LancerProgrammeFrereOuPrevenir(QStringLiteral("QXN"));
}

bool ChoisirDossierPaye()
{
    // Building the chooser runs Form_Load, which may ask for the password.
    ChoixSuffixe fenetre(FenetrePrincipale());
    // Three wrong passwords at its loading end the program there.
    if (FinProgrammeDemandee())
        return false;
    const bool ouvert = ExecuterModal(fenetre) == QDialog::Accepted;
    // Success needs both an accepted dialog and a lock held on the opened dossier.
    return ouvert && VerrouDossierOuvert().EstPris();
}
