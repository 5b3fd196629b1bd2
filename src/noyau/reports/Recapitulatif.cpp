#include "noyau/reference/ValidationCotisation.h"
#include "noyau/reports/Recapitulatif.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"
#include "noyau/reports/NombresFormates.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using namespace ChampsEnr;
using C = EnrCotisation;
using B = EnrBulletin;

const QString kMontant = QStringLiteral("#,##0.00");
const QString kHeures = QStringLiteral("##0.00");
const QString kTaux = QStringLiteral("#,##0.000");

// Section prefixes of the ordering keys. Contributions without a fund come
// after every fund (whose codes are upper-case letters and digits) and
// before the grand totals.
const QString kPrefixeRemunerations(8, QLatin1Char(' '));
const QString kPrefixeNonSoumis(8, QLatin1Char('Z'));
const QString kPrefixeSansCaisse = QStringLiteral("ZZZZZZZY");
const QString kZ8(8, QLatin1Char('Z'));
const QString kZ16(16, QLatin1Char('Z'));

enum Classe { kRemuneration = 0, kCotisation = 1, kNonSoumis = 2, kNombreClasses = 3 };

Classe ClasseDuType(int type)
{
    using namespace TypesCalcul;
    switch (type) {
    case Remuneration:
    case RemunerationQuantite:
    case RemunerationAllegement:
    case RemunerationSurBase:
    case RemunerationPourcentage:
        return kRemuneration;
    case ElementNonSoumis:
    case NonSoumisPourcentage:
    case NonSoumisQuantite:
        return kNonSoumis;
    default:
        return kCotisation;
    }
}

// A stored code or label as 8-bit text, NULs of never-written bytes as blanks.
QByteArray Octets(const char* o, int position, int largeur)
{
    QByteArray t(o + position, largeur);
    t.replace('\0', ' ');
    return t;
}

QByteArray SansBlancsFinaux(QByteArray t)
{
    int n = t.size();
    while (n > 0 && t.at(n - 1) == ' ')
        --n;
    t.truncate(n);
    return t;
}

QString Texte(const QByteArray& octets)
{
    return DepuisWindows1252(SansBlancsFinaux(octets));
}

QString Montant(double v)
{
    return FormaterNombre(v, kMontant);
}

// A stored code as its 8 bytes in one integer, NULs of never-written bytes
// as blanks: the line types are found by it without a text per line.
quint64 CleCode(const char* o)
{
    char t[8];
    for (int i = 0; i < 8; ++i)
        t[i] = o[i] == '\0' ? ' ' : o[i];
    quint64 cle;
    std::memcpy(&cle, t, sizeof cle);
    return cle;
}

const quint64 kCodeBlanc = 0x2020202020202020ULL;

// Lines are read a block of payslips at a time: at most kLignesBloc lines;
// a payslip whose lines lie more than kEcartBloc lines away from the
// block's starts a new block, rather than have the lines between read for
// nothing.
constexpr qint64 kLignesBloc = 16384;
constexpr qint64 kEcartBloc = 64;

// The fields of a payslip the by-contribution rows show, and what its rows
// share: the start of their second cell and their ordering key.
struct BulletinLu {
    QString codeSalarie;
    QString salarie;          // "NOM Prénom (Mars 2024)"
    QString cle;              // the period, then the employee's code
    QByteArray cleOctets;     // the key's bytes, which the rows are sorted on
    double heures = 0, remunerationSoumise = 0, abattement = 0, heuresAllegement = 0, montantAllegement = 0;
};

// `a`, `separateur` and `b` in one text, made at once.
QString Joindre(const QString& a, QChar separateur, const QString& b)
{
    QString texte;
    texte.reserve(a.size() + 1 + b.size());
    texte += a;
    texte += separateur;
    texte += b;
    return texte;
}

// A selected payslip and its lines, checked within the lines file.
struct BulletinRetenu {
    const char* b;
    qint64 premiere, derniere;
};

// A line type as the summary needs it.
struct TypeLigne {
    QByteArray code;
    QByteArray libelle;
    int typeCalcul = 0;
    int caisse = 0;
};

