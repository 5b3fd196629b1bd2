#include "noyau/reports/ListeBulletinsDonnees.h"

#include "noyau/common/CodesCalcul.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reports/NombresFormates.h"
#include "noyau/platform/Texte1252.h"

#include <QHash>
#include <algorithm>

namespace {

const QString kMontant = QStringLiteral("###,##0.00");


} // namespace

ListeBulletinsDonnees ListerBulletins(const PeriodeRapport& periode, int numeroSalarie)
{
    using B = EnrBulletin;
    ListeBulletinsDonnees liste;
    const QByteArray debut = VersWindows1252(periode.Debut());
    const QByteArray fin = VersWindows1252(periode.Fin());
    // Only the fields a row shows are read from each record; the month
    // names and the numbers repeat from one payslip to the next, so each is
    // written once.
    QHash<QByteArray, QString> periodes;
    NombresFormates heures(QStringLiteral("##0.00")), montants(kMontant);
    QVector<LigneListeBulletins> lignes;
    QVector<QPair<QByteArray, int>> ordre;
    const auto lister = [&](qint64 n, const char* b) {
        // Over the record's bytes, without a copy, while its block is read.
        const QByteArray code = QByteArray::fromRawData(b + B::PositionPeriode, 6);
        if (code < debut || fin < code)
            return;
        if (numeroSalarie != 0 && ChampsEnr::Entier16(b, B::PositionNumeroSalarie) != numeroSalarie)
            return;
        const std::array<double, 6> totaux = ChampsEnr::Reels<6>(b, B::PositionTotaux);
        const double heuresTravaillees = ChampsEnr::Reel(b, B::PositionHeuresTravaillees);
        const double brut = totaux[ElementsTotaux::RemunerationSoumise];
        const double net = brut + totaux[ElementsTotaux::CotisationsSalariales] + totaux[ElementsTotaux::NonSoumis];
        const double imposable = totaux[ElementsTotaux::Imposable];
        LigneListeBulletins ligne;
        auto& c = ligne.Cellules;
        c[0] = ChampsEnr::TexteAffiche(b, B::PositionCodeSalarie, B::LongueurCodeSalarie);
        c[1] = ChampsEnr::TexteAffiche(b, B::PositionNomNaissance, B::LongueurNomNaissance);
        c[2] = ChampsEnr::TexteAffiche(b, B::PositionPrenom, B::LongueurPrenom);
        auto p = periodes.find(code);
        if (p == periodes.end())
            p = periodes.insert(QByteArray(code.constData(), code.size()),
                                PeriodeEnClair(ChampsEnr::Texte(b, B::PositionPeriode, 6)));
        c[3] = p.value();
        c[4] = heures(heuresTravaillees);
        c[5] = montants(brut);
        c[6] = montants(net);
        c[7] = montants(imposable);
        // The key's bytes: the period, then the code as cell 1 shows it (the
        // code page maps every byte to one character and back).
        QByteArray cle(b + B::PositionPeriode, 6);
        cle.append(VersWindows1252(c[0]));
        c[8] = DepuisWindows1252(cle);
        c[9] = QString::number(n);
        ligne.NumeroBulletin = static_cast<int>(n);
        liste.Heures += heuresTravaillees;
        liste.Brut += brut;
        liste.Net += net;
        liste.Imposable += imposable;
        ordre.append({std::move(cle), static_cast<int>(lignes.size())});
        lignes.append(std::move(ligne));
    };
    if (!ParcourirEnregistrements(kFichierBulletins, 1, LeDossier().NbBulletins, lister)) {
        ListeBulletinsDonnees illisible;
        illisible.Lue = false;
        return illisible;
    }
    // Byte order of the keys, equal keys in payslip-number order: as the
    // grid's sort column keeps them.
    std::stable_sort(ordre.begin(), ordre.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    liste.Lignes.reserve(ordre.size());
    for (const auto& o : ordre)
        liste.Lignes.append(std::move(lignes[o.second]));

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
