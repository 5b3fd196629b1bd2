/*
 * Maps the employees editor's choice lists to the stored one-letter codes, and checks and stores
 * employee records. Sex and contract type are converted through list indexes. A contract letter
 * the list does not know lands on its last item, "Autre", which is stored as "Z". Codes are
 * checked against the other records through IndexSalarie, and dates are put into the stored form.
 * Each write is followed by a reopen of the personnel file, so an appended employee is counted in
 * NbSalaries.
 */
#include "noyau/reference/Salaries.h"

#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Nombres.h"

namespace {
const QString kSexes = QStringLiteral("MF");
const QString kTypesContrat = QStringLiteral("CIDPZ");

int IndexDans(const QString& codes, const QString& valeur)
{
    // Only a one-character value is looked up. "P" in "CIDPZ" gives 3, while "X", "" or "CD" give
    // the last index, 4.
    const int i = valeur.size() == 1 ? static_cast<int>(codes.indexOf(valeur)) : -1;
    return i < 0 ? static_cast<int>(codes.size()) - 1 : i;
}
} // namespace

QStringList ElementsSexe()
{
    return {QStringLiteral("M"), QStringLiteral("F")};
}

QStringList ElementsTypeContrat()
{
    return {QStringLiteral("Complet"), QStringLiteral("Intermittent"), QStringLiteral("Domicile"),
            QStringLiteral("Temps partiel"), QStringLiteral("Autre")};
}

int IndexSexe(const QString& sexe)
{
    // Any value but "M", blank included, selects "F".
    return sexe == QStringLiteral("M") ? 0 : 1;
}

QString SexeDeIndex(int index)
{
    return index == 0 ? QStringLiteral("M") : QStringLiteral("F");
}

int IndexTypeContrat(const QString& type)
{
    return IndexDans(kTypesContrat, type);
}

QString TypeContratDeIndex(int index)
{
    // Indexes 0 to 3 give C, I, D and P. The last item and any index out of range store "Z".
    return index >= 0 && index < kTypesContrat.size() - 1 ? kTypesContrat.mid(index, 1) : QStringLiteral("Z");
}

bool CodeSalarieAccepte(const QString& code, int numeroCourant)
{
    if (ChampsEnr::SansBlancsFinals(code).isEmpty())
        return false;
    QString cherche = code;
    const int n = IndexSalarie(cherche);
    // 0 means that no employee has the code; the record being edited may keep its own.
    return n == 0 || n == numeroCourant;
}

bool NormaliserDateSaisie(QString& texte)
{
    // Text made only of spaces counts as blank and is stored empty.
    if (texte.trimmed().isEmpty()) {
        texte.clear();
        return true;
    }
    const QDate date = LireDate(texte.trimmed());
    if (!date.isValid())
        return false;
    // Accepted text is rewritten by FormaterDate, so whatever form LireDate read is stored as one
    // form.
    texte = FormaterDate(date);
    return true;
}

int NumeroCaisseValide(int numero)
{
    // Any number outside 1 to NbCaisses becomes 0.
    return numero >= 1 && numero <= LeDossier().NbCaisses ? numero : 0;
}

bool EnregistrerSalarie(int numero, const EnrPersonne& salarie)
{
    // Only an existing record or the one right after the last may be written; a gap is refused.
    if (numero < 1 || numero > LeDossier().NbSalaries + 1)
        return false;
    if (!EcrireEnr(kFichierPersonnes, numero, salarie))
        return false;
    return OuvrirFichier(kFichierPersonnes);
}
