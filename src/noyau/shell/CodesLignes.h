#pragma once
// Calculation types and tranche codes of line types that the dossier
// routines act on: the upgrade of older files and the carrying over of legal
// values.
#include <QtGlobal>

namespace TypeCalcul {
constexpr qint16 CotisationBaseTaux = 0;
constexpr qint16 CotisationTranche = 11;
constexpr qint16 CotisationComplementPlafond = 12;
constexpr qint16 ReductionAuDelaPlancher = 21;
constexpr qint16 ReductionEnDecaPlafond = 22;
constexpr qint16 FormateursOccasionnels = 31;
constexpr qint16 RemunerationMontant = 50;
constexpr qint16 NonSoumisMontant = 51;
constexpr qint16 RemunerationQuantiteTaux = 55;
constexpr qint16 NonSoumisPourcentage = 56;
constexpr qint16 NonSoumisQuantiteTaux = 57;
}

namespace TrancheLigne {
constexpr qint16 Aucune = 0;
constexpr qint16 PremiereCaisse = 1;     // 1 to 3: tranches of the line's fund
constexpr qint16 TroisiemeCaisse = 3;
constexpr qint16 JusquAuSMIC = 4;        // from 0 to the monthly SMIC
constexpr qint16 DepuisLeSMIC = 5;       // from the monthly SMIC
constexpr qint16 FonctionDuSMIC = 6;     // bounds entered as a function of the SMIC
}

// Base code of the trainers' flat-rate lines once the CSG flags are recoded.
constexpr qint16 kBaseFormateurs = 3;
// A ceiling at or above this stands for no ceiling; the editor stores
// kSansPlafond for it.
constexpr double kPlafondAbsent = 800000;
constexpr double kSansPlafond = 999999.99;
