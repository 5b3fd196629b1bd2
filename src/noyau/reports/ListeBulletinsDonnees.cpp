#include "noyau/reports/ListeBulletinsDonnees.h"

#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Nombres.h"
#include "noyau/platform/Texte1252.h"

#include <algorithm>

namespace {

const QString kMontant = QStringLiteral("###,##0.00");


} // namespace

QString LigneListeBulletins::TexteGrille() const
{
    QStringList cellules(Cellules.begin(), Cellules.end());
    return cellules.join(QLatin1Char('\t'));
}

ListeBulletinsDonnees ListerBulletins(const PeriodeRapport& periode, int numeroSalarie)
{
    ListeBulletinsDonnees liste;
    const int nombre = LeDossier().NbBulletins;
    QByteArray octets;
    if (nombre > 0 && !LireEnregistrements(kFichierBulletins, 1, nombre, &octets)) {
        liste.Lue = false;
        return liste;
    }
    const QByteArray debut = VersWindows1252(periode.Debut());
    const QByteArray fin = VersWindows1252(periode.Fin());
    QVector<QPair<QByteArray, int>> ordre;
    for (int n = 1; n <= nombre; ++n) {
        const char* b = octets.constData() + qint64(n - 1) * EnrBulletin::Longueur;
        const QByteArray code(b + EnrBulletin::PositionPeriode, 6);
        if (code < debut || fin < code)
            continue;
        if (numeroSalarie != 0 && ChampsEnr::Entier16(b, EnrBulletin::PositionNumeroSalarie) != numeroSalarie)
            continue;
        const EnrBulletin bulletin = EnrBulletin::Decoder(QByteArray(b, EnrBulletin::Longueur));
        const double brut = bulletin.Totaux[ElementsTotaux::RemunerationSoumise];
        const double net = brut + bulletin.Totaux[ElementsTotaux::CotisationsSalariales]
                         + bulletin.Totaux[ElementsTotaux::NonSoumis];
        const double imposable = bulletin.Totaux[ElementsTotaux::Imposable];
        LigneListeBulletins ligne;
        auto& c = ligne.Cellules;
        c[0] = ChampsEnr::TexteAffiche(bulletin.CodeSalarie);
        c[1] = ChampsEnr::TexteAffiche(bulletin.Nom_de_naissance);
        c[2] = ChampsEnr::TexteAffiche(bulletin.Prenom);
        c[3] = PeriodeEnClair(bulletin.Periode);
        c[4] = FormaterNombre(bulletin.HeuresTravaillees, QStringLiteral("##0.00"));
        c[5] = FormaterNombre(brut, kMontant);
        c[6] = FormaterNombre(net, kMontant);
        c[7] = FormaterNombre(imposable, kMontant);
        c[8] = bulletin.Periode + c[0];
        c[9] = QString::number(n);
        ligne.NumeroBulletin = n;
        liste.Heures += bulletin.HeuresTravaillees;
        liste.Brut += brut;
        liste.Net += net;
        liste.Imposable += imposable;
        ordre.append({VersWindows1252(c[8]), liste.Lignes.size()});
        liste.Lignes.append(ligne);
    }
    // Byte order of the keys, equal keys in payslip-number order: as the
    // grid's sort column keeps them.
    std::stable_sort(ordre.begin(), ordre.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<LigneListeBulletins> triees;
    triees.reserve(ordre.size());
    for (const auto& o : ordre)
        triees.append(liste.Lignes[o.second]);
    liste.Lignes = triees;

    auto& t = liste.Totaux.Cellules;
    t[3] = QStringLiteral("TOTAUX");
    t[4] = FormaterNombre(liste.Heures, QStringLiteral("#,##0.00"));
    t[5] = FormaterNombre(liste.Brut, kMontant);
    t[6] = FormaterNombre(liste.Net, kMontant);
    t[7] = FormaterNombre(liste.Imposable, kMontant);
    t[8] = QString(14, QLatin1Char('Z'));
    t[9] = QStringLiteral("0");
    return liste;
}
