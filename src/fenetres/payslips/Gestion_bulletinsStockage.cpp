// The payslip window's checks, storage and deletion: the window reads its
// boxes, the payslip logic decides, and the window puts the user back where
// a check stopped.
#include "fenetres/payslips/Gestion_bulletins.h"

#include "fenetres/payslips/ApercuBulletins.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Sablier.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/payslips/DossierCalcul.h"
#include "noyau/payslips/StockageBulletin.h"
#include "noyau/payslips/SuppressionBulletin.h"
#include "noyau/payslips/VieBulletin.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Dialogues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// Copies the header boxes into a SaisieBulletin for the payslip logic. Each value that can be
// locked is paired with whether its box is enabled, so the checks can tell a value the clerk could
// edit from one the window set.
SaisieBulletin Gestion_bulletins::LireSaisie() const
{
    SaisieBulletin s;
    s.Annee = AnneeFeuille->currentText().toInt();
    // The month list's index counts from 0 and months count from 1: index 0 gives month 1 and
    // index 11 gives month 12.
    s.Mois = MoisFeuille->currentIndex() + 1;
    s.MoisActif = MoisFeuille->isEnabled();
    // An empty PeriodePlancher falls back to PeriodePlancherInitiale, so the checks always get a
    // floor period.
    s.PeriodePlancher = PeriodePlancher.isEmpty() ? PeriodePlancherInitiale : PeriodePlancher;
    // The following period is looked up only while the current number is within the folder's
    // NbBulletins. With 10 payslips, number 11 leaves PeriodeSuivante at its default.
    if (NumeroBulletinCourant <= LeDossier().NbBulletins)
        s.PeriodeSuivante = ChercherPeriodeSuivante(NumeroBulletinCourant, BulletinCourant.NumeroSalarie);
    s.CodeSalarieActif = CodeSalarie->isEnabled();
    s.NumeroSalarie = BulletinCourant.NumeroSalarie;
    s.DateVersement = DateVersement->text();
    s.TextHautBulletin = TextHautBulletin->toPlainText();
    s.TextBasBulletin = TextBasBulletin->toPlainText();
    s.TxAbattementCSG = TxAbattementCSG->text();
    s.TxAbattementCSGActif = TxAbattementCSG->isEnabled();
    s.TxAbattementFraisProfessionnels = TxAbattementFraisProfessionnels->text();
    s.TxAbattementFraisProfessionnelsActif = TxAbattementFraisProfessionnels->isEnabled();
    s.BaseForfaitaire = BaseForfaitaire->text();
    s.BaseForfaitaireActive = BaseForfaitaire->isEnabled();
    s.HeuresTravailleesNormales = HeuresTravailleesNormales->text();
    s.HeuresTravailleesNormalesActif = HeuresTravailleesNormales->isEnabled();
    s.JoursTravailles = JoursTravailles->text();
    s.JoursTravaillesActif = JoursTravailles->isEnabled();
    s.SMICHoraire = SMICHoraire->text();
    s.SMICHoraireActif = SMICHoraire->isEnabled();
    s.CongesRestant = CongesRestant->text();
    s.CongesAcquisN = CongesAcquisN->text();
    s.CongesAcquisMois = CongesAcquisMois->text();
    s.CongesPrisMois = CongesPrisMois->text();
    return s;
}

// Shows a refusal, then takes the clerk to its cause: the tab it names, the box it names, and the
// cotisation line it names. The tab is switched first, so the box is on screen when it takes the
// focus.
void Gestion_bulletins::Refuser(const RefusSaisie& refus)
{
    if (refus.Onglet)
        SSTab1->setCurrentIndex(static_cast<int>(*refus.Onglet));
    AfficherErreur(refus.Message);
    QWidget* champ = nullptr;
    switch (refus.Champ) {
    case ChampBulletin::CodeSalarie: champ = CodeSalarie; break;
    case ChampBulletin::MoisFeuille: champ = MoisFeuille; break;
    case ChampBulletin::DateVersement: champ = DateVersement; break;
    case ChampBulletin::TextHautBulletin: champ = TextHautBulletin; break;
    case ChampBulletin::TextBasBulletin: champ = TextBasBulletin; break;
    case ChampBulletin::TxAbattementCSG: champ = TxAbattementCSG; break;
    case ChampBulletin::TxAbattementFraisProfessionnels: champ = TxAbattementFraisProfessionnels; break;
    case ChampBulletin::BaseForfaitaire: champ = BaseForfaitaire; break;
    case ChampBulletin::HeuresTravailleesNormales: champ = HeuresTravailleesNormales; break;
    case ChampBulletin::JoursTravailles: champ = JoursTravailles; break;
    case ChampBulletin::SMICHoraire: champ = SMICHoraire; break;
    case ChampBulletin::CongesRestant: champ = CongesRestant; break;
    case ChampBulletin::CongesAcquisN: champ = CongesAcquisN; break;
    case ChampBulletin::CongesAcquisMois: champ = CongesAcquisMois; break;
    case ChampBulletin::CongesPrisMois: champ = CongesPrisMois; break;
    case ChampBulletin::ListeCotisations: champ = ListeCotisations; break;
    }
    // A disabled box cannot take the focus, so the focus is left where it is.
    if (champ && champ->isEnabled())
        champ->setFocus();
    // The row must exist in Bulletin.Lignes: with 3 lines, Ligne 3 or -1 opens nothing. RowChange
    // runs before ModifierLigne so the line edit opens on the row just selected.
    if (refus.Ligne >= 0 && refus.Ligne < Bulletin.Lignes.size()) {
        ListeCotisations->SetSelectedRow(refus.Ligne);
        ListeCotisations_RowChange();
        ListeCotisations_ModifierLigne();
    }
}

