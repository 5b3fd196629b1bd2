// Writes the three model files a new dossier starts from ("Caisses.QXM",
// "Cotisations 2004-0-1.QXM", "Modele_82.QXM") from their readable sources
// in data/modeles/, through the dossier's own record encoders so that the
// files can never disagree with the layouts the program reads.
//
// Each source holds one record a line, cells separated by "|"; "#" starts a
// comment that runs to the end of the line. The line types' values are
// written as the line-type editor takes them and stored as it stores them.
// Anything the editor would refuse (an unknown fund, a label too long, a
// rate of 100 % or more, a template naming an unknown line type) stops the
// build with the file and line at fault.
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrModele.h"
#include "LectureSources.h"
#include "noyau/platform/Texte1252.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

QString Texte(const LigneSource& l, const QString& texte, int largeur, const char* quoi)
{
    // Counts QString units, so a character outside the Basic Multilingual Plane takes two of the
    // width. Text within the width comes back unchanged; longer text goes to Echouer with the
    // source line's place.
    if (texte.size() > largeur)
        Echouer(l.ou, QStringLiteral("%1 longer than %2 characters: \"%3\"").arg(QLatin1String(quoi)).arg(largeur).arg(texte));
    return texte;
}

QString Code(const LigneSource& l, const QString& texte)
{
    // Refuses an empty cell, any letter that upper-casing would change, or a blank. So "ab" and "A
    // B" fail, while "CSG2" passes because digits are unchanged by toUpper. The code then goes
    // through the eight-character width check.
    if (texte.isEmpty() || texte != texte.toUpper() || texte.contains(QLatin1Char(' ')))
        Echouer(l.ou, QStringLiteral("a code is upper case, without blanks: \"%1\"").arg(texte));
    return Texte(l, texte, 8, "code");
}

// ---- Funds ----------------------------------------------------------------

struct Caisses {
    QVector<EnrCaisse> enregistrements;
    // The number is the fund's position in enregistrements plus one. StockerCommeLEditeur undoes
    // this with at(e.Caisse - 1).
    QMap<QString, int> numeros;   // code -> record number, from 1
};

// "CODE:floor-ceiling" into tranche `i` of the fund; an empty cell is none.
void LireTranche(const LigneSource& l, const QString& texte, int i, EnrCaisse& c, QString& codes)
{
    // A missing tranche still adds three blanks, so the three calls always build a nine-character
    // CodesTranches, and that tranche's bounds are left untouched.
    QString code = QStringLiteral("   ");
    if (!texte.isEmpty()) {
        // Without a colon, indexOf gives -1 and mid(0) splits the whole cell. That is why the
        // colon test comes after the split. Example: "T1:1-4" gives the code "T1 ", floor 1 and
        // ceiling 4.
        const int deuxPoints = texte.indexOf(QLatin1Char(':'));
        const QStringList bornes = texte.mid(deuxPoints + 1).split(QLatin1Char('-'));
        if (deuxPoints < 0 || bornes.size() != 2)
            Echouer(l.ou, QStringLiteral("a tranche is CODE:floor-ceiling: \"%1\"").arg(texte));
        code = Texte(l, texte.left(deuxPoints), 3, "tranche code").leftJustified(3);
        const int plancher = Entier(l, bornes.at(0));
        const int plafond = Entier(l, bornes.at(1));
        // The floor must be below the ceiling, so any tranche present has a ceiling of at least 1.
        // StockerCommeLEditeur relies on a ceiling of 0 to mean the tranche is absent. A minus
        // sign in a bound splits into three parts and is refused above.
        if (plancher < 0 || plafond > 8 || plancher >= plafond)
            Echouer(l.ou, QStringLiteral("tranche bounds run from 0 to 8, floor below ceiling: \"%1\"").arg(texte));
        c.PlancherTranche[i] = static_cast<qint16>(plancher);
        c.PlafondTranche[i] = static_cast<qint16>(plafond);
    }
    codes += code;
}

