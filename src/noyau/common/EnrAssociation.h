#pragma once
// The employer: record 1 of file "Associat.", and the open dossier's copy
// in memory (DossierCourant).
#include "noyau/common/EnrChamps.h"

struct EnrAssociation : EnregistrementFixe<EnrAssociation, 397> {
    QString Nom;                           // 40
    QString Adresse1;                      // 40
    QString Adresse2;                      // 40
    QString CodePostal;                    // 5
    QString Ville;                         // 35
    QString SIRET;                         // 20
    QString CodeAPE;                       // 5
    qint16 CaisseSS = 0;                   // record number of the employer's fund, 0 = none
    double HoraireMensuel = 0;
    double PlafondSS = 0;                  // monthly social-security ceiling
    double SMICHoraire = 0;
    double PlafondSSJour = 0;
    // Eight brackets: element 2i the upper limit of bracket i, element 2i + 1
    // its flat-rate base, both as multiples of PlafondSSJour.
    std::array<double, 16> BaremeFormateurs{};
    qint16 VersionDonnees = 0;             // 82 for the current layouts
    QString DernierUtilisateur;            // 40
    double DateDernierAcces = 0;           // OLE date (DepuisDateOle / VersDateOle)

    EnrAssociation();   // a record never written: NUL texts, zeros
    QByteArray Encoder() const;

private:
    friend struct EnregistrementFixe<EnrAssociation, 397>;
    void Lire(const char* o);
};
