/*
 * Checks what was typed in the payslip window and turns the first failing box into a RefusSaisie
 * naming the message, tab, box and, for a line, its row. A table of limits describes each numeric
 * header box. ControlerNombresEntete walks that table in a fixed order for both the validation
 * check and the header check, which differ only in which disabled boxes they pass over.
 * ControlerValidation runs period, date, free texts, numbers, leave and line codes in that order
 * and stops at the first refusal, so the user sees one message at a time.
 */
#include "noyau/reference/ValidationCotisation.h"
#include "noyau/common/Catalogue.h"
#include "noyau/payslips/ValidationBulletin.h"

#include "noyau/common/ListesCodes.h"
#include "noyau/payslips/ParcoursBulletins.h"
#include "noyau/platform/Nombres.h"

#include <cmath>

namespace M = MessagesValidation;

namespace {

// A numeric box: its limits, inclusive or not, and its message box.
struct LimitesChamp {
    ChampBulletin Champ;
    double Minimum;
    double Maximum;
    bool MaximumExclu;
    int Message;
};

// Both rates run from 0 to 100, hours from 0 to 260 and days from 0 to 31, all inclusive. The flat
// base must be at least 0 and under 1000000, and the hourly SMIC at least 1 and under 1000.
constexpr LimitesChamp kTxAbattementCSG{ChampBulletin::TxAbattementCSG, 0, 100, false, M::AbattementCSG};
constexpr LimitesChamp kTxAbattementFrais{ChampBulletin::TxAbattementFraisProfessionnels, 0, 100, false,
                                          M::AbattementFraisProfessionnels};
constexpr LimitesChamp kBaseForfaitaire{ChampBulletin::BaseForfaitaire, 0, 1000000, true, M::MontantHorsLimites};
constexpr LimitesChamp kHeures{ChampBulletin::HeuresTravailleesNormales, 0, 260, false, M::Heures};
constexpr LimitesChamp kJours{ChampBulletin::JoursTravailles, 0, 31, false, M::Jours};
constexpr LimitesChamp kSMIC{ChampBulletin::SMICHoraire, 1, 1000, true, M::SMICHoraire};

// Ligne stays -1 and Arreter true; a caller needing a row or a warning sets them on the result.
RefusSaisie Refus(int message, std::optional<OngletBulletin> onglet, ChampBulletin champ)
{
    RefusSaisie r;
    r.Message = message;
    r.Onglet = onglet;
    r.Champ = champ;
    return r;
}

std::optional<RefusSaisie> ControlerNombre(const QString& texte, const LimitesChamp& l,
                                           OngletBulletin onglet = OngletBulletin::EnteteEtPied)
{
    double v = 0;
    // Text that does not read as a number gets the generic invalid-value box rather than the box's
    // own message.
    if (!LireNombre(texte, &v))
        return Refus(TextesCatalogue::BoiteValeurInvalide, onglet, l.Champ);
    // The last term shuts out an excluded maximum itself: a flat base of 1000000 is refused,
    // 999999.99 accepted.
    if (v < l.Minimum || v > l.Maximum || (l.MaximumExclu && v >= l.Maximum))
        return Refus(l.Message, onglet, l.Champ);
    return std::nullopt;
}

std::optional<RefusSaisie> ControlerConge(const QString& texte, ChampBulletin champ)
{
    double v = 0;
    if (!LireNombre(texte, &v))
        return Refus(TextesCatalogue::BoiteValeurInvalide, OngletBulletin::Conges, champ);
    // Counters may be negative; only a magnitude of 100 or more is refused, so -99.5 passes and
    // 100 does not.
    if (std::fabs(v) >= 100)
        return Refus(M::Conges, OngletBulletin::Conges, champ);
    return std::nullopt;
}

// The numeric header boxes in the order both checks take them; a box that
// is disabled is passed over when `seulementActifs` is set.
std::optional<RefusSaisie> ControlerNombresEntete(const SaisieBulletin& s, bool seulementActifs)
{
    const struct {
        const QString& texte;
        bool actif;
        const LimitesChamp& limites;
    } champs[] = {
        {s.TxAbattementCSG, s.TxAbattementCSGActif, kTxAbattementCSG},
        {s.TxAbattementFraisProfessionnels, s.TxAbattementFraisProfessionnelsActif, kTxAbattementFrais},
        {s.BaseForfaitaire, s.BaseForfaitaireActive, kBaseForfaitaire},
        {s.HeuresTravailleesNormales, s.HeuresTravailleesNormalesActif, kHeures},
        {s.JoursTravailles, s.JoursTravaillesActif, kJours},
        {s.SMICHoraire, s.SMICHoraireActif, kSMIC},
    };
    for (const auto& c : champs) {
        // Validation passes over the flat base only, when its box is disabled.
        const bool controle = seulementActifs ? c.actif : (c.actif || &c.limites != &kBaseForfaitaire);
        if (!controle)
            continue;
        if (auto refus = ControlerNombre(c.texte, c.limites))
            return refus;
    }
    return std::nullopt;
}

} // namespace