Caisses LireCaisses(const QString& chemin)
{
    Caisses caisses;
    // Cells 0 to 5 are code, name, reference ceiling and the three tranches.
    for (const LigneSource& l : LireSource(chemin, 6)) {
        EnrCaisse c;
        c.Code = Code(l, l.cellules.at(0));
        c.Nom = Texte(l, l.cellules.at(1), 35, "name");
        c.Adresse1 = c.Adresse2 = c.CodePostal = c.Ville = c.NumeroAffiliation = QString();
        c.PlafondReference = Nombre(l, l.cellules.at(2));
        if (c.PlafondReference < 0 || c.PlafondReference > 99999.99)
            Echouer(l.ou, QStringLiteral("the reference ceiling runs from 0 to 99999.99"));
        QString codes;
        for (int i = 0; i < 3; ++i)
            LireTranche(l, l.cellules.at(3 + i), i, c, codes);
        c.CodesTranches = codes;
        // The duplicate test runs before the record is appended, so the first fund with a code is
        // never replaced.
        if (caisses.numeros.contains(c.Code))
            Echouer(l.ou, QStringLiteral("fund %1 given twice").arg(c.Code));
        caisses.enregistrements << c;
        // The size is taken after the append, so the first fund gets 1 and the third gets 3.
        caisses.numeros.insert(c.Code, static_cast<int>(caisses.enregistrements.size()));
    }
    return caisses;
}

// ---- Line types -----------------------------------------------------------

bool EstReduction(int type)
{
    using namespace TypesCalcul;
    return type == ReductionCroissante || type == ReductionDegressive || type == ReductionGenerale;
}

// The employee rates the editor bounds at 1000 a unit instead of 100 %.
bool TauxParUnite(int type)
{
    using namespace TypesCalcul;
    return type == RemunerationQuantite || type == NonSoumisQuantite || type == RemunerationAllegement;
}

// The editor's defaults before the options: every flag set, contributions
// printed only when not zero, pay and other elements always.
EnrCotisation LigneTypeVierge(int type)
{
    EnrCotisation e;
    // FiscalDeductible is not set here and keeps the record's default until the "fiscal" option
    // sets it.
    e.Code = e.Libelle = e.Reserve3 = QString();
    e.TypeCalcul = static_cast<qint16>(type);
    e.PartPatronaleBaseCSG = e.Regularisation = e.AbattementTP = e.InclusBaseCSG = e.CotisSalarialeSS =
        QStringLiteral("N");
    e.SupprimeeDesListes = QStringLiteral("N");
    e.LigneForcee = QStringLiteral(" ");
    // The choice depends only on the type's order against Remuneration: types below it get "S",
    // the rest "T".
    e.OptionImpression = type < TypesCalcul::Remuneration ? QStringLiteral("S") : QStringLiteral("T");
    return e;
}

// The options that give a number, and the field each one fills.
double EnrCotisation::*ChampNombre(const QString& cle)
{
    // The result is a pointer to a member. Returning null for an unknown key makes LireOptions
    // fall through to its error.
    static const std::pair<const char*, double EnrCotisation::*> kChamps[] = {
        {"plancher", &EnrCotisation::Plancher},         {"plafond", &EnrCotisation::Plafond},
        {"maxi", &EnrCotisation::MontantMaxi},          {"mini", &EnrCotisation::MontantMini},
        {"base", &EnrCotisation::MontantBase},          {"montant_sal", &EnrCotisation::MontantSalarial},
        {"montant_pat", &EnrCotisation::MontantPatronal},
    };
    for (const auto& [nom, champ] : kChamps)
        if (cle == QLatin1String(nom))
            return champ;
    return nullptr;
}

void LireOptions(const LigneSource& l, const QString& texte, EnrCotisation& e)
{
    // Options are separated by blanks, and repeated blanks are skipped. Example: "regul csg=O
    // plafond=1500" sets Regularisation, InclusBaseCSG and Plafond.
    for (const QString& option : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int egal = option.indexOf(QLatin1Char('='));
        const QString cle = egal < 0 ? option : option.left(egal);
        const QString valeur = egal < 0 ? QString() : option.mid(egal + 1);
        // Only "O" or "o" is accepted for csg and csgpat, and it is stored as written. So "csg=N"
        // is an unknown option, not a reset.
        const bool drapeau = valeur == QLatin1String("O") || valeur == QLatin1String("o");
        if (egal < 0 && cle == QLatin1String("regul"))
            e.Regularisation = QStringLiteral("O");
        else if (egal < 0 && cle == QLatin1String("prorata"))
            e.AbattementTP = QStringLiteral("O");
        else if (egal < 0 && cle == QLatin1String("ss"))
            e.CotisSalarialeSS = QStringLiteral("O");
        else if (egal < 0 && cle == QLatin1String("fiscal"))
            e.FiscalDeductible = true;
        else if (cle == QLatin1String("csg") && drapeau)
            e.InclusBaseCSG = valeur;
        else if (cle == QLatin1String("csgpat") && drapeau)
            e.PartPatronaleBaseCSG = valeur;
        else if (cle == QLatin1String("impression") && (valeur == QLatin1String("T") || valeur == QLatin1String("S")))
            e.OptionImpression = valeur;
        else if (double EnrCotisation::*champ = ChampNombre(cle); champ && egal > 0)
            e.*champ = Nombre(l, valeur);
        else
            Echouer(l.ou, QStringLiteral("unknown option \"%1\"").arg(option));
    }
}

