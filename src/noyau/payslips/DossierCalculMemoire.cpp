#include "noyau/payslips/DossierCalculMemoire.h"

namespace {

template <class T>
bool Lire(const QVector<T>& table, qint64 numero, T& sortie)
{
    if (numero < 1 || numero > table.size())
        return false;
    sortie = table.at(static_cast<int>(numero - 1));
    return true;
}

} // namespace

int DossierCalculMemoire::IndexCotisation(const QString& code) const
{
    if (code.trimmed().isEmpty())
        return 0;
    for (int i = 0; i < Cotisations.size(); ++i)
        if (MemeCode(Cotisations.at(i).Code, code))
            return i + 1;
    return 0;
}

bool DossierCalculMemoire::LireCotisation(int numero, EnrCotisation& cotisation) const
{
    if (!Lire(Cotisations, numero, cotisation))
        return false;
    NettoyerLigneCotisation(cotisation);
    return true;
}

bool DossierCalculMemoire::LireCaisse(int numero, EnrCaisse& caisse) const
{
    return Lire(Caisses, numero, caisse);
}

bool DossierCalculMemoire::LireBulletin(int numero, EnrBulletin& bulletin) const
{
    return Lire(Bulletins, numero, bulletin);
}

bool DossierCalculMemoire::ParcourirLignesCotisations(qint32 premiere, qint32 derniere,
                                                      const std::function<void(const EnrCotisation&)>& lire) const
{
    if (premiere > derniere)
        return true;
    if (premiere < 1 || derniere > LignesCotisations.size())
        return false;
    for (qint32 n = premiere; n <= derniere; ++n)
        lire(LignesCotisations.at(n - 1));
    return true;
}
