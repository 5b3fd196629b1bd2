#pragma once
// An employee: file "Personne." of the dossier. Employees are appended and
// never deleted; payslips refer to them by record number.
#include "noyau/common/EnrChamps.h"

struct EnrPersonne : EnregistrementFixe<EnrPersonne, 343> {
    QString CodeSalarie;                   // 8, the key, upper case
    QString Sexe;                          // 1: "M" or "F"
    QString Civilite;                      // 4
    QString Nom_de_naissance;              // 25
    QString Nom_d_epouse;                  // 25
    QString Prenom;                        // 25
    QString Date_de_naissance;             // 10: "dd/mm/yyyy" or blanks
    QString Lieu_de_naissance;             // 30
    QString Adresse1;                      // 40
    QString Adresse2;                      // 40
    QString CodePostal;                    // 5
    QString Adresse3;                      // 35: town
    bool Etranger = false;
    QString Nationalite;                   // 15
    QString Numero_de_SS;                  // 25
    QString Nature_emploi;                 // 30
    QString TypeContrat;                   // 1: "C", "I", "D", "P" or "Z"
    QString Date_entree;                   // 10
    QString Date_sortie;                   // 10: blank while on the staff
    qint16 CaisseSS = 0;                   // record number of the employee's fund, 0 = none

    EnrPersonne();   // a record never written: NUL texts, zeros
    QByteArray Encoder() const;

    static constexpr int PositionDate_sortie = 331;

private:
    friend struct EnregistrementFixe<EnrPersonne, 343>;
    void Lire(const char* o);
};
