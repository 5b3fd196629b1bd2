#pragma once
// The access password of the dossier chooser, as the settings file keeps it:
// upper case, in the program's code page.
#include <QString>

// `texte` with each letter upper-cased when its upper case is one character
// that Windows-1252 holds ("µ" and "ß" stay as they are).
QString MajusculesWindows1252(const QString& texte);

// The form in which a password is stored and compared: upper-cased as
// above, and as the settings file will give it back.
QString FormeMotDePasse(const QString& saisie);

// Whether `saisie`, typed or pasted, is the password of the settings
// (MotDePasseAcces); an empty entry matches when no password is set.
bool MotDePasseReconnu(const QString& saisie);

// Messages of the password window.
namespace BoitesMotDePasse {
constexpr int MotDePasseVide = 38;
constexpr int MotDePasseErrone = 39;
constexpr int ProtectionRetiree = 40;
constexpr int TentativesMaximum = 3;
}
