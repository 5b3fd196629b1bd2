#include "noyau/common/Catalogue.h"

#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Texte1252.h"

#include <QFile>

namespace {

const char kFichierMessages[] = "Messag10.QXC";
const char kFichierTextes[] = "messages.qx2";

QString CheminCatalogue(const char* nom)
{
    return DossierProgramme() + QLatin1Char('/') + QString::fromLatin1(nom);
}

// The payload of entry `numero`, read from the start of the file; false when
// the file or the entry is missing. Lines may end in CR LF, LF or CR alone,
// as the file was last saved.
bool LireEntree(const QString& chemin, int numero, QString* charge)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contenu = fichier.readAll();
    const QByteArray cle = QByteArray::number(numero) + '=';
    qsizetype debut = 0;
    while (debut < contenu.size()) {
        qsizetype fin = debut;
        while (fin < contenu.size() && contenu.at(fin) != '\r' && contenu.at(fin) != '\n')
            ++fin;
        if (contenu.mid(debut, cle.size()) == cle) {
            *charge = DepuisWindows1252(contenu.mid(debut + cle.size(), fin - debut - cle.size()));
            return true;
        }
        if (fin + 1 < contenu.size() && contenu.at(fin) == '\r' && contenu.at(fin + 1) == '\n')
            ++fin;
        debut = fin + 1;
    }
    return false;
}

QString RemplacerMarqueursCommuns(QString texte)
{
    texte.replace(QStringLiteral("<App.Title>"), LaSession().TitreApplication);
    texte.replace(QStringLiteral("<vbCrLf>"), QStringLiteral("\r\n"));
    return texte;
}

} // namespace

QString ExtraireChamp(const QString& texte, int rang, const QString& separateur)
{
    if (rang < 1)
        return {};
    const QChar sep = separateur.isEmpty() ? QLatin1Char('\t') : separateur.at(0);
    int debut = 0;
    for (int champ = 1; champ < rang; ++champ) {
        const int position = static_cast<int>(texte.indexOf(sep, debut));
        if (position < 0)
            return {};
        debut = position + 1;
    }
    const int fin = static_cast<int>(texte.indexOf(sep, debut));
    return fin < 0 ? texte.mid(debut) : texte.mid(debut, fin - debut);
}

QString LireMessage(int numero, const QString& parametre1, const QString& parametre2)
{
    const QString chemin = CheminCatalogue(kFichierTextes);
    if (!QFile::exists(chemin)) {
        // Once a run is enough to tell the user that the texts are missing.
        if (!LaSession().CatalogueTextesSignaleAbsent) {
            LaSession().CatalogueTextesSignaleAbsent = true;
            AfficherErreur(TextesCatalogue::BoiteTextesAbsents);
        }
        return {};
    }
    QString texte;
    if (!LireEntree(chemin, numero, &texte))
        return {};
    texte = RemplacerMarqueursCommuns(texte);
    // The first parameter goes in before the second marker is looked for.
    texte.replace(QStringLiteral("<Parametre1>"), parametre1);
    texte.replace(QStringLiteral("<Parametre2>"), parametre2);
    return texte;
}

BoiteMessage PreparerBoiteMessage(int numero)
{
    BoiteMessage boite;
    if (numero >= 1 && numero <= TextesCatalogue::DerniereBoiteNumerotee) {
        QString charge;
        if (LireEntree(CheminCatalogue(kFichierMessages), numero, &charge)) {
            charge = RemplacerMarqueursCommuns(charge);
            const QString style = ExtraireChamp(charge, 1, QString());
            boite.icone = style == QStringLiteral("!")   ? IconeMessage::Exclamation
                          : style == QStringLiteral("?") ? IconeMessage::Question
                          : style == QStringLiteral("X") ? IconeMessage::Critique
                                                         : IconeMessage::Information;
            boite.titre = ExtraireChamp(charge, 2, QString());
            boite.texte = ExtraireChamp(charge, 3, QString());
        }
    } else if (numero == TextesCatalogue::BoiteValeurInvalide) {
        boite.texte = LireMessage(TextesCatalogue::TexteValeurInvalide);
    } else if (numero == TextesCatalogue::BoiteNumeroBulletin) {
        boite.texte = LireMessage(TextesCatalogue::TexteNumeroBulletin, QString::number(LeDossier().NbBulletins));
    }
    if (boite.titre.isEmpty())
        boite.titre = LaSession().TitreApplication;
    return boite;
}

void AfficherErreur(int numero)
{
    const BoiteMessage boite = PreparerBoiteMessage(numero);
    LesDialogues().Message(boite.titre, boite.texte, boite.icone);
}

void AfficherTexteCatalogue(int numero, const QString& parametre1, const QString& parametre2, IconeMessage icone)
{
    LesDialogues().Message(LaSession().TitreApplication, LireMessage(numero, parametre1, parametre2), icone);
}
