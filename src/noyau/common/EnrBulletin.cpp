/*
 * Converts a payslip record between its raw bytes and the fields of EnrBulletin. Lire and Encoder
 * walk the same fixed offsets in the same order. Texts are fixed-width fields, and numbers are
 * 16-bit, 32-bit or 8-byte values. The positions that have named constants are also read directly
 * from raw bytes by the yearly cumuls, so those constants and the layout must stay in agreement.
 */
#include "noyau/common/EnrBulletin.h"

using namespace ChampsEnr;

// Decodes Brut as it stands, so a new record's fields hold whatever Brut's bytes decode to.
EnrBulletin::EnrBulletin()
{
    Lire(Brut.constData());
}

void EnrBulletin::Lire(const char* o)
{
    NumeroSalarie = Entier16(o, PositionNumeroSalarie);
    CodeSalarie = Texte(o, 2, 8);
    Civilite = Texte(o, 10, 4);
    Nom_de_naissance = Texte(o, 14, 25);
    Nom_d_epouse = Texte(o, 39, 25);
    Prenom = Texte(o, 64, 25);
    Adresse1 = Texte(o, 89, 40);
    Adresse2 = Texte(o, 129, 40);
    CodePostal = Texte(o, 169, 5);
    Adresse3 = Texte(o, 174, 35);
    Numero_de_SS = Texte(o, 209, 25);
    Nature_emploi = Texte(o, 234, 30);
    Date_entree = Texte(o, 264, 10);
    LibelleFeuille = Texte(o, 274, 30);
    // Six characters; the cumuls compare only the first four of them between payslips to tell the
    // year.
    Periode = Texte(o, PositionPeriode, 6);
    // Six 8-byte totals in ElementsTotaux order. RecalculerCumuls rewrites element 5 in place and
    // reads element 4, so their order must not change.
    Totaux = Reels<6>(o, PositionTotaux);
    // The payslip's first and last records in the payslip-lines file, as 32-bit numbers; the
    // compaction renumbers both.
    PremiereLigne = Entier32(o, PositionPremiereLigne);
    DerniereLigne = Entier32(o, PositionDerniereLigne);
    ModeVersement = Entier16(o, 366);
    DateVersement = Texte(o, 368, 10);
    CaisseSS = Entier16(o, 378);
    TextHautBulletin = Texte(o, 380, 240);
    TextBasBulletin = Texte(o, 620, 240);
    HeuresTravaillees = Reel(o, 860);
    SMICHoraire = Reel(o, 868);
    CongesAcquisN = Reel(o, 876);
    CongesRestant = Reel(o, 884);
    CongesAcquisMois = Reel(o, 892);
    CongesPrisMois = Reel(o, 900);
    AssietteCSG = Reel(o, 908);
    CoefficientTempsPartiel = Reel(o, 916);
    JoursTravailles = Reel(o, 924);
    TxAbattementCSG = Reel(o, 932);
    TxAbattementFraisProfessionnels = Reel(o, 940);
    BaseForfaitaire = Reel(o, 948);
    CheckClotureConges = Texte(o, 956, 1);
    HeuresAllegement = Reel(o, 957);
    MontantAllegement = Reel(o, 965);
    // The 27 characters from 973 close the record at byte 999.
    Reserve = Texte(o, 973, 27);
}

QByteArray EnrBulletin::Encoder() const
{
    // Starts from AJuste(Brut, Longueur), so any byte that no field writes keeps its value from
    // Brut.
    QByteArray r = AJuste(Brut, Longueur);
    char* o = r.data();
    EcrireEntier16(o, PositionNumeroSalarie, NumeroSalarie);
    EcrireTexte(o, 2, 8, CodeSalarie);
    EcrireTexte(o, 10, 4, Civilite);
    EcrireTexte(o, 14, 25, Nom_de_naissance);
    EcrireTexte(o, 39, 25, Nom_d_epouse);
    EcrireTexte(o, 64, 25, Prenom);
    EcrireTexte(o, 89, 40, Adresse1);
    EcrireTexte(o, 129, 40, Adresse2);
    EcrireTexte(o, 169, 5, CodePostal);
    EcrireTexte(o, 174, 35, Adresse3);
    EcrireTexte(o, 209, 25, Numero_de_SS);
    EcrireTexte(o, 234, 30, Nature_emploi);
    EcrireTexte(o, 264, 10, Date_entree);
    EcrireTexte(o, 274, 30, LibelleFeuille);
    EcrireTexte(o, PositionPeriode, 6, Periode);
    EcrireReels<6>(o, PositionTotaux, Totaux);
    EcrireEntier32(o, PositionPremiereLigne, PremiereLigne);
    EcrireEntier32(o, PositionDerniereLigne, DerniereLigne);
    EcrireEntier16(o, 366, ModeVersement);
    EcrireTexte(o, 368, 10, DateVersement);
    EcrireEntier16(o, 378, CaisseSS);
    EcrireTexte(o, 380, 240, TextHautBulletin);
    EcrireTexte(o, 620, 240, TextBasBulletin);
    EcrireReel(o, 860, HeuresTravaillees);
    EcrireReel(o, 868, SMICHoraire);
    EcrireReel(o, 876, CongesAcquisN);
    EcrireReel(o, 884, CongesRestant);
    EcrireReel(o, 892, CongesAcquisMois);
    EcrireReel(o, 900, CongesPrisMois);
    EcrireReel(o, 908, AssietteCSG);
    EcrireReel(o, 916, CoefficientTempsPartiel);
    EcrireReel(o, 924, JoursTravailles);
    EcrireReel(o, 932, TxAbattementCSG);
    EcrireReel(o, 940, TxAbattementFraisProfessionnels);
    EcrireReel(o, 948, BaseForfaitaire);
    EcrireTexte(o, 956, 1, CheckClotureConges);
    EcrireReel(o, 957, HeuresAllegement);
    EcrireReel(o, 965, MontantAllegement);
    EcrireTexte(o, 973, 27, Reserve);
    return r;
}
