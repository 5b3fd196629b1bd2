/*
 * Manages payslips one at a time in a window with a top bar (number box, Modifier, Ajouter,
 * Supprimer, Fermer), three tabs (header and footer, body lines, paid leave) and
 * Valider/Abandonner. At rest only the top bar is enabled (InitialiserFormulaire).
 * DebutSaisieBulletin locks that bar and opens the employee and period, and ActiverSaisieEntete
 * opens the rest once the header is left. Bulletin holds the payslip being edited: AfficherEntete
 * copies its header into the boxes and LireEntete copies them back. Other windows pass a request
 * through OuvrirGestionBulletinsPour, which stores it and has Form_Activate act on it in the
 * single window kept in fenetreBulletins.
 */
#include "fenetres/payslips/Gestion_bulletins.h"

#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ImpressionGrille.h"
#include "fenetres/common/ListesCodesCombos.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/payslips/OuvertureBulletins.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Sablier.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/CongesPayes.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculFichiers.h"
#include "noyau/payslips/TotauxBulletin.h"
#include "noyau/payslips/VieBulletin.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/CodesClavier.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/common/Saisie.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/Nombres.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Below this size (twips) the lines' columns and titles no longer fit.
constexpr int kLargeurMinimale = 11400;
// Pixels a cell keeps round its text.
constexpr int kMargeCellule = 8;
// Minimum height in twips, passed with kLargeurMinimale to TailleMinimaleFeuille whenever the
// visible window is resized.
constexpr int kHauteurMinimale = 7500;

// Display patterns handed to FormaterNombre: hours, the hourly SMIC rate with one more optional
// decimal, and leave days.
const QString kHeures = QStringLiteral("##0.00");
const QString kSmic = QStringLiteral("##0.00#");
const QString kJours = QStringLiteral("0.0");

// An absent value shows as an empty box rather than 0, so a header figure that was never entered
// stays blank.
QString Nombre(const std::optional<double>& v, const QString& motif)
{
    return v ? FormaterNombre(*v, motif) : QString();
}

// Text that LireNombre cannot parse, such as an empty box, gives nullopt. LireEntete keeps this
// for the optional header figures and turns it into 0 only for the leave counters.
std::optional<double> Lire(const QLineEdit* zone)
{
    double v = 0;
    if (LireNombre(zone->text(), &v))
        return v;
    return std::nullopt;
}

