#pragma once
// Lists of the windows filled from the dossier files and the text catalogue.
// Each filler clears its list first and fills it with its signals blocked:
// choosing an item from here runs none of the window's own handlers, which
// the window calls itself where it needs them.
#include <QStringList>

class QComboBox;

// An empty item, then every fund code; the item equal to the list's text
// before the call is chosen again (the last one when several are equal).
void RemplirComboCaisses(QComboBox* combo);
// Codes of the employees on the staff, or of all; the previous text chosen again.
void RemplirComboSalaries(QComboBox* combo, bool tous);
// Line-type codes, free slots left out; the previous text chosen again, and
// an editable list left without a choice gets that text back.
void RemplirComboCotisations(QComboBox* combo);
// An empty item, then every template code; nothing chosen.
void RemplirComboModeles(QComboBox* combo);
// "Virement", "Chèque", "Espèces", "Autre": the index is the payment-mode code.
void RemplirComboModesVersement(QComboBox* combo);
// The five categories of line types (texts PremiereCategorie to DerniereCategorie).
void RemplirComboMessages(QComboBox* combo);
// The calculation types offered for a category of line types.
void RemplirComboLibelles(QComboBox* combo, int categorie);
// Every calculation type as the list of all of them shows it: no category
// shows a longer text.
QStringList LibellesTypesCalcul();
// Chooses, in a list of fund codes, the employer's social-security fund;
// else the empty first item when the employer names none; else the last item.
void SelectionnerCaisseAssociation(QComboBox* combo);

// Texts of the catalogue that the lists show.
namespace TextesCombos {
// One text per calculation type, "<type> - <description>"; the list of every
// type runs from the first and stops at the first missing text.
constexpr int PremierTypeCalcul = 101;
constexpr int DernierTypeCalcul = 130;
constexpr int Type00 = 101, Type01 = 102, Type11 = 103, Type12 = 104, Type15 = 105, Type21 = 106,
              Type22 = 107, Type23 = 108, Type31 = 109, Type50 = 110, Type51 = 111, Type55 = 112,
              Type56 = 113, Type57 = 114, Type58 = 115, Type59 = 116, Type60 = 117, Type13 = 118,
              Type24 = 119;
// "Toutes les lignes", then the four categories of line types.
constexpr int PremiereCategorie = 166;
constexpr int DerniereCategorie = 170;
}
