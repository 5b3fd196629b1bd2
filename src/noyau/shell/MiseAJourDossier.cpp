#include "noyau/shell/MiseAJourDossier.h"
#include "noyau/common/Catalogue.h"

#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"

#include <QFile>

namespace {
// Byte offset of VersionDonnees in the employer record.
constexpr int kPositionVersion = 347;
}

qint16 VersionDonneesFichier(const QString& cheminEmployeur)
{
    QFile fichier(cheminEmployeur);
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() < kPositionVersion + 2)
        return 0;
    return EnrAssociation::Decoder(fichier.read(EnrAssociation::Longueur)).VersionDonnees;
}

void SignalerVersionRecente(qint16 version)
{
    AfficherTexteCatalogue(TextesMiseAJour::VersionRecente, QString::number(version), QString(),
                           IconeMessage::Information);
}
