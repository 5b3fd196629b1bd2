#include "noyau/shell/Completion.h"

#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrModele.h"
#include "noyau/common/Etat.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Dialogues.h"

#include <QFile>

namespace FichiersModeles {
QString Caisses()
{
    return LesParametres().CheminModeles + QStringLiteral("Caisses.QXM");
}
QString Cotisations()
{
    return LesParametres().CheminModeles + QStringLiteral("Cotisations 2004-0-1.QXM");
}
QString Modeles()
{
    return LesParametres().CheminModeles + QStringLiteral("Modele_82.QXM");
}
QByteArray Lire(const QString& chemin, int longueur)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray octets = f.readAll();
    octets.truncate(octets.size() / longueur * longueur);
    return octets;
}
}

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

template <class Enr>
QList<Enr> LireModele(const QString& chemin)
{
    QList<Enr> enrs;
    const QByteArray octets = FichiersModeles::Lire(chemin, Enr::Longueur);
    for (qsizetype n = 0; n < octets.size(); n += Enr::Longueur)
        enrs.append(Enr::Decoder(octets.constData() + n));
    return enrs;
}

QString Guillemets(const QString& texte)
{
    return QStringLiteral("« ") + ChampsEnr::SansBlancsFinals(texte) + QStringLiteral(" »");
}

void Rapporter(const QString& rapport, const QString& titre, const QString& entete)
{
    if (rapport.isEmpty())
        return;
    LesDialogues().Message(LaSession().TitreApplication + titre, entete + kFinLigne + rapport,
                           IconeMessage::Information);
}

bool CompleterCaisses(const QList<EnrCaisse>& modeles)
{
    QString rapport;
    for (const EnrCaisse& caisse : modeles) {
        QString code = caisse.Code;
        if (IndexCaisse(code) != 0)
            continue;
        if (!EcrireEnr(kFichierCaisses, LeDossier().NbCaisses + 1, caisse))
            return false;
        rapport += kFinLigne + Guillemets(caisse.Nom);
    }
    if (!OuvrirFichier(kFichierCaisses))
        return false;
    Rapporter(rapport, QStringLiteral(" - Caisses créées"), QStringLiteral("Caisses créées :"));
    return true;
}

bool CompleterCotisations(const QList<EnrCotisation>& modeles, const QList<EnrCaisse>& caissesModeles)
{
    QString rapport;
    for (EnrCotisation ligne : modeles) {
        if (ChampsEnr::SansBlancsFinals(ligne.Code).isEmpty() || IndexCotisation(ligne.Code) != 0)
            continue;
        const int caisse = CaisseDuDossier(caissesModeles, ligne.Caisse);
        if (caisse < 0)
            continue;
        ligne.Caisse = static_cast<qint16>(caisse);
        if (!EcrireEnr(kFichierCotisations, LeDossier().NbCotisations + 1, ligne))
            return false;
        rapport += kFinLigne + Guillemets(ligne.Libelle);
    }
    if (!OuvrirFichier(kFichierCotisations))
        return false;
    Rapporter(rapport, QStringLiteral(" - Lignes de bulletin créées"), QStringLiteral("Lignes de bulletins créées :"));
    return true;
}

bool CompleterModeles(const QList<EnrModele>& modeles)
{
    QString rapport;
    for (int i = 0; i < modeles.size(); ++i) {
        EnrModele modele = modeles[i];
        if (IndexModele(modele.Code) != 0)
            continue;
        modele.Reserve = static_cast<qint16>(i + 1);
        if (!EcrireEnr(kFichierModeles, LeDossier().NbModeles + 1, modele))
            return false;
        rapport += kFinLigne + ChampsEnr::SansBlancsFinals(modele.Code) + QStringLiteral(" - ")
            + Guillemets(modele.Libelle);
    }
    Rapporter(rapport, QStringLiteral(" - Modèles de bulletin créés"), QStringLiteral("Modèles de bulletins créés :"));
    return true;
}

} // namespace

int CaisseDuDossier(const QList<EnrCaisse>& modeles, int numero)
{
    if (numero == 0)
        return 0;
    if (numero < 0 || numero > modeles.size())
        return -1;
    QString code = modeles[numero - 1].Code;
    const int n = IndexCaisse(code);
    return n > 0 ? n : -1;
}

QList<EnrCaisse> LireCaissesModeles()
{
    return LireModele<EnrCaisse>(FichiersModeles::Caisses());
}

bool CompleterDepuisModeles()
{
    const QList<EnrCaisse> caisses = LireCaissesModeles();
    return CompleterCaisses(caisses)
        && CompleterCotisations(LireModele<EnrCotisation>(FichiersModeles::Cotisations()), caisses)
        && CompleterModeles(LireModele<EnrModele>(FichiersModeles::Modeles()));
}
