#include "noyau/payslips/StockageBulletin.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/CalculBulletin.h"
#include "noyau/payslips/ConversionsBulletin.h"
#include "noyau/payslips/ParcoursBulletins.h"
#include "noyau/platform/FichiersDurables.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool Synchroniser(int numeroFichier)
{
    FichierEnregistrements* f = FichierDossierOuvert(numeroFichier);
    return f && f->Synchroniser();
}

bool EcrireLignes(qint32 premiere, const QByteArray& lignes)
{
    return EcrireEnregistrements(kFichierLignesCotisations, premiere, lignes)
           && Synchroniser(kFichierLignesCotisations);
}

// `courant` follows what the file holds as soon as the record is written.
bool EcrireEnregistrementBulletin(int numero, const EnrBulletin& bulletin, EnrBulletin& courant)
{
    if (!EcrireEnr(kFichierBulletins, numero, bulletin))
        return false;
    courant = EnrBulletin::Decoder(bulletin.Encoder().constData());
    return Synchroniser(kFichierBulletins);
}

// Cuts the lines file back to `nombre` records: the copy written past the
// end once the lines are back in their own run.
bool TronquerLignes(qint32 nombre)
{
    const QString chemin = CheminFichierDossier(kFichierLignesCotisations);
    bool ok = FermerFichier(kFichierLignesCotisations) && InjectionPannes::AutoriserEcriture();
    if (ok) {
        const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CLOEXEC);
        ok = fd >= 0 && ::ftruncate(fd, off_t(nombre) * EnrCotisation::Longueur) == 0 && SynchroniserDescripteur(fd);
        if (fd >= 0)
            ::close(fd);
    }
    return OuvrirFichier(kFichierLignesCotisations) && ok;
}

} // namespace

void CopierSalarie(const EnrPersonne& s, EnrBulletin& b)
{
    b.CodeSalarie = s.CodeSalarie;
    b.Civilite = s.Civilite;
    b.Nom_de_naissance = s.Nom_de_naissance;
    b.Nom_d_epouse = s.Nom_d_epouse;
    b.Prenom = s.Prenom;
    b.Adresse1 = s.Adresse1;
    b.Adresse2 = s.Adresse2;
    b.CodePostal = s.CodePostal;
    b.Adresse3 = s.Adresse3;
    b.Numero_de_SS = s.Numero_de_SS;
    b.Nature_emploi = s.Nature_emploi;
    b.Date_entree = s.Date_entree;
}

double CumulImposableAnnee(int numero, int numeroSalarie, const QString& periode, double imposable)
{
    CumulAuCentime cumul;
    cumul.Ajouter(imposable);
    const QString annee = periode.left(4);
    ParcourirBulletins(numero - 1, SensParcours::Descendant, [&](const ApercuBulletin& b) {
        if (b.NumeroSalarie != numeroSalarie)
            return true;
        if (b.Periode.left(4) != annee)
            return false;
        cumul.Ajouter(ChampsEnr::Reel(b.Octets, EnrBulletin::PositionTotaux + ElementsTotaux::Imposable * 8));
        return true;
    });
    return cumul.Montant();
}

BulletinAEnregistrer PreparerBulletin(int numero, const EnrBulletin& courant, const BulletinEnCours& bulletin,
                                      const EnrPersonne& salarie, double horaireMensuel)
{
    BulletinAEnregistrer a;
    a.Numero = numero;
    a.Bulletin = courant;
    EnrBulletin& b = a.Bulletin;
    CopierSalarie(salarie, b);
    EcrireEnteteDansBulletin(bulletin.Entete, bulletin.Totaux, horaireMensuel, b);
    b.Totaux[ElementsTotaux::ImposableCumule] =
        CumulImposableAnnee(numero, b.NumeroSalarie, b.Periode, b.Totaux[ElementsTotaux::Imposable]);
    b.Reserve = QString(27, QLatin1Char(' '));
    if (numero > LeDossier().NbBulletins) {
        b.PremiereLigne = LeDossier().NbLignesCotisations + 1;
        b.DerniereLigne = LeDossier().NbLignesCotisations;
    }
    for (const LigneBulletin& l : bulletin.Lignes)
        if (!l.EstTotal())
            a.Lignes.append(EnregistrementDepuisLigne(l));
    return a;
}

PlageLignes AllouerLignes(qint32 premiere, qint32 derniere, int nombre, qint32 nbLignes)
{
    // A run that does not lie in the file (a record never given lines) is
    // not reused.
    const bool dansFichier = nombre == 0 || (premiere >= 1 && derniere <= nbLignes);
    if (dansFichier && qint64(derniere) - premiere + 1 >= nombre)
        return {premiere, premiere + nombre - 1, nombre > 0};
    return {nbLignes + 1, nbLignes + nombre, false};
}

bool EcrireBulletin(const BulletinAEnregistrer& a, EnrBulletin& courant)
{
    const qint32 nbLignes = LeDossier().NbLignesCotisations;
    const int nombre = static_cast<int>(a.Lignes.size());
    const PlageLignes plage = AllouerLignes(a.Bulletin.PremiereLigne, a.Bulletin.DerniereLigne, nombre, nbLignes);
    QByteArray lignes;
    lignes.reserve(qint64(nombre) * EnrCotisation::Longueur);
    for (const EnrCotisation& l : a.Lignes)
        lignes += l.Encoder();

    EnrBulletin b = a.Bulletin;
    bool ok = true;
    if (nombre == 0) {
        b.PremiereLigne = plage.Premiere;
        b.DerniereLigne = plage.Derniere;
        ok = EcrireEnregistrementBulletin(a.Numero, b, courant);
    } else {
        // Past the end first, whether or not the lines will fit their own
        // run: the old lines stay whole until nothing points at them.
        b.PremiereLigne = nbLignes + 1;
        b.DerniereLigne = nbLignes + nombre;
        ok = EcrireLignes(b.PremiereLigne, lignes) && EcrireEnregistrementBulletin(a.Numero, b, courant);
        if (ok && plage.EnPlace) {
            b.PremiereLigne = plage.Premiere;
            b.DerniereLigne = plage.Derniere;
            ok = EcrireLignes(plage.Premiere, lignes) && EcrireEnregistrementBulletin(a.Numero, b, courant)
                 && TronquerLignes(nbLignes);
        }
    }
    if (!ok)
        AfficherErreur(MessagesStockage::EnregistrementInacheve);
    return ok;
}

int BulletinARevalider(int numero, int numeroSalarie, const QString& periode)
{
    QString suivante;
    const int suivant = BulletinSuivantSalarie(numero, numeroSalarie, &suivante);
    return suivant > 0 && suivante.left(4) == periode.left(4) ? suivant : 0;
}

bool CalculerEtEnregistrerBulletin(int numero, EnrBulletin& courant, BulletinEnCours& bulletin,
                                   const EnrPersonne& salarie, const DossierCalcul& dossier)
{
    CalculBulletin(bulletin, dossier).CalculerBulletin();
    const BulletinAEnregistrer a =
        PreparerBulletin(numero, courant, bulletin, salarie, dossier.Association().HoraireMensuel);
    return EcrireBulletin(a, courant);
}

QString QuestionImpression(int numero)
{
    return QStringLiteral("Voulez-vous imprimer le bulletin de rémunération n° %1 ?").arg(numero);
}

QString TitreApercuBulletin(const EnrBulletin& bulletin)
{
    return QStringLiteral("Bulletin_%1_%2").arg(ChampsEnr::TexteAffiche(bulletin.CodeSalarie), bulletin.Periode);
}
