#pragma once
// The open dossier's record files and its employer record, as the payslip
// computation reads them.
#include "noyau/payslips/DossierCalcul.h"

class DossierCalculFichiers final : public DossierCalcul {
public:
    int IndexCotisation(const QString& code) const override;
    bool LireCotisation(int numero, EnrCotisation& cotisation) const override;
    bool LireCaisse(int numero, EnrCaisse& caisse) const override;
    const EnrAssociation& Association() const override;
    int NbBulletins() const override;
    bool LireBulletin(int numero, EnrBulletin& bulletin) const override;
    qint32 NbLignesCotisations() const override;
    bool ParcourirLignesCotisations(qint32 premiere, qint32 derniere,
                                    const std::function<void(const EnrCotisation&)>& lire) const override;
};