// What the editor does on storing: bounds of a fund tranche, an open
// ceiling, the employer rate of a degressive reduction, the sign of a
// capped employee rate.
void StockerCommeLEditeur(const LigneSource& l, const Caisses& caisses, EnrCotisation& e)
{
    // For tranches 1 to 3 of a non-reduction type, the fund's bounds replace any plancher or
    // plafond option. The bounds are multiples of the reference ceiling. Example: a reference of
    // 2946 with tranche 1-4 gives a floor of 2946 and a ceiling of 11784.
    if (e.Tranche >= 1 && e.Tranche <= 3 && !EstReduction(e.TypeCalcul)) {
        if (e.Caisse == 0)
            Echouer(l.ou, QStringLiteral("a fund tranche needs a fund"));
        const EnrCaisse& c = caisses.enregistrements.at(e.Caisse - 1);
        const int i = e.Tranche - 1;
        if (c.PlafondTranche[i] == 0)
            Echouer(l.ou, QStringLiteral("fund %1 has no tranche %2").arg(c.Code).arg(e.Tranche));
        e.Plancher = c.PlancherTranche[i] * c.PlafondReference;
        e.Plafond = c.PlafondTranche[i] * c.PlafondReference;
    }
    // This runs after the tranche bounds are filled, so it only acts on bounds given as options.
    // Example: "plancher=1000" alone gives a ceiling of 999999.99.
    if (e.Plafond == 0 && e.Plancher > 0)
        e.Plafond = 999999.99;
    if (e.Plancher > e.Plafond)
        Echouer(l.ou, QStringLiteral("floor above ceiling"));
    // The rates are already fractions, so 99.99 in the source passes and 100 gives 1 and is
    // refused. For per-unit types the employee limit is 10, which is under 1000 in the source. The
    // employer limit stays at 1.
    const double limite = TauxParUnite(e.TypeCalcul) ? 10 : 1;
    if (std::fabs(e.TauxSalarial) >= limite || std::fabs(e.TauxPatronal) >= 1)
        Echouer(l.ou, QStringLiteral("rate out of the editor's bounds"));
    if (e.TypeCalcul == TypesCalcul::CotisationPlafonnee)
        e.TauxSalarial = -std::fabs(e.TauxSalarial);
    if (EstReduction(e.TypeCalcul)) {
        // The employer rate of a reduction becomes the slope from maxi at the floor to mini at the
        // ceiling. Example: maxi 100, mini 20, floor 1000, ceiling 2000 give -(80)/1000 = -0.08.
        // It stays 0 when the bounds are within 0.005 of each other or the slope reaches 10. The
        // open ceiling set above takes part in this computation.
        e.TauxPatronal = 0;
        if (std::fabs(e.Plafond - e.Plancher) > 0.005) {
            const double pente = -(e.MontantMaxi - e.MontantMini) / (e.Plafond - e.Plancher);
            if (std::fabs(pente) < 10)
                e.TauxPatronal = pente;
        }
    }
}

