// A small dossier for the report tests, built in code: two funds, line types
// of every section (one of them deleted since its payslips were stored), two
// employees and four payslips whose stored totals agree with their lines.
#pragma once
#include "OutilsEnregistrements.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/FichiersDossier.h"

#include <QStringList>
#include <QVector>
#include <array>

namespace Essai {

// Builds a line type with only code, label, calculation type, fund and base code set; the int
// arguments are narrowed to qint16 without a range check.
inline EnrCotisation TypeLigne(const QString& code, const QString& libelle, int type, int caisse,
                               int baseCode = 0)
{
    EnrCotisation e;
    e.Code = code;
    e.Libelle = libelle;
    e.TypeCalcul = static_cast<qint16>(type);
    e.Caisse = static_cast<qint16>(caisse);
    e.BaseCotisation = static_cast<qint16>(baseCode);
    return e;
}

// Takes the type by value and returns a paid copy, so the shared type constants keep zero amounts
// and rates.
inline EnrCotisation LignePayee(EnrCotisation type, double base, double salarial, double patronal,
                                double tauxSalarial = 0, double tauxPatronal = 0)
{
    type.MontantBase = base;
    type.MontantSalarial = salarial;
    type.MontantPatronal = patronal;
    type.TauxSalarial = tauxSalarial;
    type.TauxPatronal = tauxPatronal;
    return type;
}

// One payslip to store; the three trailing fields default to zero, and the braced lists in
// Construire give them in this order, so the second payslip gets 20 relief hours and 250 of
// relief.
struct BulletinEssai {
    qint16 salarie;
    QString periode;
    double heures;
    QVector<EnrCotisation> lignes;
    double abattementFraisPro = 0;
    double heuresAllegement = 0;
    double montantAllegement = 0;
};

class DossierRapports {
public:
    const EnrCotisation salaire = TypeLigne(QStringLiteral("SALBASE"), QStringLiteral("Salaire de base"),
                                            TypesCalcul::Remuneration, 0);
    const EnrCotisation maladie = TypeLigne(QStringLiteral("MALADIE"), QStringLiteral("Assurance maladie"),
                                            TypesCalcul::TauxTranche, 1);
    const EnrCotisation retraite = TypeLigne(QStringLiteral("RETRAIT"), QStringLiteral("Retraite complémentaire"),
                                             TypesCalcul::TauxTranche, 2);
    const EnrCotisation reduction = TypeLigne(QStringLiteral("RGCP"), QStringLiteral("Réduction générale"),
                                              TypesCalcul::ReductionGenerale, 1,
                                              BasesCotisation::RemunerationHeuresNormales);
    const EnrCotisation transport = TypeLigne(QStringLiteral("TRANSP"), QStringLiteral("Frais de transport"),
                                              TypesCalcul::ElementNonSoumis, 0);
    const EnrCotisation sansCaisse = TypeLigne(QStringLiteral("CSGNF"), QStringLiteral("CSG non déductible"),
                                               TypesCalcul::CotisationForfaitaire, 0);
    // Deleted from the line types after its payslips were stored.
    const EnrCotisation ancienne = TypeLigne(QStringLiteral("ANCIEN"), QStringLiteral("Prime supprimée"),
                                             TypesCalcul::TauxTranche, 1);

    // Empty until Construire fills it; Nets reads it instead of the written files.
    QVector<BulletinEssai> bulletins;

