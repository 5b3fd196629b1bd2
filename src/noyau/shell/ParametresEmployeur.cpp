#include "noyau/common/Catalogue.h"
#include "noyau/shell/ParametresEmployeur.h"

#include "noyau/common/DossiersSortie.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Nombres.h"
#include "noyau/shell/Completion.h"
#include "noyau/shell/Propagation.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct Borne {
    ChampEmployeur champ;
    const QString* texte;
    double minimum;       // accepted from
    bool minimumExclu;
    double maximum;       // refused from
    int message;
};

} // namespace

bool ImporterModelesDossierVide()
{
    bool caisses = false;
    if (OuvrirFichier(kFichierCaisses) && LeDossier().NbCaisses == 0) {
        const QByteArray modele = FichiersModeles::Lire(FichiersModeles::Caisses(), EnrCaisse::Longueur);
        if (!modele.isEmpty() && EcrireEnregistrements(kFichierCaisses, 1, modele))
            caisses = true;
        OuvrirFichier(kFichierCaisses);
    }
    if (OuvrirFichier(kFichierCotisations) && LeDossier().NbCotisations == 0) {
        // Linked by the fund's code: a dossier that already had funds holds
        // them at other numbers than the model.
        const QList<EnrCaisse> caissesModeles = LireCaissesModeles();
        const QByteArray modele = FichiersModeles::Lire(FichiersModeles::Cotisations(), EnrCotisation::Longueur);
        QByteArray retenues;
        for (qsizetype n = 0; n < modele.size(); n += EnrCotisation::Longueur) {
            EnrCotisation c = EnrCotisation::Decoder(modele.constData() + n);
            const int caisse = CaisseDuDossier(caissesModeles, c.Caisse);
            if (ChampsEnr::SansBlancsFinals(c.Code).isEmpty() || caisse < 0)
                continue;
            c.Caisse = static_cast<qint16>(caisse);
            retenues.append(c.Encoder());
        }
        if (!retenues.isEmpty())
            EcrireEnregistrements(kFichierCotisations, 1, retenues);
        OuvrirFichier(kFichierCotisations);
    }
    return caisses;
}

RefusParametresEmployeur VerifierSaisieEmployeur(const SaisieEmployeur& s)
{
    using namespace TextesParametresEmployeur;
    const Borne bornes[] = {
        {ChampEmployeur::HoraireMensuel, &s.HoraireMensuel, 26, true, 208, HeuresRefusees},
        {ChampEmployeur::PlafondSS, &s.PlafondSS, 10, false, 100000, PlafondRefuse},
        {ChampEmployeur::PlafondSSJour, &s.PlafondSSJour, 10, false, 10000, PlafondJourRefuse},
        {ChampEmployeur::SMICHoraire, &s.SMICHoraire, 1, false, 1000, SMICRefuse},
    };
    for (const Borne& b : bornes) {
        double v = 0;
        if (!LireNombre(*b.texte, &v))
            return {b.champ, TextesCatalogue::BoiteValeurInvalide};
        if ((b.minimumExclu ? v <= b.minimum : v < b.minimum) || v >= b.maximum)
            return {b.champ, b.message};
    }
    return {};
}

QString DossierSortieExistant()
{
    const QString chemin = CheminDossierSortie(NomDossierSortie());
    return QFileInfo(chemin).isDir() ? chemin : QString();
}

ValeursLegales ValeursLegalesDossier()
{
    const EnrAssociation& d = LeDossier().DossierCourant;
    return {d.PlafondSS, d.SMICHoraire, d.HoraireMensuel};
}

bool EnregistrerParametresEmployeur(const SaisieEmployeur& s, const QString& ancienDossierSortie,
                                    const ValeursLegales& ouverture)
{
    EnrAssociation& d = LeDossier().DossierCourant;
    d.Nom = s.Nom;
    d.Adresse1 = s.Adresse1;
    d.Adresse2 = s.Adresse2;
    d.CodePostal = s.CodePostal;
    d.Ville = s.Ville;
    d.SIRET = s.SIRET;
    d.CodeAPE = s.CodeAPE;
    QString code = s.CaisseSS;
    d.CaisseSS = static_cast<qint16>(IndexCaisse(code));

    d.HoraireMensuel = NombreOuZero(s.HoraireMensuel);
    d.PlafondSS = NombreOuZero(s.PlafondSS);
    d.PlafondSSJour = NombreOuZero(s.PlafondSSJour);
    d.SMICHoraire = NombreOuZero(s.SMICHoraire);

    const bool ecrit = EcrireEnr(kFichierAssociation, 1, d);
    // A record the disk did not confirm was written (the user is told so):
    // nothing more is written on a disk that may be failing.
    const bool confirme = FermerFichier(kFichierAssociation);
    if (!ecrit || !confirme)
        return false;
    if (!ancienDossierSortie.isEmpty())
        QDir().rename(ancienDossierSortie, CheminDossierSortie(NomDossierSortie()));
    CreerDossiersSortie();
    return PropagerValeursLegalesDossier(ouverture, ValeursLegalesDossier());
}
