// Small dossiers of stored payslips for the storage, deletion and printing
// tests: line rows, a payslip being entered, and the stored payslips read
// back as a reader of the dossier finds them.
#pragma once
#include "OutilsEnregistrements.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/BulletinEnCours.h"
#include "noyau/payslips/TotauxBulletin.h"

#include <QStringList>

namespace Essai {

constexpr char kBulletins[] = "Bulletins 2003-0-3.";
constexpr char kLignes[] = "LigneCotisations 2004-0-1.";

// A taxable remuneration row (type 50) worth `montant`, coded `code`.
inline LigneBulletin Remuneration(const QString& code, double montant)
{
    LigneBulletin l;
    l.Code = code;
    l.Libelle = QStringLiteral("Salaire ") + code;
    l.TypeCalcul = 50;
    l.BaseCotisation = 0;
    l.MontantBase = montant;
    l.MontantSalarial = montant;
    l.FiscalDeductible = true;
    l.OptionImpression = QLatin1Char('T');
    return l;
}

// Employee `salarie`'s payslip for `periode` ("YYYYMM") with one row per
// code, each worth 100 more than the one before, and the five total rows.
inline BulletinEnCours BulletinSaisi(int salarie, const QString& periode, const QStringList& codes)
{
    BulletinEnCours b;
    b.Entete.NumeroSalarie = salarie;
    b.Entete.Annee = periode.left(4).toInt();
    b.Entete.Mois = periode.mid(4, 2).toInt();
    b.Entete.HeuresTravailleesNormales = 151.67;
    b.Entete.SMICHoraire = 12.31;
    b.Entete.JoursTravailles = 21;
    b.Entete.TxAbattementCSG = 1.75;
    b.Entete.TxAbattementFraisProfessionnels = 0;
    b.Entete.BaseForfaitaire = 0;
    b.Entete.DateVersement = QStringLiteral("28/02/2026");
    b.Entete.LibelleFeuille = QStringLiteral("Bulletin de salaire");
    double montant = 1000;
    for (const QString& code : codes) {
        b.Lignes.append(Remuneration(code, montant));
        montant += 100;
    }
    for (StatutLigne s : {StatutLigne::TotalRSC, StatutLigne::TotalCOT, StatutLigne::TotalRHC, StatutLigne::TotalNAP,
                          StatutLigne::TotalRIM})
        b.Lignes.append(LigneTotal(s));
    CalculerTotaux(b);
    return b;
}

inline EnrPersonne SalarieEssai(const QString& code)
{
    EnrPersonne p;
    p.CodeSalarie = code;
    p.Civilite = QStringLiteral("M.");
    p.Prenom = QStringLiteral("Jean");
    p.Nom_de_naissance = QStringLiteral("Martin");
    p.Numero_de_SS = QStringLiteral("1 80 01 75 123 456");
    p.Nature_emploi = QStringLiteral("Animateur");
    p.Date_entree = QStringLiteral("01/09/2020");
    return p;
}

inline void Rouvrir()
{
    FermerFichiersDossier();
    QVERIFY(OuvrirFichier(kFichierBulletins));
    QVERIFY(OuvrirFichier(kFichierLignesCotisations));
}

// Each stored payslip as a reader finds it: its record without its line
// range, and the bytes of the lines it points at ("<hors fichier>" when they
// are not all in the lines file).
struct BulletinStocke {
    QByteArray enregistrement;
    QByteArray lignes;
    bool operator==(const BulletinStocke& a) const { return enregistrement == a.enregistrement && lignes == a.lignes; }
};

inline BulletinStocke Stocke(const QByteArray& enregistrement, const QByteArray& fichierLignes)
{
    BulletinStocke s;
    s.enregistrement = enregistrement;
    EnrBulletin b = EnrBulletin::Decoder(enregistrement.constData());
    s.enregistrement.replace(EnrBulletin::PositionPremiereLigne, 8, QByteArray(8, '\0'));
    if (b.PremiereLigne > b.DerniereLigne)
        return s;
    const qint64 debut = qint64(b.PremiereLigne - 1) * EnrCotisation::Longueur;
    const qint64 fin = qint64(b.DerniereLigne) * EnrCotisation::Longueur;
    if (b.PremiereLigne < 1 || fin > fichierLignes.size())
        s.lignes = "<hors fichier>";
    else
        s.lignes = fichierLignes.mid(debut, fin - debut);
    return s;
}

// Every payslip of the dossier's files on disk.
inline QVector<BulletinStocke> BulletinsSurDisque(const QString& cheminBulletins, const QString& cheminLignes)
{
    const QByteArray bulletins = Lire(cheminBulletins);
    const QByteArray lignes = Lire(cheminLignes);
    QVector<BulletinStocke> r;
    for (qint64 i = 0; i + EnrBulletin::Longueur <= bulletins.size(); i += EnrBulletin::Longueur)
        r.append(Stocke(bulletins.mid(i, EnrBulletin::Longueur), lignes));
    return r;
}

} // namespace Essai
