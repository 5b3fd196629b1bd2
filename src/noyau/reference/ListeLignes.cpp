#include "noyau/reference/ListeLignes.h"

#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reference/TypesCalcul.h"

#include <QVector>

using namespace TypesCalcul;
using ChampsEnr::SansBlancsFinals;

namespace {

const QString& SectionRemunerations()
{
    static const QString s(8, QLatin1Char(' '));
    return s;
}
const QString& SectionAllegement()
{
    static const QString s = QString(7, QLatin1Char(' ')) + QLatin1Char('!');
    return s;
}
const QString& SectionNonSoumis()
{
    static const QString s(8, QLatin1Char('Z'));
    return s;
}

RangeeLignes Titre(const QString& titre, const QString& cle)
{
    RangeeLignes r;
    r.titre = true;
    r.libelle = titre;
    r.cle = cle;
    return r;
}

// A free slot: its code blank, or never written.
bool CodeBlanc(const QString& code)
{
    return ChampsEnr::TexteAffiche(code).isEmpty();
}

// A rate as the lists show it, "" when zero.
QString Taux(double taux, int type, const QString& monnaie)
{
    if (taux == 0)
        return QString();
    if (TauxParUnite(type))
        return FormaterNombre(taux * 100, QStringLiteral("##0.00")) + QLatin1Char(' ') + monnaie;
    return FormaterNombre(taux * 100, QStringLiteral("##0.000")) + QStringLiteral(" %");
}

QString Montant(double montant, const QString& monnaie)
{
    return FormaterNombre(montant, QStringLiteral("#,##0.00")) + QLatin1Char(' ') + monnaie;
}

void Bornes(const EnrCotisation& e, RangeeLignes& r)
{
    if (e.TypeCalcul == TauxVariable || e.TypeCalcul == ReductionGenerale) {
        const QString smic = QStringLiteral(" SMIC");
        r.plancher = FormaterNombre(e.Plancher, QStringLiteral("#,##0.0##")) + smic;
        r.plafond = FormaterNombre(e.Plafond, QStringLiteral("#,##0.0##")) + smic;
        return;
    }
    // A ceiling of 900000 or more stands for no ceiling; a zero floor shows
    // only under a real ceiling.
    const bool plafond = e.Plafond != 0 && e.Plafond < 900000;
    if (e.Plancher != 0 || plafond)
        r.plancher = FormaterNombre(e.Plancher, QStringLiteral("#,##0.00"));
    if (plafond)
        r.plafond = FormaterNombre(e.Plafond, QStringLiteral("#,##0.00"));
}

// Rank and section that the calculation type imposes over its fund's.
void PlacerSelonType(int type, QString& section, QString& rang)
{
    switch (type) {
    case CotisationForfaitaire:
    case MontantsForfaitaires: rang = QStringLiteral("11"); break;
    case AssietteFormateur: rang = QStringLiteral("12"); break;
    case ElementNonSoumis:
    case NonSoumisPourcentage:
    case NonSoumisQuantite: section = SectionNonSoumis(); break;
    case RemunerationAllegement: section = SectionAllegement(); break;
    default: break;
    }
}

} // namespace

QString SectionsLignes::Remunerations()
{
    return QStringLiteral("Rémunérations soumises à cotisations");
}
QString SectionsLignes::Allegement()
{
    return QStringLiteral("Rémunérations sous allègement spécial de charges");
}
QString SectionsLignes::NonSoumis()
{
    return QStringLiteral("Eléments non soumis à cotisations");
}
QString SectionsLignes::Caisse(const QString& nom)
{
    return QStringLiteral("Cotisations « ") + SansBlancsFinals(nom) + QStringLiteral(" »");
}