bool RefusSaisie::operator==(const RefusSaisie& autre) const
{
    // The row and the warning flag take part too, so two refusals differing only there are
    // unequal.
    return Message == autre.Message && Onglet == autre.Onglet && Champ == autre.Champ && Ligne == autre.Ligne
           && Arreter == autre.Arreter;
}

QString TextePeriode(int annee, int mois)
{
    // The year is padded to four digits and the month to two, so 2024 and 3 give "202403"; the
    // fixed width is what lets periods compare as strings.
    return QStringLiteral("%1%2").arg(annee, 4, 10, QLatin1Char('0')).arg(mois, 2, 10, QLatin1Char('0'));
}

bool PeriodeAcceptee(int annee, int mois, const QString& periodePlancher, const QString& periodeSuivante)
{
    const QString periode = TextePeriode(annee, mois);
    // Both bounds are strict: with a floor of "202402", February 2024 is refused, and March is
    // accepted unless the next period is "202403" or earlier.
    if (periode <= periodePlancher)
        return false;
    return periodeSuivante.trimmed().isEmpty() || periode < periodeSuivante;
}

// Two line feeds make three lines; a third one refuses.
bool TexteLibreTropLong(const QString& texte)
{
    // A box may hand its lines over with LF alone; CR LF counts once.
    return ChampsEnr::SansBlancsFinals(texte).count(QLatin1Char('\n')) > 2;
}

std::optional<RefusSaisie> ControlerValidation(SaisieBulletin& s, const QVector<LigneBulletin>& lignes,
                                               const std::function<bool(const QString&)>& existe)
{
    if (s.MoisActif && !PeriodeAcceptee(s.Annee, s.Mois, s.PeriodePlancher, s.PeriodeSuivante))
        return Refus(M::PeriodeRefusee, OngletBulletin::EnteteEtPied, ChampBulletin::MoisFeuille);

    const QDate date = LireDate(s.DateVersement);
    if (!date.isValid())
        return Refus(TextesCatalogue::BoiteValeurInvalide, OngletBulletin::EnteteEtPied, ChampBulletin::DateVersement);
    // The date is written back before the later checks, so the rewritten date stays in the entry
    // even when one of them refuses.
    s.DateVersement = FormaterDate(date);

    if (TexteLibreTropLong(s.TextHautBulletin))
        return Refus(M::TexteTropLong, std::nullopt, ChampBulletin::TextHautBulletin);
    if (TexteLibreTropLong(s.TextBasBulletin))
        return Refus(M::TexteTropLong, std::nullopt, ChampBulletin::TextBasBulletin);

    // Passing false checks disabled boxes too, all but a disabled flat base.
    if (auto refus = ControlerNombresEntete(s, false))
        return refus;

    const struct {
        const QString& texte;
        ChampBulletin champ;
    } conges[] = {
        {s.CongesRestant, ChampBulletin::CongesRestant},
        {s.CongesAcquisN, ChampBulletin::CongesAcquisN},
        {s.CongesAcquisMois, ChampBulletin::CongesAcquisMois},
        {s.CongesPrisMois, ChampBulletin::CongesPrisMois},
    };
    for (const auto& c : conges)
        if (auto refus = ControlerConge(c.texte, c.champ))
            return refus;

    // `i` counts total rows as well, so Ligne is the row's index in `lignes` as given.
    for (int i = 0; i < lignes.size(); ++i) {
        const LigneBulletin& l = lignes.at(i);
        if (l.EstTotal())
            continue;
        // Without `existe`, a code is known when IndexCotisation returns above 0. An empty code is
        // refused even if `existe` accepts it.
        const bool connu = existe ? existe(l.Code) : IndexCotisation(l.Code) > 0;
        if (l.Code.trimmed().isEmpty() || !connu) {
            RefusSaisie r = Refus(BoitesLignes::CodeInconnu, OngletBulletin::Lignes, ChampBulletin::ListeCotisations);
            r.Ligne = i;
            return r;
        }
    }
    return std::nullopt;
}

std::optional<RefusSaisie> ControlerEntete(const SaisieBulletin& s)
{
    if (s.CodeSalarieActif && s.NumeroSalarie == 0)
        return Refus(M::SalarieNonChoisi, OngletBulletin::EnteteEtPied, ChampBulletin::CodeSalarie);
    // The numbers come before the period, so the period warning is only returned once the employee
    // and every enabled number pass.
    if (auto refus = ControlerNombresEntete(s, true))
        return refus;
    if (s.MoisActif && !PeriodeAcceptee(s.Annee, s.Mois, s.PeriodePlancher, s.PeriodeSuivante)) {
        RefusSaisie r = Refus(M::PeriodeRefusee, OngletBulletin::EnteteEtPied, ChampBulletin::MoisFeuille);
        r.Arreter = false;
        return r;
    }
    return std::nullopt;
}

QString ChercherPeriodeSuivante(int numero, int numeroSalarie)
{
    QString periode;
    // The string starts empty and stays so unless this call writes it; the call's own return value
    // is not used.
    BulletinSuivantSalarie(numero, numeroSalarie, &periode);
    return periode;
}
