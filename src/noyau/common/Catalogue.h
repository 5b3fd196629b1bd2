#pragma once
// The two catalogues installed beside the program: message boxes by number
// ("Messag10.QXC", shown by AfficherErreur) and texts by number
// ("messages.qx2", returned by LireMessage). Every call reads the file
// afresh, so an edited catalogue takes effect at once.
#include "noyau/platform/Dialogues.h"

#include <QString>

// Shows message box `numero` (modal, OK only).
void AfficherErreur(int numero);

// Text `numero` with "<Parametre1>" and "<Parametre2>" put in; "" when missing.
QString LireMessage(int numero, const QString& parametre1 = QString(),
                    const QString& parametre2 = QString());

// Field `rang` (from 1) of `texte`, fields split by the one-character
// `separateur` (Tab when empty); "" below 1 or beyond the last field.
QString ExtraireChamp(const QString& texte, int rang, const QString& separateur = QString());

// What message box `numero` shows, without showing it.
struct BoiteMessage {
    QString titre;
    QString texte;
    IconeMessage icone = IconeMessage::Exclamation;
};
BoiteMessage PreparerBoiteMessage(int numero);

// Shows text `numero` of the text catalogue in a box titled with the
// application's title.
void AfficherTexteCatalogue(int numero, const QString& parametre1 = QString(),
                            const QString& parametre2 = QString(),
                            IconeMessage icone = IconeMessage::Exclamation);

// Entries the catalogues themselves rely on.
namespace TextesCatalogue {
constexpr int BoiteTextesAbsents = 59;      // message box: "messages.qx2" is missing
// The two boxes above 199 that AfficherErreur shows, and their texts.
constexpr int BoiteValeurInvalide = 200;
constexpr int TexteValeurInvalide = 26;
constexpr int BoiteNumeroBulletin = 207;
constexpr int TexteNumeroBulletin = 27;     // p1 the number of payslips
constexpr int DerniereBoiteNumerotee = 199;
}