// The rows of the general view before they are written: one per line type
// (or stored code and label) and section.
struct Groupe {
    QByteArray code, libelle;
    int typeCalcul = 0;
    int caisse = 0;            // a fund of the funds file, 0 for none
    Classe classe = kCotisation;
    double base = 0, salarial = 0, patronal = 0;
};

struct Calcul {
    const SelectionRecapitulatif& selection;
    Recapitulatif& resultat;

    QVector<TypeLigne> types;                  // by record number - 1
    QHash<quint64, int> indexTypes;            // code -> record number, the first one
    struct CaseType {
        quint64 code = 0;
        int type = -1;                         // record number, 0 for none, -1 for an empty slot
    };
    static constexpr int kBitsCasesTypes = 10;
    std::vector<CaseType> casesTypes = std::vector<CaseType>(1 << kBitsCasesTypes);
    QVector<EnrCaisse> caisses;                // by record number - 1
    QVector<Groupe> groupes;
    QVector<int> groupeParType;                // (record number - 1) x 3 + class -> group, -1
    QHash<QByteArray, int> groupesOrphelins;   // code, label and class -> group

    quint64 cleCherchee = 0;                   // the code looked for, filled out with blanks; 0 = none
    QVector<QByteArray> clesParCotisation;     // the by-contribution rows' keys, as bytes
    QHash<QByteArray, QString> periodesEnClair;   // stored period -> "Mars 2024"
    // A by-contribution row's texts repeat from one payslip to the next: the
    // line's code and label are written once each.
    QHash<quint64, QString> codesLignes;
    QHash<QByteArray, QString> libellesLignes;
    NombresFormates heuresFormatees{kHeures}, montants{kMontant}, taux{kTaux};
    double heures = 0, bases = 0, secondesBases = 0, salarial = 0, patronal = 0;

    bool ChargerReferences();
    bool ParcourirBulletins();
    bool CompterRetenus(const QVector<BulletinRetenu>& retenus, QByteArray& lignes);
    void ParcourirLignes(const BulletinRetenu& r, const char* lignes);
    void CompterLigne(const char* l, quint64 code);
    int TypeDuCode(quint64 cleCode);
    Groupe& GroupeDeLigne(const char* l, quint64 code, Classe classe);
    BulletinLu LireBulletin(const char* b);
    void AjouterLigneParCotisation(const BulletinLu& bulletin, const char* l, quint64 code);
    void TerminerParCotisation();
    void EcrireGeneral();
    void AjouterGroupe(const Groupe& g);
    void AjouterTotauxCaisses();
    void AjouterSections();
};

bool Calcul::ChargerReferences()
{
    const EtatDossier& d = LeDossier();
    QByteArray octets;
    if (d.NbCotisations > 0) {
        if (!LireEnregistrements(kFichierCotisations, 1, d.NbCotisations, &octets))
            return false;
        types.resize(d.NbCotisations);
        for (int i = 0; i < d.NbCotisations; ++i) {
            const char* o = octets.constData() + qint64(i) * C::Longueur;
            TypeLigne& t = types[i];
            t.code = Octets(o, C::PositionCode, C::LongueurCode);
            t.libelle = Octets(o, C::PositionLibelle, C::LongueurLibelle);
            t.typeCalcul = Entier16(o, C::PositionTypeCalcul);
            t.caisse = Entier16(o, C::PositionCaisse);
            // A blank code is a free slot: no line can belong to it.
            const quint64 cle = CleCode(o + C::PositionCode);
            if (cle != kCodeBlanc && !indexTypes.contains(cle))
                indexTypes.insert(cle, i + 1);
        }
    }
    groupeParType.fill(-1, types.size() * kNombreClasses);
    return LireTousEnr(kFichierCaisses, &caisses);
}

int Calcul::TypeDuCode(quint64 cleCode)
{
    // A year's lines name a few hundred codes at most: the last record
    // number found for a code is kept in a small table in front of the
    // index, which the million lines then seldom reach.
    CaseType& c = casesTypes[(cleCode * 0x9E3779B97F4A7C15ULL) >> (64 - kBitsCasesTypes)];
    if (c.type < 0 || c.code != cleCode)
        c = {cleCode, indexTypes.value(cleCode, 0)};
    return c.type;
}

