#include "noyau/common/Catalogue.h"
#include "noyau/reference/Caisses.h"

#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reference/DrapeauxSaisie.h"

#include <cmath>

using ChampsEnr::SansBlancsFinals;

namespace {

int PositionValide(int position)
{
    return position >= 0 && position <= kMultipleTrancheMaxi ? position : -1;
}

} // namespace

SaisieCaisse SaisieDeCaisse(const EnrCaisse& caisse)
{
    SaisieCaisse s;
    s.Code = SansBlancsFinals(caisse.Code);
    s.Nom = SansBlancsFinals(caisse.Nom);
    s.Adresse1 = SansBlancsFinals(caisse.Adresse1);
    s.Adresse2 = SansBlancsFinals(caisse.Adresse2);
    s.CodePostal = SansBlancsFinals(caisse.CodePostal);
    s.Ville = SansBlancsFinals(caisse.Ville);
    s.NumeroAffiliation = SansBlancsFinals(caisse.NumeroAffiliation);
    s.PlafondReference = FormaterNombre(caisse.PlafondReference, QStringLiteral("###0.00"));
    for (int i = 0; i < kNombreTranches; ++i) {
        TrancheSaisie& t = s.Tranches[static_cast<size_t>(i)];
        t.Code = SansBlancsFinals(caisse.CodesTranches.mid(3 * i, 3));
        t.Plancher = PositionValide(caisse.PlancherTranche[static_cast<size_t>(i)]);
        t.Plafond = PositionValide(caisse.PlafondTranche[static_cast<size_t>(i)]);
        if (t.Plancher == 0 && t.Plafond == 0)
            t.Plancher = t.Plafond = -1;
    }
    return s;
}

ControleCaisse VerifierCaisse(const SaisieCaisse& saisie, int numeroCourant)
{
    ControleCaisse c;
    QString code = saisie.Code;
    const int trouve = IndexCaisse(code);
    if (SansBlancsFinals(saisie.Code).isEmpty() || (trouve != 0 && trouve != numeroCourant)) {
        c.message = MessagesCaisses::CodeRefuse;
        c.champ = ChampCaisse::Code;
        return c;
    }
    if (!LireNombre(saisie.PlafondReference, &c.plafond)) {
        c.message = TextesCatalogue::BoiteValeurInvalide;
        c.champ = ChampCaisse::PlafondReference;
        return c;
    }
    if (c.plafond < 0 || c.plafond > kPlafondReferenceMaxi) {
        c.message = MessagesCaisses::PlafondHorsLimites;
        c.champ = ChampCaisse::PlafondReference;
    }
    return c;
}

void NormaliserTranche(TrancheSaisie& tranche)
{
    if (tranche.Code.isEmpty() || tranche.Plancher == tranche.Plafond) {
        tranche.Code.clear();
        tranche.Plancher = tranche.Plafond = 0;
    }
    if (tranche.Plancher < 0)
        tranche.Plancher = 0;
    if (tranche.Plafond < 0)
        tranche.Plafond = 0;
}

void RemplirCaisse(SaisieCaisse& saisie, double plafond, EnrCaisse& caisse)
{
    caisse.PlafondReference = plafond;
    caisse.Code = saisie.Code;
    caisse.Nom = saisie.Nom;
    caisse.Adresse1 = saisie.Adresse1;
    caisse.Adresse2 = saisie.Adresse2;
    caisse.CodePostal = saisie.CodePostal;
    caisse.Ville = saisie.Ville;
    caisse.NumeroAffiliation = saisie.NumeroAffiliation;
    QString codes;
    for (int i = 0; i < kNombreTranches; ++i) {
        const auto n = static_cast<size_t>(i);
        TrancheSaisie& t = saisie.Tranches[n];
        NormaliserTranche(t);
        codes += ChampsEnr::TexteSurLargeur(t.Code, 3);
        caisse.PlancherTranche[n] = static_cast<qint16>(std::min(t.Plancher, t.Plafond));
        caisse.PlafondTranche[n] = static_cast<qint16>(std::max(t.Plancher, t.Plafond));
    }
    caisse.CodesTranches = codes;
}

namespace {

// Scales `borne` from the previous reference to the new one when it is an
// exact multiple of the previous one.
bool ReajusterBorne(double& borne, double ancien, double nouveau)
{
    if (!EstMultipleExact(borne, ancien))
        return false;
    borne = borne * nouveau / ancien;
    return true;
}

bool ReajusterLigne(EnrCotisation& ligne, const EnrCaisse& caisse, double ancien)
{
    const double reference = caisse.PlafondReference;
    if (ligne.Tranche >= 1 && ligne.Tranche <= kNombreTranches) {
        const auto t = static_cast<size_t>(ligne.Tranche - 1);
        ligne.Plancher = caisse.PlancherTranche[t] * reference;
        ligne.Plafond = caisse.PlafondTranche[t] * reference;
        return true;
    }
    // A reference taken down to nothing would wipe every bound it divides:
    // such lines keep theirs, as they do when the fund had no reference.
    if (std::fabs(ancien) <= 1 || reference < 1)
        return false;
    const bool plancher = ReajusterBorne(ligne.Plancher, ancien, reference);
    const bool plafond = ReajusterBorne(ligne.Plafond, ancien, reference);
    return plancher || plafond;
}

} // namespace

bool ReajustementLignesCaisse(int numeroCaisse, const EnrCaisse& caisse, double ancienPlafond,
                              QVector<LigneReajustee>* lignes)
{
    lignes->clear();
    const int nombre = LeDossier().NbCotisations;
    if (nombre < 1 || numeroCaisse < 1)
        return true;
    QByteArray octets;
    if (!LireEnregistrements(kFichierCotisations, 1, nombre, &octets))
        return false;
    for (int j = 1; j <= nombre; ++j) {
        const char* brut = octets.constData() + static_cast<qsizetype>(j - 1) * EnrCotisation::Longueur;
        EnrCotisation ligne = EnrCotisation::Decoder(brut);
        if (ligne.Caisse != numeroCaisse || !ReajusterLigne(ligne, caisse, ancienPlafond))
            continue;
        LigneReajustee r;
        r.numero = j;
        r.avant = ligne.Brut;
        r.apres = ligne.Encoder();
        if (r.apres != r.avant)
            lignes->append(r);
    }
    return true;
}

namespace {

void RemettreLignes(const QVector<LigneReajustee>& lignes, qsizetype ecrites)
{
    for (qsizetype k = ecrites - 1; k >= 0; --k)
        EcrireEnregistrements(kFichierCotisations, lignes[k].numero, lignes[k].avant);
}

} // namespace

bool EnregistrerCaisse(int numero, const EnrCaisse& caisse, double ancienPlafond)
{
    if (numero < 1 || numero > LeDossier().NbCaisses + 1)
        return false;
    QVector<LigneReajustee> lignes;
    if (!ReajustementLignesCaisse(numero, caisse, ancienPlafond, &lignes))
        return false;
    for (qsizetype k = 0; k < lignes.size(); ++k) {
        if (!EcrireEnregistrements(kFichierCotisations, lignes[k].numero, lignes[k].apres)) {
            RemettreLignes(lignes, k);
            return false;
        }
    }
    if (!EcrireEnr(kFichierCaisses, numero, caisse)) {
        RemettreLignes(lignes, lignes.size());
        return false;
    }
    return OuvrirFichier(kFichierCaisses);
}