// True when the header passes, or when its refusal does not set Arreter. In that second case the
// clerk still sees the message and is moved to the box, but may leave.
bool Gestion_bulletins::ControlerEnteteEnSortie()
{
    const std::optional<RefusSaisie> refus = ControlerEntete(LireSaisie());
    if (refus)
        Refuser(*refus);
    return !refus || !refus->Arreter;
}

// Checks the header and lines, computes and stores the payslip, then reopens the form. A
// cotisation code counts as known when IndexCotisation returns more than 0. Any refusal, or a
// missing employee record, stops before anything is stored.
void Gestion_bulletins::Valider_Click()
{
    if (RefuserZoneInachevee())
        return;
    FermerSaisieLigne();
    LireEntete();
    SaisieBulletin saisie = LireSaisie();
    const std::optional<RefusSaisie> refus = ControlerValidation(
        saisie, Bulletin.Lignes, [this](const QString& code) { return dossier_->IndexCotisation(code) > 0; });
    // The date box takes the saisie's date even when a refusal follows.
    DateVersement->setText(saisie.DateVersement);
    if (refus) {
        Refuser(*refus);
        return;
    }
    LireEntete();
    EnrPersonne salarie;
    // Without the employee's record nothing is computed and the form stays as it is.
    if (!LireEnr(kFichierPersonnes, BulletinCourant.NumeroSalarie, &salarie))
        return;
    const int numero = NumeroBulletinCourant;
    // What the next payslip of the year, reopened once this one is stored,
    // measures the clerk's own changes to its leave counters against.
    const std::optional<CompteursConges> congesAvant = CongesAvantValidation(*dossier_, numero);
    // The block keeps the Sablier alive only for the calculation and storing call, and not for the
    // redisplay or the questions after it.
    bool enregistre = false;
    {
        const Sablier sablier;
        enregistre = CalculerEtEnregistrerBulletin(numero, BulletinCourant, Bulletin, salarie, *dossier_);
    }
    // The lines are shown again whether or not storing succeeded.
    AfficherLignes();
    if (!enregistre)
        return;
    // Asked before InitialiserFormulaire, while BulletinCourant still holds the stored payslip's
    // employee and period. A result above 0 is the payslip to reopen.
    const int suivant = BulletinARevalider(numero, BulletinCourant.NumeroSalarie, BulletinCourant.Periode);
    RafraichirListeBulletins();
    // The default answer is No. The question comes before the form is reset, with the stored
    // payslip's number.
    const bool imprimer = LesDialogues().Question(LaSession().TitreApplication, QuestionImpression(numero),
                                                  IconeMessage::Question, false);
    InitialiserFormulaire();
    actionImportee_.clear();
    // The summary would no longer count every stored payslip.
    Ouvrir(LesOuvertures().DechargerRecapitulatif1);
    // The employee's next payslip of the year rests on this one: it is
    // opened to be validated again.
    if (suivant > 0)
        RevaliderBulletin(suivant, congesAvant);
    else
        NumeroBulletin->setFocus();
    // Shown once this window is done: a box of it taking the focus would
    // bring it back in front of the printed payslip. The clerk sees what he
    // asked to print; this window waits behind it as it now stands.
    if (imprimer)
        AfficherBulletinImprime(numero);
}

// Deletes the payslip whose number is typed. An invalid value or number stops before loading
// anything. Any other message loads and shows the payslip, then stops. Message 0 asks for
// confirmation, deletes, and resets the form to a new payslip.
void Gestion_bulletins::SupprimerBulletin_Click()
{
    SupprimerBulletin->setFocus();
    const ControleSuppression c = ControlerSuppression(NumeroBulletin->text());
    // ControlerSuppression may give the number back in another form, and the box then shows that
    // form.
    if (!c.Texte.isEmpty())
        NumeroBulletin->setText(c.Texte);
    if (c.Message == TextesCatalogue::BoiteValeurInvalide || c.Message == TextesCatalogue::BoiteNumeroBulletin) {
        AfficherErreur(c.Message);
        NumeroBulletin->setFocus();
        return;
    }
    NumeroBulletinCourant = c.Numero;
    BulletinEnCours charge;
    // When the payslip cannot be loaded, Bulletin keeps its lines and nothing is deleted.
    if (!ChargerBulletin(*dossier_, c.Numero, BulletinCourant, charge))
        return;
    Bulletin = charge;
    // The employee first: choosing him selects a new payslip's month, which
    // the payslip's own header then replaces.
    AfficherSalarie();
    AfficherEntete();
    AfficherLignesAutreBulletin();
    // The refused payslip stays on screen, so the clerk sees which one could not be deleted.
    if (c.Message != 0) {
        AfficherErreur(c.Message);
        NumeroBulletin->setFocus();
        return;
    }
    if (!LesDialogues().Question(LaSession().TitreApplication, QuestionSuppression(), IconeMessage::Question, false))
        return;
    // The leading :: picks the free deletion function rather than the SupprimerBulletin button of
    // this window. On failure the loaded payslip stays shown.
    if (!::SupprimerBulletin(c.Numero))
        return;
    NouveauBulletin(true);
    NumeroBulletin->clear();
    RafraichirListeBulletins();
}
