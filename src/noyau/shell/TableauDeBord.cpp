#include "noyau/shell/TableauDeBord.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/shell/CommandesMenus.h"

namespace {

LigneTableauDeBord Titre(const char* libelle)
{
    return {LigneTableauDeBord::Genre::Titre, QString(), QString::fromUtf8(libelle), QString(), 0, false};
}

LigneTableauDeBord Compte(qint64 nombre, const char* libelle, int hauteur, const QString& cle = QString())
{
    return {LigneTableauDeBord::Genre::Compte, QString::number(nombre), QString::fromUtf8(libelle), cle, hauteur,
            !cle.isEmpty()};
}

LigneTableauDeBord Lien(const char* libelle, const QString& cle)
{
    return {LigneTableauDeBord::Genre::Lien, QString(), QString::fromUtf8(libelle), cle, 350, true};
}

} // namespace

QVector<LigneTableauDeBord> LignesTableauDeBord(const EtatDossier& d)
{
    return {
        Titre("Statistiques du dossier"),
        Compte(d.NbSalaries, "personnes rémunérées", 420),
        Compte(d.NbCaisses, "caisses de recouvrement", 420),
        Compte(d.NbCotisations, "types de lignes de bulletins", 420),
        Compte(d.NbBulletins, "bulletins de rémunération", 350),
        Compte(d.NbLignesCotisations, "lignes de bulletins de rémunération", 420),
        Compte(d.NbModeles, "modèles de bulletins de rémunération", 500, ClesTableauDeBord::Modeles),
        Titre("Compléments sur Internet"),
        Lien("Taux et cotisations en vigueur", ClesTableauDeBord::TauxCotisations),
        Lien("Aide et compléments sur Internet", ClesTableauDeBord::AideInternet),
    };
}

QString TexteLigne(const LigneTableauDeBord& ligne)
{
    const QChar tab = QLatin1Char('\t');
    QString texte = ligne.compte + tab + ligne.libelle;
    if (!ligne.cle.isEmpty())
        texte += tab + ligne.cle;
    return texte;
}

bool OptionActive(const QString& options, int rang)
{
    return options.mid(rang - 1, 1) != QLatin1String("N");
}

QString OptionModifiee(QString options, int rang, bool active)
{
    if (options.size() < rang)
        options = options.leftJustified(rang, QLatin1Char('O'));
    options[rang - 1] = active ? QLatin1Char('O') : QLatin1Char('N');
    return options;
}

EtapeGuide TexteEtapeGuide(int etape)
{
    const QString texte = LireMessage(TextesShell::GuideAffiche + etape);
    const QString separateur = QStringLiteral("|");
    return {ExtraireChamp(texte, 1, separateur), ExtraireChamp(texte, 2, separateur)};
}

TopGuide TopGuidePour(double joursEcoules)
{
    TopGuide top;
    top.clignoter = joursEcoules <= 0.0001;
    top.toutAfficher = !top.clignoter;
    top.arreter = joursEcoules > 0.00015;
    return top;
}