// Exact, case-sensitive match; a text not in the list gives index -1, which leaves the combo with
// no selection. Signals are blocked, so a choice made by the program runs no slot connected to the
// combo.
void ChoisirTexte(QComboBox* combo, const QString& texte)
{
    const QSignalBlocker bloque(combo);
    combo->setCurrentIndex(combo->findText(texte, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

// dossier_ starts as a DossierCalculFichiers and can be replaced through DefinirDossierCalcul. The
// tabs are built before Connecter and the filter loop, so every box they create is connected and
// filtered.
Gestion_bulletins::Gestion_bulletins(QWidget* parent)
    : QWidget(parent), dossier_(std::make_shared<DossierCalculFichiers>())
{
    setObjectName(QStringLiteral("Gestion_bulletins"));
    setWindowTitle(QStringLiteral("Gestion des bulletins de rémunération"));
    setWindowIcon(FrmImages::Instance().IconeBulletin);

    auto* haut = new QFrame(this);
    auto* h = new QHBoxLayout(haut);
    h->addWidget(new QLabel(QStringLiteral("N°"), haut));
    NumeroBulletin = new QLineEdit(haut);
    NumeroBulletin->setMaxLength(4);
    NumeroBulletin->setAlignment(Qt::AlignRight);
    NumeroBulletin->setFixedWidth(60);
    FiltrerToucheChiffre(NumeroBulletin);
    h->addWidget(NumeroBulletin);
    ModifierBulletin = new QPushButton(QStringLiteral("&Modifier"), haut);
    AjouterBulletin = new QPushButton(QStringLiteral("Ajouter (+)"), haut);
    SupprimerBulletin = new QPushButton(QStringLiteral("Supprimer"), haut);
    Quitter = new QPushButton(QStringLiteral("Fermer"), haut);
    for (QPushButton* b : {ModifierBulletin, AjouterBulletin, SupprimerBulletin, Quitter})
        h->addWidget(b);
    h->addStretch();

    SSTab1 = new QTabWidget(this);
    SSTab1->addTab(ConstruireEntete(), QStringLiteral("&Entête / Pied"));
    SSTab1->addTab(ConstruireCorps(), QStringLiteral("&Corps du bulletin"));
    SSTab1->addTab(ConstruireConges(), QStringLiteral("Congés payés"));

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    Valider = new QPushButton(QStringLiteral("&Valider"), this);
    Abandonner = new QPushButton(QStringLiteral("A&bandonner"), this);
    bas->addWidget(Valider);
    bas->addWidget(Abandonner);

    auto* v = new QVBoxLayout(this);
    v->addWidget(haut);
    v->addWidget(SSTab1, 1);
    v->addLayout(bas);

    Connecter();
    // Every child that exists now has its keys and focus changes sent to eventFilter; a widget
    // created later is not filtered.
    for (QWidget* enfant : findChildren<QWidget*>())
        enfant->installEventFilter(this);
    // The deactivation callback runs Form_Deactivate only while actif_ is set, so the status bar
    // help is cleared once per activation.
    SuivreActivationFille(this, [this] { Form_Activate(); }, [this] {
        if (actif_)
            Form_Deactivate();
    });
    // Runs last, when every box it fills already exists.
    Form_Load();
}

Gestion_bulletins::~Gestion_bulletins() = default;

void Gestion_bulletins::Form_Load()
{
    Label_Info->setText(LireMessage(TextesBulletins::InfoEntete));
    RemplirComboMois(MoisFeuille);
    RemplirComboAnnees(AnneeFeuille);
    RemplirComboModesVersement(ModeVersement);
    RemplirComboCaisses(ComboCaisseSS);
    // Drops the first entry that RemplirComboCaisses put in the list; DebutSaisieBulletin does the
    // same when it refills the combo.
    ComboCaisseSS->removeItem(0);
    RemplirComboSalaries(CodeSalarie, false);
    RemplirComboModeles(ComboModeles);
    // Starts at 1000 by 640 pixels, then takes the height of the area holding the child windows
    // when there is one.
    resize(1000, 640);
    if (QMdiArea* zone = ZoneFenetresFilles())
        resize(width(), zone->height());
    // Wide enough for the totals' labels in full where the main window has
    // room for it.
    AjusterFeuille(this, 16500, true);
    // Leaves the window at rest with an empty, current-period payslip.
    InitialiserFormulaire();
}

// Replaces the source used to find the previous period and payslip, to load whole payslips and to
// apply models. Counts such as NbBulletins are still read from LeDossier().
void Gestion_bulletins::DefinirDossierCalcul(std::shared_ptr<const DossierCalcul> dossier)
{
    dossier_ = std::move(dossier);
}

// ---- Requests from other windows ----

void Gestion_bulletins::SetNumeroBulletinImporte(int numero)
{
    // The number is written only while its box is enabled, that is at rest; during an entry it is
    // ignored.
    if (NumeroBulletin->isEnabled())
        NumeroBulletin->setText(QString::number(numero));
}

void Gestion_bulletins::SetActionImportee(const QString& action)
{
    // Only the first three characters are kept; Form_Activate compares them with the CodesAction
    // values.
    actionImportee_ = action.left(3);
}

void Gestion_bulletins::SetCodeSalariePourAjouter(const QString& code)
{
    // Read only when the pending request is Ajouter.
    codeSalariePourAjouter_ = code;
}

// Acts on a pending request. For Ajouter with code "S01": AjouterBulletin_Click opens a new
// payslip, then "S01" is selected in CodeSalarie with signals blocked and CodeSalarie_Click is
// called once by hand. When several paths call this method, the request is still carried out once,
// because it is cleared before acting.
void Gestion_bulletins::Form_Activate()
{
    actif_ = true;
    EcrireAideBarreEtat(AideOnglet());
    const QString action = actionImportee_;
    QPushButton* bouton = nullptr;
    if (action == CodesAction::Modifier)
        bouton = ModifierBulletin;
    else if (action == CodesAction::Supprimer)
        bouton = SupprimerBulletin;
    else if (action == CodesAction::Ajouter)
        bouton = AjouterBulletin;
    // A request waits while an entry keeps its button disabled; once acted
    // on it is forgotten, so that coming back to the window never deletes
    // or opens a payslip a second time.
    if (!bouton || !bouton->isEnabled())
        return;
    actionImportee_.clear();
    if (bouton == ModifierBulletin) {
        ModifierBulletin_Click();
    } else if (bouton == SupprimerBulletin) {
        SupprimerBulletin_Click();
    } else {
        AjouterBulletin_Click();
        // If AjouterBulletin_Click refused (too many payslips), the form is still at rest with
        // CodeSalarie disabled, so no employee is chosen.
        const int i = CodeSalarie->findText(codeSalariePourAjouter_, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0 && CodeSalarie->isEnabled()) {
            const QSignalBlocker bloque(CodeSalarie);
            CodeSalarie->setCurrentIndex(i);
            CodeSalarie_Click();
        }
    }
}

void Gestion_bulletins::Form_Deactivate()
{
    actif_ = false;
    EcrireAideBarreEtat(QString());
}

QString Gestion_bulletins::AideOnglet() const
{
    // Help text exists only for the lines tab (index 1).
    return SSTab1->currentIndex() == 1 ? LireMessage(TextesBulletins::AideLignes) : QString();
}

// ---- States ----

void Gestion_bulletins::EcrireDrapeau(bool enSaisie)
{
    // Fifth character of the session's entry flags: 'O' during an entry, 'N' otherwise. A flag
    // string shorter than five characters is left unchanged.
    QString& d = LaSession().DrapeauxSaisie;
    if (d.size() >= 5)
        d[4] = enSaisie ? QLatin1Char('O') : QLatin1Char('N');
}

// Rest state: any open line entry is emptied, every entry widget is disabled, only the top bar
// stays enabled, and NouveauBulletin(true) clears the employee and the boxes.
void Gestion_bulletins::InitialiserFormulaire()
{
    EcrireDrapeau(false);
    ViderSaisieLigne();
    const QList<QWidget*> inactifs = {
        CodeSalarie, DonneesSalarie, MoisFeuille, AnneeFeuille, LibelleFeuille, TextHautBulletin, TextBasBulletin,
        ComboCaisseSS, InterroCaisse, ModeVersement, DateVersement, HeuresTravailleesNormales, SMICHoraire,
        ComboModeles, TxAbattementCSG, JoursTravailles, TxAbattementFraisProfessionnels, BaseForfaitaire,
        ListeCotisations, Remuneration, AjouterLigne, InsererLigne, SupprimerLigne, CalculerEnvers, CongesAcquisMois,
        CongesPrisMois, CongesRestant, CongesAcquisN, CheckClotureConges, Valider, Abandonner};
    for (QWidget* w : inactifs)
        w->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(NumeroBulletin), static_cast<QWidget*>(ModifierBulletin),
                       static_cast<QWidget*>(SupprimerBulletin), static_cast<QWidget*>(AjouterBulletin),
                       static_cast<QWidget*>(Quitter)})
        w->setEnabled(true);
    NouveauBulletin(true);
}

void Gestion_bulletins::DebutSaisieBulletin()
{
    EcrireDrapeau(true);
    Ouvrir(LesOuvertures().DechargerRecapitulatif1);
    {
        // Refilling the combo loses its selection; it is chosen again by its text. If that code is
        // no longer listed, the combo shows no selection.
        const QString caisse = ComboCaisseSS->currentText();
        RemplirComboCaisses(ComboCaisseSS);
        ComboCaisseSS->removeItem(0);
        ChoisirTexte(ComboCaisseSS, caisse);
    }
    for (QWidget* w : {static_cast<QWidget*>(NumeroBulletin), static_cast<QWidget*>(ModifierBulletin),
                       static_cast<QWidget*>(SupprimerBulletin), static_cast<QWidget*>(AjouterBulletin),
                       static_cast<QWidget*>(Quitter)})
        w->setEnabled(false);
    // A payslip is new when its number is one past the stored count: with 12 stored, number 13
    // unlocks the employee and starts on CodeSalarie, while number 5 keeps the employee locked and
    // starts on the month.
    const bool nouveau = NumeroBulletinCourant == LeDossier().NbBulletins + 1;
    CodeSalarie->setEnabled(nouveau);
    DonneesSalarie->setEnabled(nouveau);
    RemplirComboSalaries(CodeSalarie, !nouveau);
    for (QWidget* w : {static_cast<QWidget*>(MoisFeuille), static_cast<QWidget*>(AnneeFeuille),
                       static_cast<QWidget*>(LibelleFeuille), static_cast<QWidget*>(Abandonner)})
        w->setEnabled(true);
    (nouveau ? static_cast<QWidget*>(CodeSalarie) : MoisFeuille)->setFocus();
}

// Does nothing unless LibelleFeuille is enabled, which only holds between DebutSaisieBulletin and
// the return to rest, so calls made at rest open nothing.
void Gestion_bulletins::ActiverSaisieEntete()
{
    if (!LibelleFeuille->isEnabled())
        return;
    const QList<QWidget*> actifs = {
        TextHautBulletin, TxAbattementCSG, TxAbattementFraisProfessionnels, BaseForfaitaire, HeuresTravailleesNormales,
        JoursTravailles, SMICHoraire, ModeVersement, DateVersement, ComboCaisseSS, InterroCaisse, ComboModeles,
        TextBasBulletin, ListeCotisations, AjouterLigne, Remuneration, CalculerEnvers, CongesRestant, CongesAcquisN,
        CheckClotureConges, CongesAcquisMois, CongesPrisMois, Valider};
    for (QWidget* w : actifs)
        w->setEnabled(true);
    // Form_KeyDown clicks the default button on Enter, so Enter now validates.
    Valider->setDefault(true);
}

// ---- Life of a payslip ----

void Gestion_bulletins::SelectionnerPeriode(int annee, int mois)
{
    // Both combos are blocked, so moving the period here does not run Periode_Change. A month
    // outside 1 to the list's length, or a year that is not listed, leaves that combo with no
    // selection.
    const QSignalBlocker a(MoisFeuille), b(AnneeFeuille);
    MoisFeuille->setCurrentIndex(mois >= 1 && mois <= MoisFeuille->count() ? mois - 1 : -1);
    AnneeFeuille->setCurrentIndex(AnneeFeuille->findText(QString::number(annee)));
}

void Gestion_bulletins::Periode_Change()
{
    // The date the program proposed moves with the period; the clerk's own
    // date stays.
    const QString date = Bulletin.Entete.DateProposee.SuivrePeriode(
        DateVersement->text(), AnneeFeuille->currentText().toInt(), MoisFeuille->currentIndex() + 1);
    // The box is rewritten only when the date actually changes.
    if (date != DateVersement->text())
        DateVersement->setText(date);
}

void Gestion_bulletins::SelectionnerPeriodeCourante()
{
    // The month is read from positions 3–4 and the year from the last four characters, so a
    // day-first date with a two-digit day and month and a four-digit year is expected.
    const QString jour = LaSession().DateDuJour;
    SelectionnerPeriode(jour.right(4).toInt(), jour.mid(3, 2).toInt());
}

// Resets Bulletin to a blank payslip for the current period. With effacerSalarie false, the chosen
// employee is kept; CodeSalarie_Click relies on this for an employee with no earlier payslip.
void Gestion_bulletins::NouveauBulletin(bool effacerSalarie)
{
    SSTab1->setCurrentIndex(0);
    if (effacerSalarie) {
        const QSignalBlocker bloque(CodeSalarie);
        CodeSalarie->setCurrentIndex(-1);
        NomSalarie->clear();
        SelectionnerCaisseAssociation(ComboCaisseSS);
        BulletinCourant.NumeroSalarie = 0;
    }
    SelectionnerPeriodeCourante();
    const int annee = AnneeFeuille->currentText().toInt();
    const int mois = MoisFeuille->currentIndex() + 1;
    // Read before Bulletin is reset, so that the employee survives into the new header.
    const int salarie = BulletinCourant.NumeroSalarie;
    Bulletin = BulletinEnCours();
    Bulletin.Entete = EnteteNouveauBulletin(LeDossier().DossierCourant, annee, mois,
                                            NombreOuZero(LireMessage(TextesBulletins::AbattementCSGDefaut)));
    Bulletin.Entete.NumeroSalarie = salarie;
    Bulletin.Entete.NumeroBulletin = NumeroBulletinCourant;
    AjouterLignesTotaux(Bulletin);
    {
        // AfficherEntete picks a fund only for a positive CaisseSS; the fund on screen is captured
        // and chosen again afterwards.
        const QString caisse = ComboCaisseSS->currentText();
        AfficherEntete();
        ChoisirTexte(ComboCaisseSS, caisse);
    }
    // A new payslip's boxes show the fixed patterns, not the loaded ones.
    TxAbattementCSG->setText(Nombre(Bulletin.Entete.TxAbattementCSG, QStringLiteral("0.000")));
    TxAbattementFraisProfessionnels->setText(FormaterNombre(0, QStringLiteral("0.000")));
    BaseForfaitaire->setText(FormaterNombre(0, QStringLiteral("0.000")));
    JoursTravailles->setText(FormaterNombre(0, QStringLiteral("0.00")));
    TextHautBulletin->clear();
    TextBasBulletin->clear();
    {
        const QSignalBlocker bloque(ComboModeles);
        ComboModeles->setCurrentIndex(-1);
    }
    Label_LibelleModele->clear();
    AfficherLignesAutreBulletin();
    Remuneration->setText(FormaterNombre(0, QStringLiteral("0.00")));
}

// NouveauBulletin, reached through InitialiserFormulaire, stamps the old NumeroBulletinCourant
// into the header, so the new number is set after it and written again into Bulletin.Entete.
void Gestion_bulletins::AjouterBulletin_Click()
{
    // Payslip numbers are 16-bit: one more would overwrite the file's count.
    if (!NouveauBulletinPossible(LeDossier().NbBulletins)) {
        AfficherErreur(MessagesBulletins::TropDeBulletins);
        return;
    }
    AjouterBulletin->setFocus();
    SSTab1->setCurrentIndex(0);
    InitialiserFormulaire();
    NumeroBulletinCourant = LeDossier().NbBulletins + 1;
    BulletinCourant = EnrBulletin();
    // An empty range with last one below first: with 300 stored lines, first is 301 and last 300,
    // so the new payslip owns no line yet.
    BulletinCourant.PremiereLigne = LeDossier().NbLignesCotisations + 1;
    BulletinCourant.DerniereLigne = LeDossier().NbLignesCotisations;
    Bulletin.Entete.NumeroBulletin = NumeroBulletinCourant;
    NumeroBulletin->setText(QString::number(NumeroBulletinCourant));
    DebutSaisieBulletin();
}

void Gestion_bulletins::ChercherPeriodePrecedente()
{
    // Stores the floor that LibelleFeuille_GotFocus later passes to PeriodeAcceptee for the period
    // chosen.
    PeriodePlancher = ::PeriodePlancher(*dossier_, NumeroBulletinCourant, BulletinCourant.NumeroSalarie);
}

// Turns the chosen code into an employee number, resets the period to the current one and shows
// the name. A number below 1 or an unreadable record stops there. For a payslip already stored, it
// only refreshes the name and period floor.
void Gestion_bulletins::CodeSalarie_Click()
{
    SelectionnerPeriodeCourante();
    QString code = CodeSalarie->currentText();
    BulletinCourant.NumeroSalarie = static_cast<qint16>(IndexSalarie(code));
    Bulletin.Entete.NumeroSalarie = BulletinCourant.NumeroSalarie;
    NomSalarie->clear();
    if (BulletinCourant.NumeroSalarie < 1)
        return;
    EnrPersonne salarie;
    if (!LireEnr(kFichierPersonnes, BulletinCourant.NumeroSalarie, &salarie))
        return;
    NomSalarie->setText(NomPrenom(salarie.Nom_de_naissance, salarie.Prenom));
    const bool nouveau = NumeroBulletinCourant == LeDossier().NbBulletins + 1;
    // Only a new payslip takes the fund from the employee record, and only when the record has
    // one.
    if (nouveau && salarie.CaisseSS > 0)
        ChoisirTexte(ComboCaisseSS, CodeCaisse(salarie.CaisseSS));
    ChercherPeriodePrecedente();
    // Searches for the employee's last payslip among all stored ones (limit one past the count); 0
    // means there is none.
    const int precedent = BulletinPrecedentSalarie(*dossier_, BulletinCourant.NumeroSalarie,
                                                   dossier_->NbBulletins() + 1);
    if (!nouveau)
        return;
    // First payslip of this employee: blank lines, the fund's default model chosen when there is
    // one, and its label shown. With only the total rows present, ComboModeles_Click then asks
    // nothing.
    if (precedent == 0) {
        NouveauBulletin(false);
        const QString modele = ModeleParDefaut(ComboCaisseSS->currentText());
        if (!modele.isEmpty())
            ChoisirTexte(ComboModeles, modele);
        ComboModeles_Click();
        return;
    }
    EnrBulletin p;
    if (!dossier_->LireBulletin(precedent, p))
        return;
    const Sablier sablier;
    const QString caisse = ComboCaisseSS->currentText();
    // Fills BulletinCourant and Bulletin for the new number from the previous payslip.
    ContinuerBulletin(*dossier_, p, precedent, NumeroBulletinCourant, BulletinCourant, Bulletin);
    AfficherEntete();
    // A previous payslip with no fund keeps the fund chosen before it was read.
    if (p.CaisseSS <= 0)
        ChoisirTexte(ComboCaisseSS, caisse);
    AfficherLignesAutreBulletin();
}

// Shows the chosen model's label. Index 0 stops here, and a list under six lines needs no
// question. With eight lines, for example, the clerk is warned and asked. A yes clears the list
// back to its total rows so the model can be applied from empty; a no falls back to index 0.
void Gestion_bulletins::ComboModeles_Click()
{
    Label_LibelleModele->clear();
    const int n = IndexModele(ComboModeles->currentText());
    if (n == 0)
        return;
    EnrModele modele;
    if (!LireEnr(kFichierModeles, n, &modele))
        return;
    Label_LibelleModele->setText(TexteSansBlancs(modele.Libelle));
    if (Bulletin.Lignes.size() < 6)
        return;
    AfficherErreur(MessagesBulletins::ModeleSurLignes);
    const QString question = QStringLiteral("Voulez-vous vraiment prendre %1 - « %2 » comme modèle ?")
                                 .arg(TexteSansBlancs(modele.Code), TexteSansBlancs(modele.Libelle));
    if (LesDialogues().Question(LaSession().TitreApplication, question, IconeMessage::Question, false)) {
        FermerSaisieLigne();
        Bulletin.Lignes.clear();
        AjouterLignesTotaux(Bulletin);
        CalculerTotaux(Bulletin);
        AfficherLignes();
    } else {
        const QSignalBlocker bloque(ComboModeles);
        ComboModeles->setCurrentIndex(0);
        Label_LibelleModele->clear();
    }
}

// Reads the header boxes first, so the calculation uses what is on screen rather than the last
// header stored in Bulletin.
void Gestion_bulletins::AppliquerModele()
{
    const int n = IndexModele(ComboModeles->currentText());
    if (n < 1)
        return;
    EnrModele modele;
    if (!LireEnr(kFichierModeles, n, &modele))
        return;
    LireEntete();
    CalculBulletin calcul(Bulletin, *dossier_);
    ::AppliquerModele(calcul, modele);
    AfficherLignes();
}

// Leaving the header tab during an entry must pass ControlerEnteteEnSortie. If it fails, nothing
// else runs: the employee stays open and the help is not updated, but ongletPrecedent_ already
// holds the new tab.
void Gestion_bulletins::SSTab1_ChangementOnglet(int onglet)
{
    const int precedent = ongletPrecedent_;
    ongletPrecedent_ = onglet;
    if (precedent == 0 && onglet != 0 && LibelleFeuille->isEnabled()) {
        if (!ControlerEnteteEnSortie())
            return;
        // The employee is fixed once the header is open: choosing another
        // would replace the lines typed since.
        CodeSalarie->setEnabled(false);
        DonneesSalarie->setEnabled(false);
        ActiverSaisieEntete();
    }
    EcrireAideBarreEtat(AideOnglet());
    // The model is applied when arriving on the lines tab with an employee chosen and the list at
    // exactly five lines.
    if (onglet == 1 && BulletinCourant.NumeroSalarie > 0 && Bulletin.Lignes.size() == 5)
        AppliquerModele();
}

// Reaching the label locks the employee and opens the header. A period refused against
// PeriodePlancher sends the clerk back to the month on the header tab, but only while the month
// can still be changed.
void Gestion_bulletins::LibelleFeuille_GotFocus()
{
    CodeSalarie->setEnabled(false);
    DonneesSalarie->setEnabled(false);
    ActiverSaisieEntete();
    LibelleFeuille->selectAll();
    if (!PeriodeAcceptee(AnneeFeuille->currentText().toInt(), MoisFeuille->currentIndex() + 1, PeriodePlancher, QString())
        && MoisFeuille->isEnabled()) {
        SSTab1->setCurrentIndex(0);
        MoisFeuille->setFocus();
        AfficherErreur(MessagesValidation::PeriodeRefusee);
    }
}

// Loads a stored payslip by its number. The number is truncated and written back: "007" becomes
// "7". Anything outside 1 to the stored count is refused.
void Gestion_bulletins::ModifierBulletin_Click()
{
    ModifierBulletin->setFocus();
    double valeur = 0;
    if (!LireNombre(NumeroBulletin->text(), &valeur)) {
        AfficherErreur(TextesCatalogue::BoiteValeurInvalide);
        NumeroBulletin->setFocus();
        return;
    }
    const int numero = static_cast<int>(valeur);
    NumeroBulletin->setText(QString::number(numero));
    if (numero < 1 || numero > LeDossier().NbBulletins) {
        AfficherErreur(TextesCatalogue::BoiteNumeroBulletin);
        NumeroBulletin->setFocus();
        return;
    }
    // A payslip that cannot be read whole is not opened: validated, it
    // would be stored without the lines it lost.
    EnrBulletin enregistrement;
    BulletinEnCours charge;
    // The record and payslip load into locals; the payslip in the window is replaced only once
    // loading succeeds.
    if (!ChargerBulletinEntier(*dossier_, numero, enregistrement, charge)) {
        NumeroBulletin->setFocus();
        return;
    }
    NumeroBulletinCourant = numero;
    BulletinCourant = enregistrement;
    OuvrirBulletinCharge(charge);
}

// Same path as ModifierBulletin_Click, but loading goes through ChargerBulletinARevalider with the
// leave counters it is given.
void Gestion_bulletins::RevaliderBulletin(int numero, const std::optional<CompteursConges>& congesPrecedentAvant)
{
    NumeroBulletin->setText(QString::number(numero));
    EnrBulletin enregistrement;
    BulletinEnCours charge;
    // A payslip that cannot be read whole stays as stored: the cascade
    // stops at it.
    if (!ChargerBulletinARevalider(*dossier_, numero, congesPrecedentAvant, enregistrement, charge)) {
        NumeroBulletin->setFocus();
        return;
    }
    NumeroBulletinCourant = numero;
    BulletinCourant = enregistrement;
    OuvrirBulletinCharge(charge);
    // Left only by validating it, or its yearly figures would stay those of
    // the payslip just replaced; open for entry whatever the answer to the
    // recomputation, since Valider is the only way on.
    Abandonner->setEnabled(false);
    ActiverSaisieEntete();
}

// Warns first when the employee has later payslips in the year.
void Gestion_bulletins::OuvrirBulletinCharge(const BulletinEnCours& charge)
{
    const int numero = NumeroBulletinCourant;
    if (!EstDernierBulletinAnnee(numero))
        LesDialogues().Message(LaSession().TitreApplication,
                               LireMessage(TextesBulletins::BulletinsPosterieurs,
                                           NomPrenom(BulletinCourant.Nom_de_naissance, BulletinCourant.Prenom)),
                               IconeMessage::Information);
    DebutSaisieBulletin();
    // AfficherSalarie runs CodeSalarie_Click, which moves the period to the current one. The
    // loaded payslip is therefore set after it, and AfficherEntete brings back its own period.
    AfficherSalarie();
    Bulletin = charge;
    AfficherEntete();
    AfficherLignesAutreBulletin();
    // On yes, the header is opened and every line is refreshed on the lines tab; on no, the lines
    // stay as loaded.
    if (LesDialogues().Question(LaSession().TitreApplication, LireMessage(TextesBulletins::RecalculerLignes),
                                IconeMessage::Question, false)) {
        ActiverSaisieEntete();
        AnneeFeuille->setFocus();
        SSTab1->setCurrentIndex(1);
        ExecuterActionLigne(CodesAction::ActualiserTout);
    }
}

// Selects the payslip's employee code by the employee record. An unread record or a code not in
// the list leaves the combo with no selection before CodeSalarie_Click reads it again.
void Gestion_bulletins::AfficherSalarie()
{
    QString code;
    EnrPersonne salarie;
    if (LireEnr(kFichierPersonnes, BulletinCourant.NumeroSalarie, &salarie))
        code = TexteSansBlancs(salarie.CodeSalarie);
    {
        const QSignalBlocker bloque(CodeSalarie);
        CodeSalarie->setCurrentIndex(CodeSalarie->findText(code));
    }
    CodeSalarie_Click();
}

// Drops the payslip being edited without saving and forgets any pending request, so coming back to
// the window does not repeat it.
void Gestion_bulletins::Abandonner_Click()
{
    InitialiserFormulaire();
    actionImportee_.clear();
    NumeroBulletin->setFocus();
}

// Closes the child-window frame around the form when there is one, otherwise the form itself; in
// both cases closeEvent refuses during an entry.
void Gestion_bulletins::Quitter_Click()
{
    if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sous->close();
    else
        close();
}

void Gestion_bulletins::CheckClotureConges_Click()
{
    std::optional<double> restant = Lire(CongesRestant);
    std::optional<double> acquisN = Lire(CongesAcquisN);
    // The two boxes are rewritten only when AppliquerClotureConges reports a change to the values
    // it was given.
    if (AppliquerClotureConges(CheckClotureConges->isChecked(), restant, acquisN)) {
        CongesRestant->setText(FormaterNombre(*restant, kJours));
        CongesAcquisN->setText(FormaterNombre(*acquisN, kJours));
    }
}

// ---- Header boxes ----

void Gestion_bulletins::AfficherEntete()
{
    // A payment mode outside the list shows as the first one. A fund of 0 or less leaves the combo
    // as it is, which is why callers capture and restore it.
    const EnteteBulletin& e = Bulletin.Entete;
    SelectionnerPeriode(e.Annee, e.Mois);
    LibelleFeuille->setText(e.LibelleFeuille);
    TextHautBulletin->setPlainText(e.TextHautBulletin);
    TextBasBulletin->setPlainText(e.TextBasBulletin);
    ModeVersement->setCurrentIndex(e.ModeVersement >= 0 && e.ModeVersement < ModeVersement->count() ? e.ModeVersement : 0);
    DateVersement->setText(e.DateVersement);
    if (e.CaisseSS > 0)
        ChoisirTexte(ComboCaisseSS, CodeCaisse(e.CaisseSS));
    TxAbattementCSG->setText(Nombre(e.TxAbattementCSG, QStringLiteral("##0.000")));
    TxAbattementFraisProfessionnels->setText(Nombre(e.TxAbattementFraisProfessionnels, QStringLiteral("##0.000")));
    BaseForfaitaire->setText(Nombre(e.BaseForfaitaire, QStringLiteral("#,##0.000")));
    HeuresTravailleesNormales->setText(Nombre(e.HeuresTravailleesNormales, kHeures));
    JoursTravailles->setText(Nombre(e.JoursTravailles, QStringLiteral("##0.00")));
    SMICHoraire->setText(Nombre(e.SMICHoraire, kSmic));
    AfficherConges(e.Conges);
}

void Gestion_bulletins::AfficherConges(const CompteursConges& c)
{
    CongesAcquisN->setText(FormaterNombre(c.AcquisN, kJours));
    CongesRestant->setText(FormaterNombre(c.Restant, kJours));
    {
        const QSignalBlocker bloque(CheckClotureConges);
        CheckClotureConges->setChecked(c.Cloture);
    }
    CongesAcquisMois->setText(FormaterNombre(c.AcquisMois, kJours));
    CongesPrisMois->setText(FormaterNombre(c.PrisMois, kJours));
}

void Gestion_bulletins::LireEntete()
{
    // Mirror of AfficherEntete. No month selected gives Mois 0 and no payment mode gives 0.
    // Figures that do not parse stay empty, but the leave counters become 0.
    EnteteBulletin& e = Bulletin.Entete;
    e.NumeroBulletin = NumeroBulletinCourant;
    e.NumeroSalarie = BulletinCourant.NumeroSalarie;
    e.Annee = AnneeFeuille->currentText().toInt();
    e.Mois = MoisFeuille->currentIndex() + 1;
    e.LibelleFeuille = LibelleFeuille->text();
    e.TextHautBulletin = TextHautBulletin->toPlainText();
    e.TextBasBulletin = TextBasBulletin->toPlainText();
    e.ModeVersement = qMax(0, ModeVersement->currentIndex());
    e.DateVersement = DateVersement->text();
    QString caisse = ComboCaisseSS->currentText();
    e.CaisseSS = IndexCaisse(caisse);
    e.HeuresTravailleesNormales = Lire(HeuresTravailleesNormales);
    e.SMICHoraire = Lire(SMICHoraire);
    e.JoursTravailles = Lire(JoursTravailles);
    e.TxAbattementCSG = Lire(TxAbattementCSG);
    e.TxAbattementFraisProfessionnels = Lire(TxAbattementFraisProfessionnels);
    e.BaseForfaitaire = Lire(BaseForfaitaire);
    e.Conges.AcquisN = Lire(CongesAcquisN).value_or(0);
    e.Conges.Restant = Lire(CongesRestant).value_or(0);
    e.Conges.AcquisMois = Lire(CongesAcquisMois).value_or(0);
    e.Conges.PrisMois = Lire(CongesPrisMois).value_or(0);
    e.Conges.Cloture = CheckClotureConges->isChecked();
}

// A payslip with no lines gets its total rows, so the list always has them.
void Gestion_bulletins::AfficherBulletinEnCours(const BulletinEnCours& bulletin)
{
    Bulletin = bulletin;
    if (Bulletin.Lignes.isEmpty())
        AjouterLignesTotaux(Bulletin);
    AfficherEntete();
    AfficherLignesAutreBulletin();
}

// ---- Window events ----

bool Gestion_bulletins::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (Form_KeyDown(touche->key(), touche->modifiers()))
            return true;
    } else if (evenement->type() == QEvent::FocusIn) {
        if (objet == MoisFeuille || objet == AnneeFeuille) {
            CodeSalarie->setEnabled(false);
            DonneesSalarie->setEnabled(false);
            ActiverSaisieEntete();
        } else if (objet == LibelleFeuille) {
            LibelleFeuille_GotFocus();
        } else if (objet == Remuneration) {
            FermerSaisieLigne();
            SelectionnerTexte(Remuneration);
        } else if (objet == CodeSalarie && CodeSalarie->count() == 1 && CodeSalarie->currentIndex() < 0) {
            {
                const QSignalBlocker bloque(CodeSalarie);
                CodeSalarie->setCurrentIndex(0);
            }
            CodeSalarie_Click();
        } else if (objet == TextHautBulletin || objet == TextBasBulletin) {
            // Enter makes a new line of the text.
            Valider->setDefault(false);
        } else if (auto* zone = qobject_cast<QLineEdit*>(objet); zone && zone->alignment() & Qt::AlignRight) {
            SelectionnerTexte(zone);
        } else if (objet == DateVersement) {
            SelectionnerTexte(DateVersement);
        }
    } else if (evenement->type() == QEvent::FocusOut) {
        const auto raison = static_cast<QFocusEvent*>(evenement)->reason();
        // Only a move made by the clerk (Tab, Shift+Tab or mouse) is checked; focus moved by the
        // program does not raise the error.
        const bool parUtilisateur = raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason
            || raison == Qt::MouseFocusReason;
        if (objet == TextHautBulletin || objet == TextBasBulletin) {
            if (Valider->isEnabled())
                Valider->setDefault(true);
        } else if (objet == CodeSalarie && parUtilisateur && CodeSalarie->isEnabled()
                   && BulletinCourant.NumeroSalarie < 1) {
            AfficherErreur(MessagesValidation::SalarieNonChoisi);
            CodeSalarie->setFocus();
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

// Returns true when the key is handled here. An open line entry takes Enter and Escape first: the
// line is computed and closed unless a box in it is unfinished, and the focus goes back to the
// grid.
bool Gestion_bulletins::Form_KeyDown(int touche, Qt::KeyboardModifiers modificateurs)
{
    if ((touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Escape) && SaisieLigneOuverte()) {
        if (RefuserZoneInachevee())
            return true;
        CalculerLigneSelectionnee();
        FermerSaisieLigne();
        Valider->setDefault(true);
        ListeCotisations->setFocus();
        return true;
    }
    if (touche == Qt::Key_Escape) {
        // The cancel button: Abandonner during an entry, Fermer at rest.
        if (Abandonner->isEnabled())
            Abandonner->click();
        else if (Quitter->isEnabled())
            Quitter->click();
        return true;
    }
    if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && !TextHautBulletin->hasFocus()
        && !TextBasBulletin->hasFocus()) {
        // Clicks the first default button that is enabled and visible, in this order. If none
        // qualifies, false lets the focused box receive Enter.
        for (QPushButton* b : {Valider, AjouterLigne, ModifierBulletin, AjouterBulletin})
            if (b->isDefault() && b->isEnabled() && b->isVisible()) {
                b->click();
                return true;
            }
        return false;
    }
    if (touche == Qt::Key_K && (modificateurs & Qt::ControlModifier)) {
        // Ctrl+K prints the lines grid under a title built from the employee code, month name and
        // year.
        ImprimerGrille(*ListeCotisations, 7,
                       QStringLiteral("Bulletin %1 %2 %3")
                           .arg(CodeSalarie->currentText(), NomMois(MoisFeuille->currentIndex() + 1),
                                AnneeFeuille->currentText()),
                       false);
        return true;
    }
    // '+' with any modifier adds a payslip at rest, or a line while the grid is enabled; otherwise
    // it falls through and is typed normally.
    if (touche == Qt::Key_Plus) {
        if (AjouterBulletin->isEnabled()) {
            AjouterBulletin_Click();
            return true;
        }
        if (ListeCotisations->isEnabled()) {
            SSTab1->setCurrentIndex(1);
            AjouterLigne_Click();
            return true;
        }
    }
    return false;
}

// A disabled Quitter marks an entry in progress.
void Gestion_bulletins::closeEvent(QCloseEvent* evenement)
{
    // The close box does nothing during an entry. The main window never
    // closes its children that way during one: it hides them, and only
    // when no entry is in progress.
    if (!Quitter->isEnabled()) {
        evenement->ignore();
        return;
    }
    // Closing forgets the pending request and sets the entry flag back to 'N'.
    actionImportee_.clear();
    EcrireDrapeau(false);
    EcrireAideBarreEtat(QString());
    QWidget::closeEvent(evenement);
}

void Gestion_bulletins::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The minimum size is applied only once the window is shown.
    if (isVisible())
        TailleMinimaleFeuille(this, kLargeurMinimale, kHauteurMinimale);
    DimensionnerColonnes();
    // Any open line entry is closed on every resize.
    FermerSaisieLigne();
}