Groupe& Calcul::GroupeDeLigne(const char* l, quint64 cleCode, Classe classe)
{
    const int type = TypeDuCode(cleCode);
    if (type > 0) {
        int& g = groupeParType[(type - 1) * kNombreClasses + classe];
        if (g < 0) {
            const TypeLigne& t = types[type - 1];
            g = groupes.size();
            groupes.append({t.code, t.libelle, t.typeCalcul, t.caisse, classe});
        }
        return groupes[g];
    }
    // No line type holds the code any more: the line is counted under its
    // own code and label, in the fund it was stored with.
    const QByteArray code = Octets(l, C::PositionCode, C::LongueurCode);
    const QByteArray libelle = Octets(l, C::PositionLibelle, C::LongueurLibelle);
    const QByteArray cle = code + libelle + char('0' + classe);
    auto it = groupesOrphelins.constFind(cle);
    if (it != groupesOrphelins.constEnd())
        return groupes[it.value()];
    groupesOrphelins.insert(cle, groupes.size());
    groupes.append({code, libelle, Entier16(l, C::PositionTypeCalcul), Entier16(l, C::PositionCaisse), classe});
    return groupes.last();
}

void Calcul::CompterLigne(const char* l, quint64 code)
{
    const double salarialLigne = Reel(l, C::PositionMontantSalarial);
    const Classe classe = ClasseDuType(Entier16(l, C::PositionTypeCalcul));
    Groupe& g = GroupeDeLigne(l, code, classe);
    g.base += Reel(l, C::PositionMontantBase);
    g.salarial += salarialLigne;
    g.patronal += Reel(l, C::PositionMontantPatronal);
    TotauxRecapitulatif& t = resultat.Totaux;
    if (classe == kRemuneration)
        t.RemunerationsSoumises += salarialLigne;
    else if (classe == kNonSoumis)
        t.NonSoumis += salarialLigne;
    t.NetAPayer += salarialLigne;
}

bool Calcul::ParcourirBulletins()
{
    const QByteArray debut = VersWindows1252(selection.Periode.Debut());
    const QByteArray fin = VersWindows1252(selection.Periode.Fin());
    const qint64 nbLignes = LeDossier().NbLignesCotisations;
    qint64 horsFichier = 0;
    bool erreur = false, lignesLues = true;
    QVector<BulletinRetenu> retenus;
    QByteArray lignes;
    lignes.reserve(kLignesBloc * C::Longueur);   // one buffer for every group of lines
    // The payslips are read a block at a time, and the lines of a block's
    // selected payslips counted before the next block is read: up to the
    // first payslip whose lines lie outside the file, whose message comes
    // after whatever reading the ones before it says.
    const bool lus = ParcourirBlocsEnregistrements(
        kFichierBulletins, 1, LeDossier().NbBulletins, [&](qint64, qint64 nombre, const char* bloc) {
            retenus.clear();
            for (qint64 n = 0; n < nombre && !erreur; ++n) {
                const char* b = bloc + n * B::Longueur;
                const QByteArray periode = QByteArray::fromRawData(b + B::PositionPeriode, 6);   // no copy per record
                if (periode < debut || fin < periode)
                    continue;
                if (selection.NumeroSalarie != 0 && Entier16(b, B::PositionNumeroSalarie) != selection.NumeroSalarie)
                    continue;
                const qint64 premiere = Entier32(b, B::PositionPremiereLigne);
                const qint64 derniere = Entier32(b, B::PositionDerniereLigne);
                if (!PlageLignesCorrecte(premiere, derniere, nbLignes)) {
                    horsFichier = premiere < 1 ? premiere : derniere;
                    erreur = true;
                    break;
                }
                retenus.append({b, premiere, derniere});
            }
            lignesLues = CompterRetenus(retenus, lignes);
            return lignesLues && !erreur;
        });
    if (!lus || !lignesLues)
        return false;
    if (erreur) {
        AfficherTexteCatalogue(TextesFichiers::EnregistrementHorsFichier, QString::number(horsFichier),
                               NomTableFichier(kFichierLignesCotisations) + LeDossier().SuffixeDossier,
                               IconeMessage::Critique);
        return false;
    }
    return true;
}

