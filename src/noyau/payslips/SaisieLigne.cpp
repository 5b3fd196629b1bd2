#include "noyau/payslips/SaisieLigne.h"

#include "noyau/payslips/VieBulletin.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/platform/Nombres.h"

#include <algorithm>
#include <cmath>

namespace {

double Pourcent(double fraction)
{
    return Taux3(fraction * 100);
}

void RemplirCotisationForfaitaire(LigneBulletin& l, const EnrCotisation& t, double forfait, double partCSG,
                                  ZonesSaisieLigne& z)
{
    if (t.BaseCotisation == BasesCotisation::MontantSaisi) {
        if (t.MontantBase != 0)
            l.MontantBase = Montant2(t.MontantBase);
        else if (forfait != 0)
            l.MontantBase = Montant2(forfait);
    } else if (t.BaseCotisation == BasesCotisation::BaseForfaitaireCSG) {
        l.MontantBase = Montant2(forfait + partCSG);
    }
    l.TauxSalarial = Pourcent(t.TauxSalarial);
    l.TauxPatronal = Pourcent(t.TauxPatronal);
    z.MontantBase = t.MontantBase == 0 && forfait == 0;
}

void RemplirMontantsForfaitaires(LigneBulletin& l, const EnrCotisation& t, ZonesSaisieLigne& z)
{
    l.MontantBase = 0;
    l.TauxSalarial = 0;
    l.TauxPatronal = 0;
    if (t.MontantSalarial != 0 || t.MontantPatronal != 0) {
        l.MontantSalarial = Montant2(-t.MontantSalarial);
        l.MontantPatronal = Montant2(-t.MontantPatronal);
    }
    z.MontantSalarial = z.MontantPatronal = t.MontantSalarial == 0 && t.MontantPatronal == 0;
}

void RemplirMontantPaye(LigneBulletin& l, const EnrCotisation& t, ZonesSaisieLigne& z)
{
    l.MontantBase = 0;
    l.TauxSalarial = 0;
    l.TauxPatronal = 0;
    l.MontantPatronal = 0;
    if (t.MontantSalarial != 0)
        l.MontantSalarial = Montant2(t.MontantSalarial);
    z.MontantSalarial = t.MontantSalarial == 0;
}

void RemplirTauxPaye(LigneBulletin& l, const EnrCotisation& t, bool baseSaisie, ZonesSaisieLigne& z)
{
    if (t.TauxSalarial != 0)
        l.TauxSalarial = Pourcent(t.TauxSalarial);
    l.TauxPatronal = 0;
    l.MontantPatronal = 0;
    z.MontantBase = baseSaisie;
    z.TauxSalarial = t.TauxSalarial == 0;
}

} // namespace

ZonesSaisieLigne RemplirLigneDepuisType(LigneBulletin& l, const EnrCotisation& t, double forfait, double partCSG)
{
    using namespace TypesCalcul;
    ZonesSaisieLigne z;
    l.Libelle = ChampsEnr::SansBlancsFinals(t.Libelle);
    l.Statut = StatutLigne::Normale;
    switch (t.TypeCalcul) {
    case CotisationForfaitaire: RemplirCotisationForfaitaire(l, t, forfait, partCSG, z); break;
    case MontantsForfaitaires: RemplirMontantsForfaitaires(l, t, z); break;
    case TauxTranche:
    case ComplementAssiette:
    case AssietteFormateur:
        l.TauxSalarial = Pourcent(t.TauxSalarial);
        l.TauxPatronal = Pourcent(t.TauxPatronal);
        break;
    case TauxVariable:
    case ReductionCroissante:
    case ReductionDegressive:
    case ReductionGenerale:
        l.TauxSalarial = 0;
        l.MontantSalarial = 0;
        break;
    case Remuneration:
    case ElementNonSoumis: RemplirMontantPaye(l, t, z); break;
    case RemunerationQuantite:
    case NonSoumisPourcentage:
    case NonSoumisQuantite:
    case RemunerationPourcentage:
    case RemunerationAllegement: RemplirTauxPaye(l, t, true, z); break;
    case RemunerationSurBase: RemplirTauxPaye(l, t, false, z); break;
    default: break;
    }
    return z;
}

EtatSaisieNombre LireSaisieNombre(const QString& texte, double borne, double* valeur)
{
    *valeur = 0;
    double v = 0;
    if (LireNombre(texte, &v)) {
        if (std::fabs(v) >= borne)
            return EtatSaisieNombre::Refusee;
        *valeur = v;
        return EtatSaisieNombre::Nombre;
    }
    // The box is read at each key. Were a text the keys can type sent back
    // to "0" halfway ("1,234," on the way to "1,234,50"), the keys that
    // follow would make a number of their own: such a text stays as typed,
    // and its cell holds 0 until it is one number.
    for (const QChar c : texte)
        if (!(c.isSpace() || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
              || c == QLatin1Char('-') || c == QLatin1Char(',') || c == QLatin1Char('.')))
            return EtatSaisieNombre::Refusee;
    return EtatSaisieNombre::Entamee;
}

bool SaisieNombreInachevee(const QString& texte, double borne)
{
    double valeur = 0;
    if (LireSaisieNombre(texte, borne, &valeur) != EtatSaisieNombre::Entamee)
        return false;
    return std::any_of(texte.begin(), texte.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool PeutAjouterLigne(const BulletinEnCours& bulletin)
{
    return bulletin.Lignes.size() < MaxLignesGrille;
}

void VerrouillerToutesLignes(BulletinEnCours& bulletin)
{
    for (LigneBulletin& l : bulletin.Lignes)
        if (l.Statut == StatutLigne::Normale)
            l.Statut = StatutLigne::Verrouillee;
}
