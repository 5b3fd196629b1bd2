#pragma once
// The rows of the line-type chooser and of the line-type list: every line
// type grouped into sections (remunerations, remunerations under a special
// relief, one section per fund met, elements not subject to contributions),
// each row carrying the key its grid sorts on.
#include <QList>
#include <QString>

struct RangeeLignes {
    bool titre = false;     // a section heading: its title is in `libelle`
    QString code, libelle;
    // Columns of the list only.
    QString calcul, base;
    bool baseMontant = false;   // `base` shows the fixed base amount
    QString plancher, plafond;
    QString salarial, patronal;
    QString cle;            // section (8), rank (2), stored code (8)
};

// Rows in file order, the three fixed headings first and each fund's heading
// before its first line; sorting on `cle` gives the shown order. The list
// (`pourListe`) leaves out the line types hidden from the lists and fills
// its own columns; the chooser shows them all.
QList<RangeeLignes> RangeesLignes(bool pourListe);

// The widest amount the lists' figure columns show: -999 999,99 and the
// currency word.
QString MontantLePlusLarge();

// Short labels of the list's calculation and base columns.
QString LibelleCalcul(int type, const QString& monnaie);
QString LibelleBase(int base);

// Section titles.
namespace SectionsLignes {
QString Remunerations();
QString Allegement();
QString NonSoumis();
QString Caisse(const QString& nom);
} // namespace SectionsLignes