bool Calcul::CompterRetenus(const QVector<BulletinRetenu>& retenus, QByteArray& lignes)
{
    // The lines of neighbouring payslips are read at once, into one buffer,
    // and every payslip is still counted in its order.
    for (int i = 0; i < retenus.size();) {
        qint64 premiere = 0, derniere = -1;
        int j = i;
        for (; j < retenus.size(); ++j) {
            const BulletinRetenu& r = retenus[j];
            if (r.premiere > r.derniere)
                continue;
            if (premiere > derniere) {
                premiere = r.premiere;
                derniere = r.derniere;
                continue;
            }
            const qint64 p = std::min(premiere, r.premiere), d = std::max(derniere, r.derniere);
            if (d - p + 1 > kLignesBloc || r.premiere > derniere + kEcartBloc || r.derniere < premiere - kEcartBloc)
                break;
            premiere = p;
            derniere = d;
        }
        if (premiere <= derniere
            && !LireEnregistrements(kFichierLignesCotisations, premiere, derniere - premiere + 1, &lignes))
            return false;
        for (; i < j; ++i) {
            const BulletinRetenu& r = retenus[i];
            resultat.Totaux.Imposable += Reel(r.b, B::PositionTotaux + 8 * ElementsTotaux::Imposable);
            if (r.premiere <= r.derniere)
                ParcourirLignes(r, lignes.constData() + (r.premiere - premiere) * C::Longueur);
        }
    }
    return true;
}

void Calcul::ParcourirLignes(const BulletinRetenu& r, const char* lignes)
{
    std::optional<BulletinLu> bulletin;
    for (qint64 k = 0; k <= r.derniere - r.premiere; ++k) {
        const char* l = lignes + k * C::Longueur;
        const quint64 code = CleCode(l + C::PositionCode);
        CompterLigne(l, code);
        if (cleCherchee == 0 || code != cleCherchee)
            continue;
        if (!bulletin)
            bulletin = LireBulletin(r.b);
        AjouterLigneParCotisation(*bulletin, l, code);
    }
}

BulletinLu Calcul::LireBulletin(const char* b)
{
    BulletinLu r;
    r.codeSalarie = ChampsEnr::TexteAffiche(b, B::PositionCodeSalarie, B::LongueurCodeSalarie);
    // The bytes of the period and of the code as shown: the code page maps
    // every byte to one character and back, so these are the bytes of the
    // key's text, which the rows are sorted on.
    r.cleOctets = QByteArray(b + B::PositionPeriode, 6) + VersWindows1252(r.codeSalarie);
    r.cle = DepuisWindows1252(r.cleOctets);
    const QByteArray periode = QByteArray::fromRawData(b + B::PositionPeriode, 6);
    auto p = periodesEnClair.constFind(periode);
    if (p == periodesEnClair.constEnd())
        p = periodesEnClair.insert(QByteArray(periode.constData(), periode.size()),
                                   PeriodeEnClair(ChampsEnr::Texte(b, B::PositionPeriode, 6)));
    const QString nom = ChampsEnr::TexteAffiche(b, B::PositionNomNaissance, B::LongueurNomNaissance);
    const QString prenom = ChampsEnr::TexteAffiche(b, B::PositionPrenom, B::LongueurPrenom);
    r.salarie.reserve(nom.size() + prenom.size() + p.value().size() + 4);
    r.salarie += nom;
    r.salarie += QLatin1Char(' ');
    r.salarie += prenom;
    r.salarie += QLatin1String(" (");
    r.salarie += p.value();
    r.salarie += QLatin1Char(')');
    r.heures = Reel(b, B::PositionHeuresTravaillees);
    r.remunerationSoumise = Reel(b, B::PositionTotaux + 8 * ElementsTotaux::RemunerationSoumise);
    r.abattement = Reel(b, B::PositionTxAbattementFraisProfessionnels);
    r.heuresAllegement = Reel(b, B::PositionHeuresAllegement);
    r.montantAllegement = Reel(b, B::PositionMontantAllegement);
    return r;
}

