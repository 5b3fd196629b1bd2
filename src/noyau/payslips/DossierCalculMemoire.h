#pragma once
// A dossier held in memory: the computation's tests and the payslip case
// runner build one from a few records.
#include "noyau/payslips/DossierCalcul.h"

#include <QVector>

class DossierCalculMemoire final : public DossierCalcul {
public:
    EnrAssociation Employeur;
    QVector<EnrCotisation> Cotisations;      // record n at index n - 1
    QVector<EnrCaisse> Caisses;
    QVector<EnrBulletin> Bulletins;
    QVector<EnrCotisation> LignesCotisations;

    int IndexCotisation(const QString& code) const override;
    bool LireCotisation(int numero, EnrCotisation& cotisation) const override;
    bool LireCaisse(int numero, EnrCaisse& caisse) const override;
    const EnrAssociation& Association() const override { return Employeur; }
    int NbBulletins() const override { return static_cast<int>(Bulletins.size()); }
    bool LireBulletin(int numero, EnrBulletin& bulletin) const override;
    qint32 NbLignesCotisations() const override { return static_cast<qint32>(LignesCotisations.size()); }
    bool ParcourirLignesCotisations(qint32 premiere, qint32 derniere,
                                    const std::function<void(const EnrCotisation&)>& lire) const override;
};
