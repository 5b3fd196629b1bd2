#include "noyau/payslips/DossierCalculFichiers.h"

#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"

namespace {

// Records outside the file are not read: the record layer would report them.
bool DansFichier(qint64 numero, qint64 nombre)
{
    return numero >= 1 && numero <= nombre;
}

} // namespace

int DossierCalculFichiers::IndexCotisation(const QString& code) const
{
    return ::IndexCotisation(code);
}

bool DossierCalculFichiers::LireCotisation(int numero, EnrCotisation& cotisation) const
{
    if (!DansFichier(numero, LeDossier().NbCotisations) || !LireEnr(kFichierCotisations, numero, &cotisation))
        return false;
    NettoyerLigneCotisation(cotisation);
    return true;
}

bool DossierCalculFichiers::LireCaisse(int numero, EnrCaisse& caisse) const
{
    return DansFichier(numero, LeDossier().NbCaisses) && LireEnr(kFichierCaisses, numero, &caisse);
}

const EnrAssociation& DossierCalculFichiers::Association() const
{
    return LeDossier().DossierCourant;
}

int DossierCalculFichiers::NbBulletins() const
{
    return LeDossier().NbBulletins;
}

bool DossierCalculFichiers::LireBulletin(int numero, EnrBulletin& bulletin) const
{
    return DansFichier(numero, LeDossier().NbBulletins) && LireEnr(kFichierBulletins, numero, &bulletin);
}

qint32 DossierCalculFichiers::NbLignesCotisations() const
{
    return LeDossier().NbLignesCotisations;
}

bool DossierCalculFichiers::ParcourirLignesCotisations(qint32 premiere, qint32 derniere,
                                                       const std::function<void(const EnrCotisation&)>& lire) const
{
    if (premiere > derniere)
        return true;
    const qint64 nombre = LeDossier().NbLignesCotisations;
    if (!DansFichier(premiere, nombre) || !DansFichier(derniere, nombre))
        return false;
    // A payslip's lines are contiguous: one read for all of them.
    QByteArray octets;
    if (!LireEnregistrements(kFichierLignesCotisations, premiere, derniere - premiere + 1, &octets))
        return false;
    for (int debut = 0; debut + EnrCotisation::Longueur <= octets.size(); debut += EnrCotisation::Longueur)
        lire(EnrCotisation::Decoder(octets.constData() + debut));
    return true;
}
