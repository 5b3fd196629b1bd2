/*
 * Moves the windows' progress bars and wraps the quiet file copy of CopieFichier.h. The copy's
 * progress drives a bar, and any failure is reported to the user after the copy ends.
 */
#include "fenetres/common/CopieFichierProgression.h"

#include "noyau/common/CopieFichier.h"
#include "fenetres/platform/Sablier.h"

#include <QProgressBar>

void InitialiserProgression(QProgressBar* Barre)
{
    Barre->setRange(0, 100);
    Barre->setValue(0);
    Barre->hide();
}

void AfficherProgression(qint32 Minimum, qint32 Maximum, qint32 Valeur, QProgressBar* Barre)
{
    Barre->show();
    Barre->setValue(ValeurProgression(Minimum, Maximum, Valeur));
}

int CopierFichierProgression(const QString& Source, const QString& Destination, QProgressBar* Barre)
{
    QString description;
    int numero;
    {
        // The hourglass lives only in this block, so it is gone before any failure message shows.
        // A null Barre is allowed: the copy still runs and no progress is shown.
        const Sablier sablier;
        numero = CopierFichierSansMessage(Source, Destination, [Barre](int valeur) {
            if (Barre)
                Barre->setValue(valeur);
        }, &description);
    }
    if (numero != 0)
        AfficherEchecCopie(Source, Destination, description);
    return numero;
}