QVector<EnrCotisation> LireCotisations(const QString& chemin, const Caisses& caisses)
{
    QVector<EnrCotisation> cotisations;
    QSet<QString> codes;
    // The cells are code, label, fund code or "-", type, base, tranche, employee %, employer % and
    // options.
    for (const LigneSource& l : LireSource(chemin, 9)) {
        const QStringList& c = l.cellules;
        // The blank record is built first because its defaults depend on the type, and the options
        // read later override them.
        EnrCotisation e = LigneTypeVierge(Entier(l, c.at(3)));
        e.Code = Code(l, c.at(0));
        e.Libelle = Texte(l, c.at(1), 40, "label");
        if (c.at(2) != QLatin1String("-")) {
            if (!caisses.numeros.contains(c.at(2)))
                Echouer(l.ou, QStringLiteral("no fund %1").arg(c.at(2)));
            e.Caisse = static_cast<qint16>(caisses.numeros.value(c.at(2)));
        }
        e.BaseCotisation = static_cast<qint16>(Entier(l, c.at(4)));
        e.Tranche = static_cast<qint16>(Entier(l, c.at(5)));
        if (e.Tranche < 0 || e.Tranche > 6)
            Echouer(l.ou, QStringLiteral("a tranche runs from 0 to 6"));
        e.TauxSalarial = Nombre(l, c.at(6)) / 100;
        e.TauxPatronal = Nombre(l, c.at(7)) / 100;
        LireOptions(l, c.at(8), e);
        StockerCommeLEditeur(l, caisses, e);
        // The duplicate test comes after all other checks, so a faulty record reports its own
        // fault first.
        if (codes.contains(e.Code))
            Echouer(l.ou, QStringLiteral("line type %1 given twice").arg(e.Code));
        codes.insert(e.Code);
        cotisations << e;
    }
    return cotisations;
}

// ---- Templates ------------------------------------------------------------

QVector<EnrModele> LireModeles(const QString& chemin, const QVector<EnrCotisation>& cotisations)
{
    // Templates can name only line types read from cotisations.txt.
    QSet<QString> connus;
    for (const EnrCotisation& e : cotisations)
        connus.insert(e.Code);
    QVector<EnrModele> modeles;
    QSet<QString> codes;
    for (const LigneSource& l : LireSource(chemin, 3)) {
        EnrModele m;
        m.Code = Code(l, l.cellules.at(0));
        m.Libelle = Texte(l, l.cellules.at(1), 35, "label");
        // Codes are separated by blanks.
        const QStringList lignes = l.cellules.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (lignes.size() > EnrModele::NombreLignes)
            Echouer(l.ou, QStringLiteral("more than %1 lines").arg(EnrModele::NombreLignes));
        QString texte;
        for (const QString& code : lignes) {
            if (!connus.contains(code))
                Echouer(l.ou, QStringLiteral("no line type %1").arg(code));
            // Each code is at most eight characters by Code(), so padding gives fixed
            // eight-character slots. Example: "BRUT CSG" becomes "BRUT    CSG     ".
            texte += code.leftJustified(8);
        }
        m.Lignes = texte;
        if (codes.contains(m.Code))
            Echouer(l.ou, QStringLiteral("template %1 given twice").arg(m.Code));
        codes.insert(m.Code);
        // As the completion numbers them: the record's place in the file.
        m.Reserve = static_cast<qint16>(modeles.size() + 1);
        modeles << m;
    }
    return modeles;
}

// Records are encoded in order and joined into one buffer. QSaveFile writes to a temporary file
// and replaces the target only on commit, so a failed open, a short write or a failed commit
// leaves the earlier file in place.
template <class Enr>
void Ecrire(const QString& chemin, const QVector<Enr>& enregistrements)
{
    QByteArray octets;
    for (const Enr& e : enregistrements)
        octets += e.Encoder();
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
        Echouer(chemin, fichier.errorString());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: generer_modeles <program folder> <data/modeles folder>\n");
        // A wrong argument count exits with 2, which keeps it apart from a source fault, which
        // exits with 1.
        return 2;
    }
    const QString sortie = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString sources = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    try {
        // The order follows the dependencies: fund numbers are needed by the line types, and line
        // type codes by the templates. All three sources are read and checked before any file is
        // written.
        const Caisses caisses = LireCaisses(sources + QStringLiteral("caisses.txt"));
        const QVector<EnrCotisation> cotisations = LireCotisations(sources + QStringLiteral("cotisations.txt"), caisses);
        const QVector<EnrModele> modeles = LireModeles(sources + QStringLiteral("modeles.txt"), cotisations);
        Ecrire(sortie + QStringLiteral("Caisses.QXM"), caisses.enregistrements);
        Ecrire(sortie + QStringLiteral("Cotisations 2004-0-1.QXM"), cotisations);
        Ecrire(sortie + QStringLiteral("Modele_82.QXM"), modeles);
    } catch (const Faute& f) {
        // The message is printed to stderr as f.what() gives it.
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
    return 0;
}
