#pragma once
// Progress bars of the windows, and the file copy that moves one.
#include <QString>

class QProgressBar;

// Minimum 0, maximum 100, value 0, hidden.
void InitialiserProgression(QProgressBar* Barre);
// Shows the bar at the share of Valeur between Minimum and Maximum.
void AfficherProgression(qint32 Minimum, qint32 Maximum, qint32 Valeur, QProgressBar* Barre);
// The copy of CopieFichier.h under the hourglass pointer, moving `Barre`.
int CopierFichierProgression(const QString& Source, const QString& Destination, QProgressBar* Barre);
