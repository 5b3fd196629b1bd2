#pragma once
// Payslip cases written as small text files (format in
// tests/data/bulletins/README.md): a dossier, line types, earlier payslips,
// a header and rows as typed, what to compute and what must come out.
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/payslips/DossierCalculMemoire.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct CelluleAttendue {
    int Colonne = 0;
    QString Valeur;
};

// One expected row: by its number after the computation, by its code, or by
// its total code.
struct LigneAttendue {
    int Numero = 0;          // from 1, 0 when found by code
    QString Code;            // a line's code or a total row's "LF-..."
    QVector<CelluleAttendue> Cellules;
    int LigneSource = 0;
};

struct CasBulletin {
    QString Fichier;
    QString Nom;
    int LigneSource = 0;
    DossierCalculMemoire Dossier;
    BulletinEnCours Bulletin;

    // What to compute: "bulletin", "recalculer", "ligne", "totaux", "ranger", "envers".
    QString Calcul = QStringLiteral("bulletin");
    int LigneCalculee = 0;                    // "ligne n", from 1
    std::optional<double> NetVise;            // "envers x", empty for "envers vide"

    QVector<LigneAttendue> Lignes;
    std::optional<QStringList> Ordre;
    QMap<QString, double> Valeurs;            // totals and members, by name
    std::optional<int> Message;
    std::optional<int> Passes;
};

// Reads every case of one file; faults of the file itself go to `erreurs`
// as "file:line: what".
QVector<CasBulletin> LireCasBulletins(const QString& chemin, QStringList& erreurs);

// Computes the case and compares; each difference is one line naming the
// row and the column. A full computation is also run a second time, which
// must change nothing.
QStringList VerifierCas(CasBulletin& cas);

// Every "*.cas" file of a folder, in name order; returns the number of cases
// that failed (faulty files count as failed cases) and writes a report.
int VerifierDossierCas(const QString& dossier, QStringList& rapport, int* nombreCas = nullptr);
