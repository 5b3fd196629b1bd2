#pragma once
// Payslip templates (file 11): a code, a label and the line-type codes of
// the payslip's lines, in order, one per 8-character slot of the record.
// The template editor is the only writer of the file; templates are
// appended and never deleted.
#include "noyau/common/EnrModele.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Message boxes of the template editor.
namespace MessagesModeles {
constexpr int TropDeLignes = 18;      // append or insert at the limit
constexpr int CodeRefuse = 49;        // empty, or another template's code
}

// Lines may be appended or inserted up to this many. A template read with
// more, up to the record's 40 slots, keeps them and may be reordered and
// shortened.
constexpr int kMaxLignesAjoutees = 33;

// One line of a template as the editor shows it.
struct LigneModele {
    QString Code;
    QString Libelle;
    bool operator==(const LigneModele& autre) const { return Code == autre.Code && Libelle == autre.Libelle; }
};

// Record `numero` of the templates file; false when that number holds none
// (or, after its message, when it cannot be read).
bool LireModele(int numero, EnrModele* modele);

// The lines of a template, from its non-blank slots in order: each code
// that a line type has, with that line type's label (both without trailing
// blanks). A code that no line type has any more is left out, and so is
// gone from the template when it is next saved.
QVector<LigneModele> LignesModele(const EnrModele& modele);

// The label of the line type that has `code`; false when none has it.
bool LibelleTypeDeLigne(const QString& code, QString* libelle);

bool AjoutLignePossible(int nombreLignes);

// The line commands, on the lines in order. Each returns the line selected
// afterwards, -1 for none; a move that cannot be made leaves the lines and
// the selection as they were.
int MonterLigne(QVector<LigneModele>& lignes, int selection);
int DescendreLigne(QVector<LigneModele>& lignes, int selection);
int SupprimerLigne(QVector<LigneModele>& lignes, int selection);

// The record number a new or duplicated template takes, and whether
// `numero` is that one (its code may then still be chosen).
int NumeroNouveauModele();
bool EstNouveauModele(int numero);

// What stands in the way of saving a template, in the order it is checked.
struct VerificationModele {
    int boite = 0;       // message box to show, 0 when the template may be saved
    int ligne = -1;      // for a line without a line type, its index
    bool Valide() const { return boite == 0; }
};
// `numero` is the template's record number: its own code is not "another
// template's".
VerificationModele VerifierModele(const QString& code, int numero, const QStringList& codesLignes);

// `modele` with `code` and `libelle` and one slot per code, in order, the
// other slots blank; its other bytes are kept.
EnrModele PreparerModele(EnrModele modele, const QString& code, const QString& libelle,
                         const QStringList& codesLignes);

// Writes `modele` as record `numero` (the next number appends it) and
// reopens the file, which recounts the templates. False, after the record
// layer's message, when it could not be written.
bool EcrireModele(const EnrModele& modele, int numero);
