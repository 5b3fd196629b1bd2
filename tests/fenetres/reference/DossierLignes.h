// A small dossier for the line-type windows: two funds with tranches, line
// types of several calculation types, a payslip and a template that use
// some of them.
#pragma once
#include "fenetres/platform/Grille.h"
#include "noyau/common/FichiersDossier.h"
#include "OutilsEnregistrements.h"

#include <QTest>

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

// The title of the section heading a row (list row) stands under: the
// nearest row above it without a code.
inline QString TitreAuDessus(const Grille& g, int ligne)
{
    for (int i = ligne - 1; i >= 0; --i)
        if (g.CellText(i + 1, 1).isEmpty())
            return g.CellText(i + 1, 2);
    return QString();
}

// Labels holding Tabs, as a clerk pasting two spreadsheet cells into the
// editor stores them, and a fund name holding one: the line type "TABUL"
// takes the free slot, with its rates or amount, and must show whole in
// its cells under its section heading.
inline void CasTabulations()
{
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("caisse");
    QTest::addColumn<QString>("nomCaisse");   // "" keeps the fund's name
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("salarial");
    QTest::addColumn<QString>("patronal");
    QTest::newRow("cotisation d'une caisse")
        << "Prime\texceptionnelle" << 11 << 1 << "" << QString::fromUtf8("Cotisations « Urssaf »") << "1,000 %"
        << "2,000 %";
    QTest::newRow("rémunération") << "Prime\texceptionnelle" << 50 << 0 << ""
                                  << QString::fromUtf8("Rémunérations soumises à cotisations") << "150,00 EUR" << "";
    QTest::newRow("tabulations en tête et en fin")
        << "\t\tIndemnité\t" << 60 << 0 << ""
        << QString::fromUtf8("Rémunérations sous allègement spécial de charges") << "1,00 EUR" << "2,00 EUR";
    QTest::newRow("nom de caisse") << "Prime exceptionnelle" << 11 << 1 << "Urs\tsaf"
                                   << QString::fromUtf8("Cotisations « Urs\tsaf »") << "1,000 %" << "2,000 %";
}

// Writes the case's line type into the free slot (record 2) and the fund
// name, as the data row of CasTabulations gives them.
inline void EcrireCasTabulation()
{
    QFETCH(QString, libelle);
    QFETCH(int, type);
    QFETCH(int, caisse);
    QFETCH(QString, nomCaisse);
    EnrCotisation e = TypeLigne(QStringLiteral("TABUL"), type, caisse, 3);
    e.Libelle = libelle;
    if (type == 50) {
        e.MontantSalarial = 150;
    } else {
        e.TauxSalarial = 1.0 / 100;
        e.TauxPatronal = 2.0 / 100;
    }
    QVERIFY(EcrireEnr(kFichierCotisations, 2, e));
    if (!nomCaisse.isEmpty()) {
        EnrCaisse c;
        QVERIFY(LireEnr(kFichierCaisses, caisse, &c));
        c.Nom = nomCaisse;
        QVERIFY(EcrireEnr(kFichierCaisses, caisse, c));
    }
}

// What the grid shows of the case's line type: its label whole in column
// 2, its rates or amount in their two columns, under its heading,
// every heading whole and every fund line under its fund.
inline void VerifierCasTabulation(const Grille& g, int colonneSalarial, int colonnePatronal)
{
    QFETCH(QString, libelle);
    QFETCH(int, caisse);
    QFETCH(QString, titre);
    QFETCH(QString, salarial);
    QFETCH(QString, patronal);
    const int ligne = Ligne(g, QStringLiteral("TABUL"));
    QVERIFY(ligne >= 0);
    QCOMPARE(g.CellText(ligne + 1, 2), libelle);
    QCOMPARE(g.CellText(ligne + 1, colonneSalarial), salarial);
    QCOMPARE(g.CellText(ligne + 1, colonnePatronal), patronal);
    QCOMPARE(TitreAuDessus(g, ligne), titre);
    QVERIFY(Colonne(g, 2).contains(titre));
    if (caisse == 1)
        QCOMPARE(TitreAuDessus(g, Ligne(g, QStringLiteral("CSG"))), titre);
    // Headings and codes only: no piece of a label took a row of its own.
    for (int i = 0; i < g.RowCount(); ++i)
        QVERIFY2(!g.CellText(i + 1, 1).isEmpty() || !g.CellText(i + 1, 2).isEmpty(), qPrintable(QString::number(i)));
}

} // namespace Essai
