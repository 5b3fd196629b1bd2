// A small dossier for the payslip life and window tests: an employer, five
// line types, two employees and one stored January payslip of employee 1
// (a remuneration and a contribution, the contribution forced), after a
// line of employee 2's payslip in the lines file.
#pragma once
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/DossierCalculMemoire.h"

namespace Essai {

// Records one after another, as a file holds them.
template <class Enr>
QByteArray Octets(const QVector<Enr>& enregistrements)
{
    QByteArray octets;
    for (const Enr& e : enregistrements)
        octets += e.Encoder();
    return octets;
}

inline EnrCotisation TypeEssai(const char* code, int calcul, int base, double tauxSalarial = 0,
                               double tauxPatronal = 0, double montantSalarial = 0, double montantPatronal = 0)
{
    EnrCotisation e;
    e.Code = QString::fromLatin1(code);
    e.Libelle = QStringLiteral("Libellé ") + e.Code;
    e.TypeCalcul = static_cast<qint16>(calcul);
    e.BaseCotisation = static_cast<qint16>(base);
    e.TauxSalarial = tauxSalarial / 100;
    e.TauxPatronal = tauxPatronal / 100;
    e.MontantSalarial = montantSalarial;
    e.MontantPatronal = montantPatronal;
    e.PartPatronaleBaseCSG = QStringLiteral("N");
    e.Regularisation = QStringLiteral("N");
    e.AbattementTP = QStringLiteral("N");
    e.InclusBaseCSG = QStringLiteral("N");
    e.CotisSalarialeSS = QStringLiteral("N");
    e.OptionImpression = QStringLiteral("T");
    e.LigneForcee = QStringLiteral(" ");
    e.SupprimeeDesListes = QStringLiteral("N");
    return e;
}

inline EnrCotisation LigneStockee(const EnrCotisation& type, double base, double montantSalarial,
                                  double montantPatronal, bool forcee)
{
    EnrCotisation e = type;
    e.MontantBase = base;
    e.MontantSalarial = montantSalarial;
    e.MontantPatronal = montantPatronal;
    e.LigneForcee = forcee ? QStringLiteral("F") : QStringLiteral(" ");
    return e;
}

inline DossierCalculMemoire DossierEssai()
{
    DossierCalculMemoire d;
    d.Employeur.HoraireMensuel = 151.67;
    d.Employeur.SMICHoraire = 12.02;
    d.Employeur.PlafondSSJour = 220;
    d.Cotisations = {
        TypeEssai("SAL", 50, 0),                       // a typed amount of pay
        TypeEssai("HEU", 55, 0),                       // hours times a typed rate
        TypeEssai("C11", 11, 3, 6.9, 8.55),           // a rate on the gross
        TypeEssai("C01", 1, 0, 0, 0, 12.5, 25),        // flat amounts
        TypeEssai("C00", 0, 0, 2, 4),                  // a rate on a typed base
    };
    d.LignesCotisations.append(LigneStockee(d.Cotisations[0], 0, 1800, 0, false));   // employee 2

    EnrBulletin janvier;
    janvier.NumeroSalarie = 1;
    janvier.Nom_de_naissance = QStringLiteral("MARTIN");
    janvier.Prenom = QStringLiteral("Anne");
    janvier.Periode = QStringLiteral("202501");
    janvier.LibelleFeuille = QStringLiteral("BULLETIN DE PAYE");
    janvier.DateVersement = QStringLiteral("31/01/2025");
    janvier.HeuresTravaillees = 151.67;
    janvier.SMICHoraire = 0;
    janvier.TxAbattementCSG = (98.25 - 5) / 100;
    janvier.CongesRestant = 4;
    janvier.CongesPrisMois = 6;
    janvier.CongesAcquisN = 10;
    janvier.CongesAcquisMois = 2.5;
    janvier.CheckClotureConges = QStringLiteral("N");
    janvier.PremiereLigne = 2;
    d.LignesCotisations.append(LigneStockee(d.Cotisations[0], 0, 2000, 0, false));
    d.LignesCotisations.append(LigneStockee(d.Cotisations[2], 0, -50, -60, true));
    janvier.DerniereLigne = 3;
    d.Bulletins.append(janvier);
    return d;
}

// The test dossier with a line type regularised over the year (10 % of the
// gross up to 1000 a month) and employee 1's payslips of November and
// December 2025 only: by December the year's ceiling of 2000 is reached.
inline DossierCalculMemoire DossierRegularisation()
{
    DossierCalculMemoire d = DossierEssai();
    EnrCotisation reg = TypeEssai("REG", 11, 3, 10, 0);
    reg.Plafond = 1000;
    reg.Tranche = 1;
    reg.Regularisation = QStringLiteral("O");
    d.Cotisations.append(reg);
    const EnrBulletin modele = d.Bulletins[0];
    d.Bulletins.clear();
    auto stocker = [&d, &reg, &modele](const char* periode, double brut, double baseReg) {
        EnrBulletin b = modele;
        b.Periode = QString::fromLatin1(periode);
        b.DateVersement = QStringLiteral("28/") + b.Periode.mid(4, 2) + QLatin1Char('/') + b.Periode.left(4);
        b.SMICHoraire = 12.02;
        b.Totaux = {brut, -baseReg / 10, 0, 0, brut, brut};
        b.CoefficientTempsPartiel = 1;
        b.PremiereLigne = d.LignesCotisations.size() + 1;
        d.LignesCotisations.append(LigneStockee(d.Cotisations[0], 0, brut, 0, false));
        d.LignesCotisations.append(LigneStockee(reg, baseReg, -baseReg / 10, 0, false));
        b.DerniereLigne = d.LignesCotisations.size();
        d.Bulletins.append(b);
    };
    stocker("202511", 500, 500);
    stocker("202512", 1500, 1500);
    return d;
}

} // namespace Essai
