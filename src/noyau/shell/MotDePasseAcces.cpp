#include "noyau/shell/MotDePasseAcces.h"

#include "noyau/common/Etat.h"
#include "noyau/common/Saisie.h"
#include "noyau/platform/Texte1252.h"

QString MajusculesWindows1252(const QString& texte)
{
    QString resultat = texte;
    for (QChar& c : resultat) {
        int code = c.unicode();
        ToucheMajuscule(code);
        c = QChar(code);
    }
    return resultat;
}

QString FormeMotDePasse(const QString& saisie)
{
    return DepuisWindows1252(VersWindows1252(MajusculesWindows1252(saisie)));
}

bool MotDePasseReconnu(const QString& saisie)
{
    return FormeMotDePasse(saisie) == FormeMotDePasse(LesParametres().MotDePasseAcces);
}