void Calcul::AjouterLigneParCotisation(const BulletinLu& bulletin, const char* l, quint64 code)
{
    const double montantBase = Reel(l, C::PositionMontantBase);
    const double montantSalarial = Reel(l, C::PositionMontantSalarial);
    const double montantPatronal = Reel(l, C::PositionMontantPatronal);
    salarial += montantSalarial;
    patronal += montantPatronal;
    heures += bulletin.heures;

    auto codeLigne = codesLignes.constFind(code);
    if (codeLigne == codesLignes.constEnd())
        codeLigne = codesLignes.insert(code, ChampsEnr::TexteAffiche(l, C::PositionCode, C::LongueurCode));
    const QByteArray libelleStocke = QByteArray::fromRawData(l + C::PositionLibelle, C::LongueurLibelle);
    auto libelle = libellesLignes.constFind(libelleStocke);
    if (libelle == libellesLignes.constEnd())
        libelle = libellesLignes.insert(QByteArray(libelleStocke.constData(), libelleStocke.size()),
                                        ChampsEnr::TexteAffiche(l, C::PositionLibelle, C::LongueurLibelle));

    LigneRecapitulatif r;
    auto& c = r.Cellules;
    c[0] = Joindre(bulletin.codeSalarie, QLatin1Char('\n'), codeLigne.value());
    c[1] = Joindre(bulletin.salarie, QLatin1Char('\n'), libelle.value());
    c[2] = heuresFormatees(bulletin.heures);
    c[3] = montants(montantBase);
    c[4] = taux(Reel(l, C::PositionTauxSalarial) * 100);
    c[5] = montants(montantSalarial);
    c[6] = taux(Reel(l, C::PositionTauxPatronal) * 100);
    c[7] = montants(montantPatronal);
    r.Cle = bulletin.cle;
    r.DeuxLignes = true;

    if (Entier16(l, C::PositionTypeCalcul) != TypesCalcul::ReductionGenerale) {
        bases += montantBase;
    } else {
        const double t0 = bulletin.remunerationSoumise;
        const double abattement = 1 - bulletin.abattement;
        const double premiereBase = abattement * t0;
        double heuresLigne = bulletin.heures;
        if (Entier16(l, C::PositionBaseCotisation) == BasesCotisation::RemunerationHeuresNormales) {
            heuresLigne -= bulletin.heuresAllegement;
            heures -= bulletin.heuresAllegement;
        }
        c[2] = FormaterNombre(heuresLigne, kHeures);
        const double secondeBase = (t0 - bulletin.montantAllegement) * abattement;
        c[3] = FormaterNombre(premiereBase, QStringLiteral("0.00")) + QLatin1Char('\n')
             + FormaterNombre(secondeBase, QStringLiteral("0.00"));
        secondesBases += secondeBase;
        // The reduction's coefficient: no quotient when its base is nothing.
        if (t0 >= 1)
            c[6] = premiereBase != 0 ? FormaterNombre(montantPatronal / premiereBase, QStringLiteral("0.000"))
                                     : QString();
        bases += premiereBase;
    }
    clesParCotisation.append(bulletin.cleOctets);
    resultat.ParCotisation.append(std::move(r));
}

