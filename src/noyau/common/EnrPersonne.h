#pragma once
// An employee: file "Personne." of the dossier. Employees are appended and
// never deleted; payslips refer to them by record number.
#include "noyau/common/EnrChamps.h"

struct EnrPersonne : EnregistrementFixe<EnrPersonne, 343> {
    static constexpr int PositionDate_sortie = 331;

    QString CodeSalarie;                   // the key, upper case
    QString Sexe;                          // "M" or "F"
    QString Civilite;
    QString Nom_de_naissance;
    QString Nom_d_epouse;
    QString Prenom;
    QString Date_de_naissance;             // "dd/mm/yyyy" or blanks
    QString Lieu_de_naissance;
    QString Adresse1;
    QString Adresse2;
    QString CodePostal;
    QString Adresse3;                      // town
    bool Etranger = false;
    QString Nationalite;
    QString Numero_de_SS;
    QString Nature_emploi;
    QString TypeContrat;                   // "C", "I", "D", "P" or "Z"
    QString Date_entree;
    QString Date_sortie;                   // blank while on the staff
    qint16 CaisseSS = 0;                   // record number of the employee's fund, 0 = none

    EnrPersonne() { LireBrut(); }          // a record never written: NUL texts, zeros

    template <class E, class Champ>
    static void Disposition(E& e, const Champ& champ)
    {
        champ(e.CodeSalarie, 0, 8);
        champ(e.Sexe, 8, 1);
        champ(e.Civilite, 9, 4);
        champ(e.Nom_de_naissance, 13, 25);
        champ(e.Nom_d_epouse, 38, 25);
        champ(e.Prenom, 63, 25);
        champ(e.Date_de_naissance, 88, 10);
        champ(e.Lieu_de_naissance, 98, 30);
        champ(e.Adresse1, 128, 40);
        champ(e.Adresse2, 168, 40);
        champ(e.CodePostal, 208, 5);
        champ(e.Adresse3, 213, 35);
        champ(e.Etranger, 248);
        champ(e.Nationalite, 250, 15);
        champ(e.Numero_de_SS, 265, 25);
        champ(e.Nature_emploi, 290, 30);
        champ(e.TypeContrat, 320, 1);
        champ(e.Date_entree, 321, 10);
        champ(e.Date_sortie, PositionDate_sortie, 10);
        champ(e.CaisseSS, 341);
    }
};
