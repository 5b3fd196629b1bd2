// A dossier of the largest size the files allow, for the benchmarks:
// 32,767 payslips of 500 employees, 1,000,000 payslip lines of which about a
// tenth belong to no payslip, 32,767 line types.
#pragma once
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"

#include <QFile>
#include <QString>
#include <QVector>

namespace DossierLimites {

constexpr int kBulletins = 32767;
constexpr qint64 kLignes = 1000000;
constexpr int kSalaries = 500;
constexpr int kTypes = 32767;

inline QString Chemin(const QString& table)
{
    return LeDossier().CheminDossier + table + LeDossier().SuffixeDossier;
}

inline void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
        qFatal("écriture de %s impossible", qPrintable(chemin));
}

// The funds "CAI00" ... and the line types "T000" ... of the report
// benchmarks: the common calculation types in turn, spread over the funds
// and "no fund", every one on `base`.
inline QVector<EnrCotisation> EcrireCaissesEtTypes(int nbCaisses, int nbTypes, qint16 base)
{
    QByteArray caisses;
    for (int i = 0; i < nbCaisses; ++i) {
        EnrCaisse c;
        c.Code = QStringLiteral("CAI%1").arg(i, 2, 10, QLatin1Char('0'));
        c.Nom = QStringLiteral("Caisse %1").arg(i);
        caisses += c.Encoder();
    }
    Ecrire(Chemin(QStringLiteral("Caisses.")), caisses);

    const int typesCalcul[] = {TypesCalcul::Remuneration, TypesCalcul::TauxTranche, TypesCalcul::TauxTranche,
                               TypesCalcul::ReductionGenerale, TypesCalcul::ElementNonSoumis,
                               TypesCalcul::CotisationForfaitaire};
    QVector<EnrCotisation> types;
    QByteArray fichierTypes;
    for (int i = 0; i < nbTypes; ++i) {
        EnrCotisation t;
        t.Code = QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
        t.Libelle = QStringLiteral("Ligne de banc d'essai %1").arg(i);
        t.TypeCalcul = static_cast<qint16>(typesCalcul[i % 6]);
        t.Caisse = static_cast<qint16>(i % (nbCaisses + 1));
        t.BaseCotisation = base;
        types.append(t);
        fichierTypes += t.Encoder();
    }
    Ecrire(Chemin(QStringLiteral("Cotisations 2004-0-1.")), fichierTypes);
    return types;
}

// A payslip line of the report benchmarks, of line type `type`: the same
// base, rates and amounts on every line.
inline QByteArray LigneBanc(EnrCotisation type)
{
    type.MontantBase = 2000;
    type.TauxSalarial = 0.01;
    type.TauxPatronal = 0.02;
    type.MontantSalarial = -20;
    type.MontantPatronal = -40;
    return type.Encoder();
}

// Payslips of 27 or 28 lines; one in ten was saved twice, its first run
// left behind, so that about a tenth of the file belongs to no payslip.
inline void GenererDossier()
{
    EnrCotisation type;
    type.Libelle = QStringLiteral("Ligne de banc d'essai");
    type.OptionImpression = QStringLiteral("S");
    QByteArray types;
    types.reserve(qint64(kTypes) * 250);
    for (int i = 0; i < kTypes; ++i) {
        type.Code = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        types += type.Encoder();
    }
    Ecrire(Chemin("Cotisations 2004-0-1."), types);

    QByteArray personnes(qint64(kSalaries) * 343, ' ');
    Ecrire(Chemin("Personne."), personnes);

    const QByteArray ligne = type.Encoder();
    QByteArray lignes;
    lignes.reserve(kLignes * 250);
    QByteArray bulletins;
    bulletins.reserve(qint64(kBulletins) * 1000);
    qint64 n = 0;
    const qint64 parBulletin = (kLignes * 9 / 10) / kBulletins;   // 27
    const qint64 restes = (kLignes * 9 / 10) % kBulletins;
    EnrBulletin b;
    for (int i = 0; i < kBulletins; ++i) {
        const qint64 nombre = parBulletin + (i < restes ? 1 : 0);
        if (i % 10 == 0 && n + nombre + parBulletin * 4 < kLignes) {
            for (qint64 k = 0; k < nombre; ++k)
                lignes += ligne;   // the run left behind
            n += nombre;
        }
        b.NumeroSalarie = static_cast<qint16>(1 + i % kSalaries);
        b.Periode = QStringLiteral("%1%2").arg(2000 + i / (kSalaries * 12)).arg(1 + (i / kSalaries) % 12, 2, 10, QLatin1Char('0'));
        b.Totaux = {2000, -400, -800, 0, 1600, 0};
        b.PremiereLigne = static_cast<qint32>(n + 1);
        for (qint64 k = 0; k < nombre; ++k)
            lignes += ligne;
        n += nombre;
        b.DerniereLigne = static_cast<qint32>(n);
        bulletins += b.Encoder();
    }
    while (n < kLignes) {
        lignes += ligne;
        ++n;
    }
    Ecrire(Chemin("LigneCotisations 2004-0-1."), lignes);
    Ecrire(Chemin("Bulletins 2003-0-3."), bulletins);
}

// `dossier` (a folder) opened as the dossier "BNC", empty.
inline void OuvrirDossierVide(const QString& dossier)
{
    ReinitialiserEtat();
    LeDossier().CheminDossier = dossier + QLatin1Char('/');
    LeDossier().SuffixeDossier = QStringLiteral("BNC");
}

// Opens the files the benchmarks work on and counts their records.
inline void OuvrirFichiersDossier()
{
    for (int numero : {kFichierPersonnes, kFichierCotisations, kFichierBulletins, kFichierLignesCotisations})
        OuvrirFichier(numero);
}

} // namespace DossierLimites
