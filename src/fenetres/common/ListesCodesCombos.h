#pragma once
// Lists of the windows filled from the dossier files and the text catalogue.
// Each filler clears its list first and fills it with its signals blocked:
// choosing an item from here runs none of the window's own handlers, which
// the window calls itself where it needs them.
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
// The five categories of line types (texts 166 to 170).
void RemplirComboMessages(QComboBox* combo);
// The calculation types offered for a category of line types.
void RemplirComboLibelles(QComboBox* combo, int categorie);
// Chooses, in a list of fund codes, the employer's social-security fund;
// else the empty first item when the employer names none; else the last item.
void SelectionnerCaisseAssociation(QComboBox* combo);