QString LibelleCalcul(int type, const QString& monnaie)
{
    switch (type) {
    case CotisationForfaitaire:
    case MontantsForfaitaires: return QStringLiteral("Forfait.");
    case TauxTranche:
    case CotisationPlafonnee: return QStringLiteral("Taux en %");
    case ComplementAssiette: return QStringLiteral("Cplt assiette %");
    case TauxVariable: return QStringLiteral("Taux variable");
    case CotisationHoraire: return QStringLiteral("cotis. h x taux en ") + monnaie;
    case ReductionCroissante: return QStringLiteral("Reduction %");
    case ReductionDegressive: return QStringLiteral("Reduc.degress.");
    case ReductionGenerale: return QStringLiteral("Red.Fillon");
    case AssietteFormateur: return QStringLiteral("Ass. formateur");
    case RemunerationQuantite: return QStringLiteral("h ou j x taux en ") + monnaie;
    case NonSoumisPourcentage:
    case RemunerationSurBase:
    case RemunerationPourcentage: return QStringLiteral("Base x Taux en %");
    case NonSoumisQuantite: return QStringLiteral("Base x Taux en ") + monnaie;
    case RemunerationAllegement: return QStringLiteral("h x taux");
    default: return QString();
    }
}

QString LibelleBase(int base)
{
    switch (base) {
    case BasesCotisation::BruteAbattue: return QStringLiteral("R. brute 1");
    case BasesCotisation::AssietteCSG: return QStringLiteral("CSG-CRDS");
    case BasesCotisation::Brute:
    case BasesCotisation::BruteHorsType58: return QStringLiteral("R. brute");
    case BasesCotisation::RemunerationHeuresSpeciales: return QStringLiteral("R. h spéciales");
    case BasesCotisation::RemunerationHeuresNormales: return QStringLiteral("R. h normales");
    case BasesCotisation::BaseForfaitaireCSG: return QStringLiteral("Base forfait. CSG");
    case BasesCotisation::Nette: return QStringLiteral("R. nette");
    case BasesCotisation::NetAPayer: return QStringLiteral("Net à payer");
    case BasesCotisation::HeuresSpeciales: return QStringLiteral("h spéciales");
    default: return QString();
    }
}

QString MontantLePlusLarge()
{
    return Montant(kMontantLePlusLarge, MotMonnaie());
}

QList<RangeeLignes> RangeesLignes(bool pourListe)
{
    QList<RangeeLignes> rangees{Titre(SectionsLignes::Remunerations(), SectionRemunerations()),
                                Titre(SectionsLignes::Allegement(), SectionAllegement()),
                                Titre(SectionsLignes::NonSoumis(), SectionNonSoumis())};
    const QString monnaie = MotMonnaie();
    const int nbCaisses = LeDossier().NbCaisses;
    QVector<bool> titreCaisse(nbCaisses + 1, false);
    const int nombre = LeDossier().NbCotisations;
    for (int i = 1; i <= nombre; ++i) {
        EnrCotisation e;
        if (!LireEnr(kFichierCotisations, i, &e))
            break;
        if (CodeBlanc(e.Code) || (pourListe && e.SupprimeeDesListes == QLatin1String("O")))
            continue;
        QString rang = QStringLiteral("10");
        QString section = SectionRemunerations();
        // A fund number beyond the funds file names no fund: the line goes
        // with the lines that have none.
        EnrCaisse caisse;
        if (e.Caisse > 0 && e.Caisse <= nbCaisses && LireEnr(kFichierCaisses, e.Caisse, &caisse)) {
            section = caisse.Code;
            if (!titreCaisse[e.Caisse]) {
                rangees.append(Titre(SectionsLignes::Caisse(caisse.Nom), section));
                titreCaisse[e.Caisse] = true;
            }
        }
        RangeeLignes r;
        r.code = SansBlancsFinals(e.Code);
        r.libelle = SansBlancsFinals(e.Libelle);
        r.salarial = Taux(e.TauxSalarial, e.TypeCalcul, monnaie);
        r.patronal = Taux(e.TauxPatronal, e.TypeCalcul, monnaie);
        PlacerSelonType(e.TypeCalcul, section, rang);
        if (e.MontantSalarial != 0)
            r.salarial = Montant(e.MontantSalarial, monnaie);
        if (e.MontantPatronal != 0)
            r.patronal = Montant(e.MontantPatronal, monnaie);
        if (pourListe) {
            r.calcul = LibelleCalcul(e.TypeCalcul, monnaie);
            r.baseMontant = e.MontantBase != 0;
            r.base = r.baseMontant ? Montant(e.MontantBase, monnaie) : LibelleBase(e.BaseCotisation);
            Bornes(e, r);
        }
        r.cle = section + rang + e.Code;
        rangees.append(r);
    }
    return rangees;
}