// `cles` holds the bytes of each row's key.
void TrierSelonCle(QVector<LigneRecapitulatif>& lignes, const QVector<QByteArray>& cles)
{
    // A period entered month after month comes in its order already.
    if (std::is_sorted(cles.cbegin(), cles.cend()))
        return;
    QVector<QPair<QByteArray, int>> rangs;
    rangs.reserve(lignes.size());
    for (int i = 0; i < lignes.size(); ++i)
        rangs.append({cles[i], i});
    std::stable_sort(rangs.begin(), rangs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<LigneRecapitulatif> triees;
    triees.reserve(lignes.size());
    for (const auto& r : rangs)
        triees.append(std::move(lignes[r.second]));
    lignes = std::move(triees);
}

void TrierSelonCle(QVector<LigneRecapitulatif>& lignes)
{
    QVector<QByteArray> cles;
    cles.reserve(lignes.size());
    for (const LigneRecapitulatif& l : lignes)
        cles.append(VersWindows1252(l.Cle));
    TrierSelonCle(lignes, cles);
}

void Calcul::TerminerParCotisation()
{
    LigneRecapitulatif r;
    auto& c = r.Cellules;
    c[1] = QStringLiteral("TOTAUX");
    c[2] = FormaterNombre(heures, kHeures);
    c[3] = Montant(bases);
    c[5] = Montant(salarial);
    c[7] = Montant(patronal);
    r.Cle = QStringLiteral("999999");
    r.Gras = r.Totaux = true;
    if (secondesBases != 0) {
        c[3] += QLatin1Char('\n') + Montant(secondesBases);
        r.DeuxLignes = true;
    }
    clesParCotisation.append(VersWindows1252(r.Cle));
    resultat.ParCotisation.append(r);

    const QString zero2 = FormaterNombre(0, QStringLiteral("0.00"));
    const QString zero3 = FormaterNombre(0, QStringLiteral("0.000"));
    for (LigneRecapitulatif& ligne : resultat.ParCotisation)
        for (int j = 2; j < 8; ++j)
            if (ligne.Cellules[j] == zero2 || ligne.Cellules[j] == zero3)
                ligne.Cellules[j].clear();
    TrierSelonCle(resultat.ParCotisation, clesParCotisation);
}

// Average rates over the period, from its sums; a quotient beyond the
// limit of its calculation type means nothing and stays blank.
void EcrireTaux(LigneRecapitulatif& r, const Groupe& g)
{
    if (g.base == 0)
        return;
    const double s = g.salarial / g.base, p = g.patronal / g.base;
    double tauxS, tauxP, limite;
    switch (g.typeCalcul) {
    case TypesCalcul::RemunerationQuantite:
    case TypesCalcul::NonSoumisQuantite:
    case TypesCalcul::RemunerationAllegement:
        tauxS = s / 100, tauxP = p / 100, limite = 1000;
        break;
    case TypesCalcul::RemunerationSurBase:
    case TypesCalcul::RemunerationPourcentage:
        tauxS = s, tauxP = p, limite = 100;
        break;
    case TypesCalcul::CotisationHoraire:
        tauxS = -s / 100, tauxP = -p / 100, limite = 1000;
        break;
    default:
        tauxS = -s, tauxP = -p, limite = 100;
        break;
    }
    const QString format = QStringLiteral("0.000");
    if (tauxS != 0 && std::fabs(tauxS) <= limite)
        r.Cellules[3] = FormaterNombre(tauxS * 100, format);
    if (tauxP != 0 && std::fabs(tauxP) <= limite)
        r.Cellules[5] = FormaterNombre(tauxP * 100, format);
}

void Calcul::AjouterGroupe(const Groupe& g)
{
    if (g.base == 0 && g.salarial == 0 && g.patronal == 0)
        return;
    LigneRecapitulatif r;
    auto& c = r.Cellules;
    c[0] = Texte(g.code);
    c[1] = Texte(g.libelle);
    if (g.base != 0)
        c[2] = Montant(g.base);
    if (g.salarial != 0)
        c[4] = Montant(g.salarial);
    if (g.patronal != 0)
        c[6] = Montant(g.patronal);
    if (g.salarial + g.patronal != 0)
        c[7] = Montant(g.salarial + g.patronal);
    EcrireTaux(r, g);
    QString prefixe;
    if (g.classe == kRemuneration)
        prefixe = kPrefixeRemunerations;
    else if (g.classe == kNonSoumis)
        prefixe = kPrefixeNonSoumis;
    else if (g.caisse >= 1 && g.caisse <= caisses.size())
        prefixe = caisses[g.caisse - 1].Code;
    else
        prefixe = kPrefixeSansCaisse;
    prefixe.replace(QChar(0), QLatin1Char(' '));
    r.Cle = prefixe + DepuisWindows1252(g.code);
    resultat.General.append(r);
}

LigneRecapitulatif LigneTotaux(const QString& libelle, double salarial, double patronal, const QString& cle,
                               bool toujours)
{
    LigneRecapitulatif r;
    r.Cellules[1] = libelle;
    if (toujours || salarial != 0)
        r.Cellules[4] = Montant(salarial);
    if (toujours || patronal != 0)
        r.Cellules[6] = Montant(patronal);
    if (toujours || salarial + patronal != 0)
        r.Cellules[7] = Montant(salarial + patronal);
    r.Cle = cle;
    r.Gras = true;
    return r;
}

void Calcul::AjouterTotauxCaisses()
{
    // Slot 0 stands for the contributions that have no fund.
    QVector<double> salariales(caisses.size() + 1, 0), patronales(caisses.size() + 1, 0);
    for (const Groupe& g : groupes) {
        if (g.classe != kCotisation)
            continue;
        const int i = g.caisse >= 1 && g.caisse <= caisses.size() ? g.caisse : 0;
        salariales[i] += g.salarial;
        patronales[i] += g.patronal;
    }
    TotauxRecapitulatif& t = resultat.Totaux;
    for (int i = 0; i <= caisses.size(); ++i) {
        t.CotisationsSalariales += salariales[i];
        t.CotisationsPatronales += patronales[i];
        if (salariales[i] == 0 && patronales[i] == 0)
            continue;
        QString code = i > 0 ? caisses[i - 1].Code : kPrefixeSansCaisse;
        code.replace(QChar(0), QLatin1Char(' '));
        const QString nom = i > 0 ? QStringLiteral("Totaux ") + ChampsEnr::TexteAffiche(caisses[i - 1].Nom)
                                  : QStringLiteral("Totaux sans caisse");
        resultat.General.append(LigneTotaux(nom, salariales[i], patronales[i], code + kZ8, false));
    }
}

void Calcul::AjouterSections()
{
    const TotauxRecapitulatif& t = resultat.Totaux;
    auto section = [this](const QString& libelle, double montant, const QString& cle) {
        LigneRecapitulatif r;
        r.Cellules[1] = libelle;
        r.Cellules[4] = Montant(montant);
        r.Cle = cle;
        r.Gras = true;
        resultat.General.append(r);
    };
    section(QStringLiteral("Rémunérations soumises à cotisations"), t.RemunerationsSoumises,
            kPrefixeRemunerations + kZ8);
    resultat.General.append(LigneTotaux(QStringLiteral("Grands totaux des cotisations"), t.CotisationsSalariales,
                                        t.CotisationsPatronales, kZ8 + kPrefixeRemunerations, true));
    section(QStringLiteral("Eléments NON soumis à cotisations"), t.NonSoumis, kZ16 + QLatin1Char('A'));
    section(QStringLiteral("TOTAL DES NETS A PAYER"), t.NetAPayer, kZ16 + QLatin1Char('B'));
    section(QStringLiteral("Total imposable"), t.Imposable, kZ16 + QLatin1Char('C'));
}

void Calcul::EcrireGeneral()
{
    for (const Groupe& g : groupes)
        AjouterGroupe(g);
    AjouterTotauxCaisses();
    AjouterSections();
    TrierSelonCle(resultat.General);
}

} // namespace

