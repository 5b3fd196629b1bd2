#include "noyau/payslips/DossierCalcul.h"

#include "noyau/common/Catalogue.h"

#include <algorithm>

namespace {

// A code's character at `i`, as the 8-character field holds it.
QChar CaractereCode(const QString& code, int i)
{
    if (i >= code.size() || code.at(i).isNull())
        return QLatin1Char(' ');
    return code.at(i);
}

} // namespace

bool MemeCode(const QString& a, const QString& b)
{
    const int longueur = std::max<int>(8, static_cast<int>(std::max(a.size(), b.size())));
    for (int i = 0; i < longueur; ++i)
        if (CaractereCode(a, i) != CaractereCode(b, i))
            return false;
    return true;
}

bool LireLignesBulletin(const DossierCalcul& dossier, int numero, const EnrBulletin& bulletin,
                        QVector<EnrCotisation>& lignes)
{
    lignes.clear();
    if (!PlageLignesCorrecte(bulletin.PremiereLigne, bulletin.DerniereLigne, dossier.NbLignesCotisations())) {
        AfficherTexteCatalogue(TextesLignesBulletin::HorsFichier, QString::number(numero));
        return true;
    }
    return dossier.ParcourirLignesCotisations(bulletin.PremiereLigne, bulletin.DerniereLigne,
                                              [&lignes](const EnrCotisation& e) { lignes.append(e); });
}
