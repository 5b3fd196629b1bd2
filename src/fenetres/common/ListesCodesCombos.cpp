/*
 * Fills the windows' combo boxes from code lists and catalogue texts through one shared refill
 * routine. That routine clears the list with its signals blocked and may add an empty first item.
 * It then either chooses again the item equal to the text held before the call, or leaves nothing
 * chosen. Calculation-type labels are catalogue texts, some read with the currency word and some
 * without; a category's list gives their numbers, and each number's sign carries that choice.
 * SelectionnerCaisseAssociation works on a list that RemplirComboCaisses has already filled.
 */
#include "fenetres/common/ListesCodesCombos.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/ListesCodes.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace {

// Every item is compared and a later match overwrites an earlier one, so the last equal item wins;
// with no match it returns -1, which leaves nothing chosen. For example, items "", "A", "B", "A"
// and texte "A" give 3.
int DernierEgal(const QComboBox* combo, const QString& texte)
{
    int trouve = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == texte)
            trouve = i;
    return trouve;
}

// Refills `combo` with `elements` and chooses again the item equal to its
// text before the call; with `rendreTexte`, an editable list left without a
// choice gets that text back.
void Remplir(QComboBox* combo, const QStringList& elements, bool elementVide, bool rechoisir,
             bool rendreTexte = false)
{
    // Read before clear(), which empties the current text of a non-editable list.
    const QString avant = combo->currentText();
    // The blocker lasts until the function returns, so clearing, adding and choosing all emit no
    // signal.
    const QSignalBlocker bloqueur(combo);
    combo->clear();
    if (elementVide)
        combo->addItem(QString());
    combo->addItems(elements);
    // An empty previous text finds the empty first item when elementVide adds one, so a fund list
    // left blank stays on its blank item.
    combo->setCurrentIndex(rechoisir ? DernierEgal(combo, avant) : -1);
    // Only an editable list can show text that is not one of its items.
    if (rendreTexte && combo->currentIndex() < 0 && combo->isEditable())
        combo->setEditText(avant);
}

QString Texte(int numero, bool avecMonnaie)
{
    // With the currency word, MotMonnaie() is passed as LireMessage's second argument.
    return avecMonnaie ? LireMessage(numero, MotMonnaie()) : LireMessage(numero);
}

// Calculation types by category: text numbers, negative when read without
// the currency word.
QList<int> TextesDeCategorie(int categorie)
{
    using namespace TextesCombos;
    // Any other category gives an empty list, so the combo ends up empty. For example, category 4
    // reads Type51 and Type56 without the currency word and Type57 with it.
    switch (categorie) {
    case 1: return {-Type50, Type55, Type58, Type59, Type60};
    case 2: return {Type00, Type01, Type11, Type12, Type15, -Type13, -Type31};
    case 3: return {Type15, Type21, Type22, Type23, -Type24};
    case 4: return {-Type51, -Type56, Type57};
    default: return {};
    }
}

} // namespace

void RemplirComboCaisses(QComboBox* combo)
{
    Remplir(combo, CodesCaisses(), true, true);
}

void RemplirComboSalaries(QComboBox* combo, bool tous)
{
    Remplir(combo, CodesSalaries(tous), false, true);
}

void RemplirComboCotisations(QComboBox* combo)
{
    Remplir(combo, CodesCotisations(), false, true, true);
}

void RemplirComboModeles(QComboBox* combo)
{
    Remplir(combo, CodesModeles(), true, false);
}

void RemplirComboModesVersement(QComboBox* combo)
{
    Remplir(combo, {QStringLiteral("Virement"), QStringLiteral("Chèque"), QStringLiteral("Espèces"),
                    QStringLiteral("Autre")},
            false, false);
}

void RemplirComboMessages(QComboBox* combo)
{
    QStringList categories;
    // Both ends are included, and an empty text is still added, unlike in LibellesTypesCalcul.
    for (int numero = TextesCombos::PremiereCategorie; numero <= TextesCombos::DerniereCategorie; ++numero)
        categories.append(LireMessage(numero));
    Remplir(combo, categories, false, false);
}

QStringList LibellesTypesCalcul()
{
    QStringList types;
    for (int numero = TextesCombos::PremierTypeCalcul; numero <= TextesCombos::DernierTypeCalcul; ++numero) {
        const QString texte = Texte(numero, true);
        // The first missing text ends the list, so any type after a gap is never shown.
        if (texte.isEmpty())
            break;
        types.append(texte);
    }
    return types;
}

void RemplirComboLibelles(QComboBox* combo, int categorie)
{
    QStringList types;
    // Category 0 offers every calculation type.
    if (categorie == 0) {
        types = LibellesTypesCalcul();
    } else {
        for (int numero : TextesDeCategorie(categorie))
            types.append(Texte(std::abs(numero), numero > 0));
    }
    Remplir(combo, types, false, false);
}

void SelectionnerCaisseAssociation(QComboBox* combo)
{
    const QSignalBlocker bloqueur(combo);
    // Zero or a negative number means the employer names no fund.
    const int caisse = LeDossier().DossierCourant.CaisseSS;
    if (caisse > 0) {
        // A fund number beyond the file names no fund: nothing to match.
        const QString code = CodeCaisse(caisse);
        const int i = code.isEmpty() ? -1 : combo->findText(code, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            combo->setCurrentIndex(i);
    } else if (combo->count() > 0 && combo->itemText(0).isEmpty()) {
        combo->setCurrentIndex(0);
    }
    // Falls back to the last item when the fund's code is not in the list, or when no empty first
    // item exists.
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(combo->count() - 1);
}