// Finds each child window whose widget class is named "ListeBulletins" and calls Clear on its
// first Grille.
void Gestion_bulletins::RafraichirListeBulletins()
{
    QMdiArea* zone = ZoneFenetresFilles();
    if (!zone)
        return;
    for (QMdiSubWindow* sous : zone->subWindowList())
        if (QWidget* w = sous->widget(); w && qstrcmp(w->metaObject()->className(), "ListeBulletins") == 0)
            if (auto* liste = w->findChild<Grille*>())
                liste->Clear();
}

void Gestion_bulletins::DimensionnerColonnes()
{
    Grille& g = *ListeCotisations;
    // Worked example: 900 pixels at 15 twips per pixel is 13500 twips. 13500/9990 is about 1.35,
    // capped at 1.2, so each figure column is at least 1200 twips; at 600 pixels the scale floors
    // at 1.0, giving 1000.
    const double largeur = width() * g.TwipsParPixelX();
    // The amounts need no more than a fifth more room in a wide window; the
    // label column takes the rest. Each column is at least as wide as its
    // title, the code column as the code box and its lookup button, the
    // figures' columns as their widest figure in the totals' bold.
    const double echelle = qBound(1.0, largeur / 9990, 1.2);
    QFont gras = g.font();
    gras.setBold(true);
    const QFontMetrics mesureGras(gras);
    // Column 0 is left alone; column 2 is sized last so that it takes what the others leave.
    for (int c : {1, 3, 4, 5, 6, 7}) {
        double l = qMax(1000 * echelle, LargeurTitreColonne(g, c));
        if (c == 1)
            l = qMax(l, LargeurColonneCode());
        else
            l = qMax(l, (mesureGras.horizontalAdvance(TexteCelluleLePlusLarge(c)) + kMargeCellule) * g.TwipsParPixelX());
        g.SetColumnWidth(c, l);
    }
    // The label column gets the remaining width, but never less than 2000 twips or its title.
    g.SetColumnWidth(2, qMax(qMax(2000.0, LargeurTitreColonne(g, 2)), LargeurRestanteGrille(g, {2})));
}

