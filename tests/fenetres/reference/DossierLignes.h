// A small dossier for the line-type windows: two funds with tranches, line
// types of several calculation types, a payslip and a template that use
// some of them.
#pragma once
#include "fenetres/platform/Grille.h"
#include "noyau/common/FichiersDossier.h"
#include "OutilsEnregistrements.h"

namespace Essai {

inline EnrCotisation TypeLigne(const QString& code, int type, int caisse = 0, int base = 0)
{
    EnrCotisation e;
    e.Code = code;
    e.Libelle = QStringLiteral("Ligne ") + code;
    e.TypeCalcul = static_cast<qint16>(type);
    e.Caisse = static_cast<qint16>(caisse);
    e.BaseCotisation = static_cast<qint16>(base);
    e.InclusBaseCSG = e.PartPatronaleBaseCSG = e.Regularisation = e.AbattementTP = e.CotisSalarialeSS =
        e.SupprimeeDesListes = QStringLiteral("N");
    e.OptionImpression = QStringLiteral("T");
    e.LigneForcee = QStringLiteral(" ");
    e.Reserve3 = QString(20, QLatin1Char(' '));
    return e;
}

inline QByteArray CaisseTranches(const QString& code, const QString& nom, const QString& tranches)
{
    EnrCaisse c;
    c.Code = code;
    c.Nom = nom;
    c.CodesTranches = tranches;
    c.PlafondReference = 4005;
    c.PlancherTranche = {0, 1, 4};
    c.PlafondTranche = {1, 4, 8};
    return c.Encoder();
}

// Line types, in record order: 1 CSG, 2 free slot, 3 RETRAITE, 4 FILLON,
// 5 VARIABLE, 6 DEGRESS, 7 TEPA, 8 HEURES, 9 PRIME, 10 FORFAIT, 11 UTILISEE.
inline QList<EnrCotisation> TypesDuDossier()
{
    EnrCotisation csg = TypeLigne(QStringLiteral("CSG"), 11, 1, 2);
    csg.TauxSalarial = 6.8 / 100;
    csg.PartPatronaleBaseCSG = QStringLiteral("O");
    csg.OptionImpression = QStringLiteral("S");
    csg.CotisSalarialeSS = QStringLiteral("O");
    csg.Regularisation = QStringLiteral("O");
    csg.AbattementTP = QStringLiteral("O");
    EnrCotisation libre = TypeLigne(QString(8, QLatin1Char(' ')), 50);
    EnrCotisation retraite = TypeLigne(QStringLiteral("RETRAITE"), 11, 2, 3);
    retraite.Tranche = 2;
    retraite.Plancher = 4005;
    retraite.Plafond = 16020;
    retraite.TauxSalarial = 3.15 / 100;
    retraite.TauxPatronal = 4.72 / 100;
    EnrCotisation fillon = TypeLigne(QStringLiteral("FILLON"), 23, 1, 3);
    fillon.Plancher = 1;
    fillon.Plafond = 1.6;
    fillon.MontantMaxi = 0.3194;
    fillon.TauxPatronal = -(0.3194 - 0) / (1.6 - 1);
    fillon.Regularisation = QStringLiteral("O");
    EnrCotisation variable = TypeLigne(QStringLiteral("VARIABLE"), 13, 1, 3);
    variable.Plancher = 1;
    variable.Plafond = 2.5;
    variable.MontantMaxi = 28.1 / 100;
    variable.MontantMini = 1.23 / 100;
    variable.TauxPatronal = 28.1 / 100;
    EnrCotisation degressive = TypeLigne(QStringLiteral("DEGRESS"), 21, 1, 3);
    degressive.Plancher = 1000;
    degressive.Plafond = 2000;
    degressive.MontantMaxi = 300;
    degressive.MontantMini = 100;
    degressive.TauxPatronal = -0.2;
    EnrCotisation tepa = TypeLigne(QStringLiteral("TEPA"), 24, 1, 4);
    tepa.TauxSalarial = -11.31 / 100;
    EnrCotisation heures = TypeLigne(QStringLiteral("HEURES"), 55);
    heures.TauxSalarial = 12.5 / 100;
    heures.InclusBaseCSG = QStringLiteral("O");
    heures.FiscalDeductible = true;
    EnrCotisation prime = TypeLigne(QStringLiteral("PRIME"), 50);
    prime.MontantSalarial = 150;
    prime.InclusBaseCSG = QStringLiteral("o");
    prime.FiscalDeductible = true;
    EnrCotisation forfait = TypeLigne(QStringLiteral("FORFAIT"), 0, 1, 0);
    forfait.MontantBase = 1234.5;
    forfait.TauxSalarial = 1.0 / 100;
    forfait.TauxPatronal = 2.0 / 100;
    forfait.PartPatronaleBaseCSG = QStringLiteral("o");
    EnrCotisation utilisee = TypeLigne(QStringLiteral("UTILISEE"), 11, 1, 3);
    return {csg, libre, retraite, fillon, variable, degressive, tepa, heures, prime, forfait, utilisee};
}

inline void PreparerDossierLignes(DossierDEssai& essai)
{
    Ecrire(essai.Chemin(QStringLiteral("Caisses.")),
           CaisseTranches(QStringLiteral("URSSAF"), QStringLiteral("Urssaf"), QStringLiteral("A  B  C  "))
               + CaisseTranches(QStringLiteral("AGIRC"), QStringLiteral("Retraite"), QStringLiteral("T1 T2 T3 ")));
    QByteArray types;
    for (const EnrCotisation& e : TypesDuDossier())
        types += e.Encoder();
    Ecrire(essai.Chemin(QStringLiteral("Cotisations 2004-0-1.")), types);
    Ecrire(essai.Chemin(QStringLiteral("LigneCotisations 2004-0-1.")), Ligne(QStringLiteral("HEURES")));
    Ecrire(essai.Chemin(QStringLiteral("Bulletins 2003-0-3.")), Bulletin(1, QStringLiteral("202601"), 0, 1, 1));
    EnrModele modele;
    modele.Code = QStringLiteral("NONCADRE");
    modele.Lignes = QStringLiteral("CSG     UTILISEE");
    Ecrire(essai.Chemin(QStringLiteral("Modele_82.")), modele.Encoder());
    for (int n : {kFichierCaisses, kFichierCotisations, kFichierBulletins, kFichierLignesCotisations, kFichierModeles})
        QVERIFY(OuvrirFichier(n));
    EnrAssociation& employeur = LeDossier().DossierCourant;
    employeur.CaisseSS = 1;
    employeur.HoraireMensuel = 151.67;
    employeur.SMICHoraire = 12;
    LesParametres().SymbolesMonnaie = QStringLiteral("EUREUREUR");
}

// Texts of a grid column, row by row, and the row of a code.
inline QStringList Colonne(const Grille& g, int colonne)
{
    QStringList r;
    for (int i = 0; i < g.RowCount(); ++i)
        r.append(g.CellText(i + 1, colonne));
    return r;
}

inline int Ligne(const Grille& g, const QString& code)
{
    return static_cast<int>(Colonne(g, 1).indexOf(code));
}

} // namespace Essai
