#include "noyau/payslips/Regularisation.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"

#include <QStringList>
#include <algorithm>

namespace {

// The stored line belongs to the line type being computed.
bool LigneDuType(const LigneAnterieure& ligne, const EnrCotisation& type, bool regularisee)
{
    return ligne.TypeCalcul == type.TypeCalcul && ligne.BaseCotisation == type.BaseCotisation
        && (!regularisee || ligne.Regularisee) && MemeCode(ligne.Code, type.Code);
}

LigneAnterieure Extraire(const EnrCotisation& e)
{
    LigneAnterieure l;
    l.Code = e.Code;
    l.TypeCalcul = e.TypeCalcul;
    l.BaseCotisation = e.BaseCotisation;
    l.Regularisee = e.Regularisation == QLatin1String("O");
    l.SansProrata = e.AbattementTP == QLatin1String("N");
    l.MontantBase = e.MontantBase;
    l.Plancher = e.Plancher;
    l.Plafond = e.Plafond;
    l.MontantMaxi = e.MontantMaxi;
    l.MontantMini = e.MontantMini;
    l.MontantPatronal = e.MontantPatronal;
    return l;
}

// A payslip's pay by base code, each figure with that payslip's own abatement.
double ReferenceBulletin(const EnrBulletin& b, int baseCotisation)
{
    const double a = b.TxAbattementFraisProfessionnels;
    const double brute = b.Totaux[ElementsTotaux::RemunerationSoumise];
    const double cotisations = b.Totaux[ElementsTotaux::CotisationsSalariales];
    using namespace BasesCotisation;
    switch (baseCotisation) {
    case BruteAbattue: return brute * (1 - a);
    case AssietteCSG: return b.AssietteCSG;
    case Brute: return brute;
    case RemunerationHeuresSpeciales: return b.MontantAllegement * (1 - a);
    case RemunerationHeuresNormales: return (brute - b.MontantAllegement) * (1 - a);
    case Nette: return brute + cotisations;
    case NetAPayer: return brute + cotisations + b.Totaux[ElementsTotaux::NonSoumis];
    default: return 0;
    }
}

// Hours in SMIC of an earlier payslip: its paid hours, less the special
// hours when the line counts normal hours only.
double SmicHeures(const EnrBulletin& b, const EnrCotisation& type)
{
    const double heures = b.HeuresTravaillees - (type.BaseCotisation == BasesCotisation::RemunerationHeuresNormales ? b.HeuresAllegement : 0);
    return heures * b.SMICHoraire;
}

} // namespace

QVector<BulletinAnterieur> BulletinsAnterieursAnnee(const DossierCalcul& dossier, int numeroBulletin,
                                                    int numeroSalarie, int annee)
{
    QVector<BulletinAnterieur> resultat;
    QList<int> illisibles;
    const QString anneeTexte = QStringLiteral("%1").arg(annee, 4, 10, QLatin1Char('0'));
    const qint32 nbLignes = dossier.NbLignesCotisations();
    EnrBulletin bulletin;
    for (int k = std::min(numeroBulletin - 1, dossier.NbBulletins()); k >= 1; --k) {
        if (!dossier.LireBulletin(k, bulletin) || bulletin.NumeroSalarie != numeroSalarie)
            continue;
        if (bulletin.Periode.left(4) != anneeTexte)
            break;
        BulletinAnterieur anterieur{bulletin, {}};
        const qint32 premiere = bulletin.PremiereLigne;
        const qint32 derniere = bulletin.DerniereLigne;
        if (premiere <= derniere) {
            // A range reaching outside the file would take in other
            // employees' lines: the payslip counts as unreadable instead.
            const bool lues = PlageLignesCorrecte(premiere, derniere, nbLignes)
                && dossier.ParcourirLignesCotisations(premiere, derniere, [&](const EnrCotisation& ligne) {
                       anterieur.Lignes.append(Extraire(ligne));
                   });
            if (!lues) {
                anterieur.Lignes.clear();
                illisibles.prepend(k);
            }
        }
        resultat.append(anterieur);
    }
    if (!illisibles.isEmpty()) {
        QStringList numeros;
        for (int k : illisibles)
            numeros.append(QString::number(k));
        AfficherTexteCatalogue(TextesRegularisation::LignesIllisibles, numeros.join(QStringLiteral(", ")));
    }
    return resultat;
}

bool ReferenceAnnuelleConnue(int typeCalcul, int baseCotisation)
{
    using namespace BasesCotisation;
    switch (baseCotisation) {
    case BruteAbattue: case Brute: case RemunerationHeuresNormales:
        return true;
    case AssietteCSG: case RemunerationHeuresSpeciales: case Nette: case NetAPayer:
        return typeCalcul != TypesCalcul::ReductionGenerale;
    default:
        return false;
    }
}

Cumuls CumulerLimites(const QVector<BulletinAnterieur>& bulletins, const EnrCotisation& type, int baseCotisation)
{
    Cumuls c;
    for (const BulletinAnterieur& anterieur : bulletins) {
        const EnrBulletin& b = anterieur.Bulletin;
        const double coefficient = b.CoefficientTempsPartiel > 0 && b.CoefficientTempsPartiel <= 1
            ? b.CoefficientTempsPartiel : 1;
        bool payeComptee = false;
        for (const LigneAnterieure& ligne : anterieur.Lignes) {
            if (!LigneDuType(ligne, type, false))
                continue;
            const double ck = ligne.SansProrata ? 1 : coefficient;
            c.Plancher += ligne.Plancher * ck;
            c.Plafond += ligne.Plafond * ck;
            c.Base += ligne.MontantBase;
            // The month's pay counts once, however many lines it carries.
            if (!payeComptee) {
                c.Reference += ReferenceBulletin(b, baseCotisation);
                payeComptee = true;
            }
        }
    }
    return c;
}

void CumulerTauxVariable(const QVector<BulletinAnterieur>& bulletins, const EnrCotisation& type, Cumuls& c)
{
    for (const BulletinAnterieur& anterieur : bulletins) {
        const double hs = SmicHeures(anterieur.Bulletin, type);
        for (const LigneAnterieure& ligne : anterieur.Lignes) {
            if (!LigneDuType(ligne, type, true))
                continue;
            c.Plancher += ligne.Plancher * hs;
            c.Plafond += ligne.Plafond * hs;
            c.Maxi += ligne.MontantMaxi * ligne.MontantBase;
            c.Mini += ligne.MontantMini * ligne.MontantBase;
            c.Base += ligne.MontantBase;
            c.Anterieur += ligne.MontantPatronal;
        }
    }
}

void CumulerReductionGenerale(const QVector<BulletinAnterieur>& bulletins, const EnrCotisation& type,
                              int baseCotisation, Cumuls& c)
{
    for (const BulletinAnterieur& anterieur : bulletins) {
        const EnrBulletin& b = anterieur.Bulletin;
        const double hs = SmicHeures(b, type);
        bool payeComptee = false;
        for (const LigneAnterieure& ligne : anterieur.Lignes) {
            if (!LigneDuType(ligne, type, true))
                continue;
            c.Plancher += ligne.Plancher * hs;
            c.Plafond += ligne.Plafond * hs;
            c.Maxi += ligne.MontantMaxi * hs;
            c.Base += ligne.MontantBase;
            c.Anterieur += ligne.MontantPatronal;
            if (!payeComptee) {
                c.Reference += ReferenceBulletin(b, baseCotisation);
                payeComptee = true;
            }
        }
    }
}