    void Construire(const QString& dossier)
    {
        QByteArray caisses;
        EnrCaisse urssaf;
        urssaf.Code = QStringLiteral("URSSAF");
        urssaf.Nom = QStringLiteral("URSSAF Ile-de-France");
        EnrCaisse agirc;
        agirc.Code = QStringLiteral("AGIRC");
        agirc.Nom = QStringLiteral("Retraite AGIRC");
        // The two funds are written back to back, URSSAF first, in one file.
        caisses = urssaf.Encoder() + agirc.Encoder();
        Ecrire(Chemin(dossier, QStringLiteral("Caisses.")), caisses);

        // The blank slot is fourth of seven records, so the line-type file holds a gap between
        // used slots.
        EnrCotisation libre;   // a free slot: blank code
        libre.Code = QString(8, QLatin1Char(' '));
        QByteArray types;
        // ancienne is left out, so the second payslip stores a line whose type the file no longer
        // holds.
        for (const EnrCotisation& t : {salaire, maladie, retraite, libre, reduction, transport, sansCaisse})
            types += t.Encoder();
        Ecrire(Chemin(dossier, QStringLiteral("Cotisations 2004-0-1.")), types);

        EnrPersonne dupont;
        dupont.CodeSalarie = QStringLiteral("E001");
        dupont.Nom_de_naissance = QStringLiteral("DUPONT");
        dupont.Prenom = QStringLiteral("Jean");
        EnrPersonne martin;
        martin.CodeSalarie = QStringLiteral("E002");
        martin.Nom_de_naissance = QStringLiteral("MARTIN");
        martin.Prenom = QStringLiteral("Lucie");
        Ecrire(Chemin(dossier, QStringLiteral("Personne.")), dupont.Encoder() + martin.Encoder());

        // The first January payslip belongs to employee 2 and the other three to employee 1; the
        // December 2024 one falls outside any 2025 range.
        bulletins = {
            {2, QStringLiteral("202501"), 151.67,
             {LignePayee(salaire, 0, 2000, 0), LignePayee(maladie, 2000, -15, -260, 0.0075, 0.13),
              LignePayee(retraite, 2000, -80, -120, 0.04, 0.06), LignePayee(transport, 0, 50, 0),
              LignePayee(sansCaisse, 1900, -50, 0, 0.0263, 0)}},
            {1, QStringLiteral("202501"), 120,
             {LignePayee(salaire, 0, 1500, 0), LignePayee(maladie, 1500, -11.25, -195, 0.0075, 0.13),
              LignePayee(reduction, 0, 0, 300), LignePayee(ancienne, 1500, -10, -20, 0.00667, 0.01333)},
             0, 20, 250},
            {1, QStringLiteral("202502"), 100,
             {LignePayee(salaire, 0, 1200, 0), LignePayee(maladie, 1200, -9, -156, 0.0075, 0.13),
              LignePayee(reduction, 0, 0, 100)},
             1, 0, 0},
            {1, QStringLiteral("202412"), 151.67, {LignePayee(salaire, 0, 999, 0)}},
        };
        QByteArray lignes, enregistrements;
        // n counts lines across all payslips, so the lines file is shared and PremiereLigne and
        // DerniereLigne are 1-based positions in it: the four payslips get 1 to 5, 6 to 9, 10 to
        // 12 and 13 to 13.
        qint32 n = 0;
        for (const BulletinEssai& b : bulletins) {
            EnrBulletin e;
            e.NumeroSalarie = b.salarie;
            // Any salarie other than 1 takes martin's identity.
            const EnrPersonne& p = b.salarie == 1 ? dupont : martin;
            e.CodeSalarie = p.CodeSalarie;
            e.Nom_de_naissance = p.Nom_de_naissance;
            e.Prenom = p.Prenom;
            e.Periode = b.periode;
            e.HeuresTravaillees = b.heures;
            e.TxAbattementFraisProfessionnels = b.abattementFraisPro;
            e.HeuresAllegement = b.heuresAllegement;
            e.MontantAllegement = b.montantAllegement;
            e.PremiereLigne = n + 1;
            for (const EnrCotisation& l : b.lignes) {
                lignes += l.Encoder();
                ++n;
                const int type = l.TypeCalcul;
                // For the first two groups only the employee amount is summed, while every other
                // type adds its employee amount to Totaux[1] and its employer amount to Totaux[2].
                if (type == 50 || type == 55 || type == 58 || type == 59 || type == 60)
                    e.Totaux[0] += l.MontantSalarial;
                else if (type == 51 || type == 56 || type == 57)
                    e.Totaux[3] += l.MontantSalarial;
                else {
                    e.Totaux[1] += l.MontantSalarial;
                    e.Totaux[2] += l.MontantPatronal;
                }
            }
            e.DerniereLigne = n;
            // Totaux[4] can only be set once all lines are added, as the sum of the first two
            // totals.
            e.Totaux[4] = e.Totaux[0] + e.Totaux[1];
            enregistrements += e.Encoder();
        }
        Ecrire(Chemin(dossier, QStringLiteral("LigneCotisations 2004-0-1.")), lignes);
        Ecrire(Chemin(dossier, QStringLiteral("Bulletins 2003-0-3.")), enregistrements);
        // The five files are opened through the program's own file layer; on a failure QVERIFY
        // records it and returns from Construire at once.
        for (int f : {kFichierPersonnes, kFichierCaisses, kFichierCotisations, kFichierBulletins,
                      kFichierLignesCotisations})
            QVERIFY(OuvrirFichier(f));
    }

    // The nets to pay of the stored payslips of a range of periods.
    double Nets(const QString& debut, const QString& fin, int salarie = 0) const
    {
        double net = 0;
        for (const BulletinEssai& b : bulletins) {
            // Periods are compared as same-length digit strings, so the range is inclusive at both
            // ends, and salarie 0 keeps every employee.
            if (b.periode < debut || fin < b.periode || (salarie && b.salarie != salarie))
                continue;
            // Only employee amounts count. Nets("202501", "202501") gives 2000-15-80+50-50 plus
            // 1500-11.25+0-10, which is 3383.75.
            for (const EnrCotisation& l : b.lignes)
                net += l.MontantSalarial;
        }
        return net;
    }
};

// A temporary dossier holding DossierRapports's files, opened.
class EssaiRapports {
public:
    DossierDEssai essai;
    DossierRapports dossier;
    void Preparer()
    {
        // The temporary dossier must be prepared first, since Construire writes into the folder it
        // provides.
        essai.Preparer();
        dossier.Construire(essai.Dossier());
    }
    void Liberer() { essai.Liberer(); }
    DialoguesScriptes& Boites() { return essai.Boites(); }
};

// The cells of a report row joined by "|".
template <std::size_t N>
QString Cellules(const std::array<QString, N>& cellules)
{
    // For example, {"a","b","c"} gives "a|b|c"; empty cells keep their separators, so {"","x"}
    // gives "|x".
    return QStringList(cellules.begin(), cellules.end()).join(QLatin1Char('|'));
}

} // namespace Essai
