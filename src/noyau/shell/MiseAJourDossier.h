#pragma once
// The data version of the dossier being opened: what this program can use,
// and the upgrade of older data.
#include <QString>

// The data version of the current layouts; a dossier written by a newer
// version is refused.
constexpr qint16 kVersionDonnees = 82;

// The data version of an employer file: 0 when the file is too short to
// hold the field.
qint16 VersionDonneesFichier(const QString& cheminEmployeur);

// Tells the user a dossier of data version `version` belongs to a newer
// program (text 163).
void SignalerVersionRecente(qint16 version);

namespace TextesMiseAJour {
constexpr int VersionRecente = 163;   // p1 the dossier's data version
}