namespace {
// Becomes null once the window is deleted on close, so the next opening creates a new one.
QPointer<Gestion_bulletins> fenetreBulletins;
}

// Creates the single window if needed, shows it and centres only a new one. A number of 0 or less
// is not passed on, and SetNumeroBulletinImporte ignores it during an entry anyway.
void OuvrirGestionBulletinsPour(const QString& action, int numeroBulletin, const QString& codeSalarie)
{
    const bool nouvelle = !fenetreBulletins;
    if (nouvelle) {
        fenetreBulletins = new Gestion_bulletins;
        fenetreBulletins->setAttribute(Qt::WA_DeleteOnClose);
    }
    Gestion_bulletins& f = *fenetreBulletins;
    AfficherFenetreFille(&f);
    if (nouvelle)
        CentrerFeuilleDansMDI(&f);
    // The request is handed over once the window stands placed and in
    // front: the questions it may ask come over it where it stays.
    if (!action.isEmpty()) {
        f.SetActionImportee(action);
        if (numeroBulletin > 0)
            f.SetNumeroBulletinImporte(numeroBulletin);
        f.SetCodeSalariePourAjouter(codeSalarie);
        // Called directly so the request is acted on now. A later activation finds the request
        // already cleared once it has been carried out.
        f.Form_Activate();
    }
}

// Opens the window or brings it forward, with no request.
void OuvrirGestionBulletins()
{
    OuvrirGestionBulletinsPour(QString(), 0, QString());
}

// Goes through Quitter_Click, so during an entry closeEvent refuses and the window stays.
void DechargerGestionBulletins()
{
    if (fenetreBulletins)
        fenetreBulletins->Quitter_Click();
}