bool CleAvant(const QString& a, const QString& b)
{
    return VersWindows1252(a) < VersWindows1252(b);
}

Recapitulatif CalculerRecapitulatif(const SelectionRecapitulatif& selection)
{
    Recapitulatif resultat;
    resultat.TextePeriode = selection.Periode.Texte();
    const QByteArray code = SansBlancsFinaux(VersWindows1252(selection.CodeCotisation));
    if (selection.VueParCotisation && (code.isEmpty() || IndexCotisation(selection.CodeCotisation) == 0)) {
        AfficherErreur(BoitesLignes::CodeInconnu);
        resultat.etat = Recapitulatif::Etat::CotisationInconnue;
        return resultat;
    }
    Calcul calcul{selection, resultat};
    // A code longer than a stored code, or holding a NUL, which a stored
    // code reads as a blank, is never found.
    if (!code.isEmpty() && code.size() <= C::LongueurCode && !code.contains('\0'))
        calcul.cleCherchee = CleCode((code + QByteArray(C::LongueurCode - code.size(), ' ')).constData());
    if (!calcul.ChargerReferences() || !calcul.ParcourirBulletins()) {
        Recapitulatif echec;
        echec.TextePeriode = resultat.TextePeriode;
        echec.etat = Recapitulatif::Etat::LectureImpossible;
        return echec;
    }
    calcul.TerminerParCotisation();
    calcul.EcrireGeneral();
    return resultat;
}
