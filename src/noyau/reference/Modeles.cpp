/*
 * Reads, checks and writes payslip templates, and runs the editor's line commands. Loading goes
 * through LireModele and then LignesModele, which labels each slot's code from the line-types
 * file. Saving goes through VerifierModele, PreparerModele and EcrireModele. EcrireModele reopens
 * the file, which refreshes NbModeles, and so moves NumeroNouveauModele on to the next free record
 * after an append.
 */
#include "noyau/reference/ValidationCotisation.h"
#include "noyau/reference/Modeles.h"

#include "noyau/common/EnrCotisation.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"

#include <utility>

using ChampsEnr::SansBlancsFinals;

namespace {

constexpr int kLargeurCode = 8;

} // namespace

bool LireModele(int numero, EnrModele* modele)
{
    // Numbers outside 1 to NbModeles return false without reading, so the number a new template
    // takes (NbModeles + 1) reads as none.
    if (numero < 1 || numero > LeDossier().NbModeles)
        return false;
    return LireEnr(kFichierModeles, numero, modele);
}

bool LibelleTypeDeLigne(const QString& code, QString* libelle)
{
    // An index of 0 or less means that no line type has the code. A failed read also returns
    // false, and `libelle` is then left unchanged.
    const int n = IndexCotisation(code);
    EnrCotisation cotisation;
    if (n <= 0 || !LireEnr(kFichierCotisations, n, &cotisation))
        return false;
    *libelle = SansBlancsFinals(cotisation.Libelle);
    return true;
}

QVector<LigneModele> LignesModele(const EnrModele& modele)
{
    QVector<LigneModele> lignes;
    for (const QString& code : CodesLignesModele(modele)) {
        LigneModele ligne{code, QString()};
        // A code without a line type is dropped here.
        if (LibelleTypeDeLigne(code, &ligne.Libelle))
            lignes.append(ligne);
    }
    return lignes;
}

bool AjoutLignePossible(int nombreLignes)
{
    // The test is strict: 32 lines still allow one more, 33 allow none.
    return nombreLignes < kMaxLignesAjoutees;
}

int MonterLigne(QVector<LigneModele>& lignes, int selection)
{
    if (selection < 1 || selection >= lignes.size())
        return selection;
    std::swap(lignes[selection - 1], lignes[selection]);
    return selection - 1;
}

int DescendreLigne(QVector<LigneModele>& lignes, int selection)
{
    // The last line cannot go down, and -1 (no selection) is returned as it is.
    if (selection < 0 || selection + 1 >= lignes.size())
        return selection;
    std::swap(lignes[selection], lignes[selection + 1]);
    return selection + 1;
}

int SupprimerLigne(QVector<LigneModele>& lignes, int selection)
{
    if (selection < 0 || selection >= lignes.size())
        return selection;
    lignes.remove(selection);
    // Removing the last line selects the new last one: with 3 lines, removing index 2 returns
    // min(2, 1) = 1. Removing the only line returns -1.
    return std::min(selection, static_cast<int>(lignes.size()) - 1);
}

int NumeroNouveauModele()
{
    return LeDossier().NbModeles + 1;
}

bool EstNouveauModele(int numero)
{
    return numero == NumeroNouveauModele();
}

VerificationModele VerifierModele(const QString& code, int numero, const QStringList& codesLignes)
{
    VerificationModele v;
    const int existant = IndexModele(code);
    // A blank code is refused. So is a code found at another record; the template keeping its own
    // code (existant == numero) passes.
    if (SansBlancsFinals(code).isEmpty() || (existant != 0 && existant != numero)) {
        v.boite = MessagesModeles::CodeRefuse;
        return v;
    }
    for (int i = 0; i < codesLignes.size(); ++i) {
        // Reports the first line whose code has no line type. Each check returns at once, so a bad
        // code is reported before bad lines, and bad lines before the count.
        if (IndexCotisation(codesLignes[i]) == 0) {
            v.boite = BoitesLignes::CodeInconnu;
            v.ligne = i;
            return v;
        }
    }
    // Only a record's slots can be stored; the editor never lets more lines in.
    if (codesLignes.size() > EnrModele::NombreLignes)
        v.boite = MessagesModeles::TropDeLignes;
    return v;
}

EnrModele PreparerModele(EnrModele modele, const QString& code, const QString& libelle,
                         const QStringList& codesLignes)
{
    modele.Code = code;
    modele.Libelle = libelle;
    QString lignes;
    // mid caps the codes at the record's slots; any extra codes are dropped, and each kept code
    // goes through CodeSurHuit.
    for (const QString& c : codesLignes.mid(0, EnrModele::NombreLignes))
        lignes += ChampsEnr::CodeSurHuit(c);
    // Pads with blanks to 8 characters per slot, so unused slots are blank; 40 slots give 320
    // characters.
    modele.Lignes = lignes.leftJustified(kLargeurCode * EnrModele::NombreLignes, QLatin1Char(' '));
    return modele;
}

bool EcrireModele(const EnrModele& modele, int numero)
{
    if (!EcrireEnr(kFichierModeles, numero, modele))
        return false;
    // The file is reopened only after a successful write, and the reopen's result is returned.
    return OuvrirFichier(kFichierModeles);
}
