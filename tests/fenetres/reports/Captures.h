// Screenshots of report windows for the documentation: taken only when
// MIRTO_CAPTURES names a folder (the tests are then run under Xvfb).
#pragma once
#include <QDir>
#include <QPixmap>
#include <QWidget>

inline void CapturerSiDemande(QWidget& fenetre, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("MIRTO_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    QWidget* cadre = fenetre.parentWidget() ? fenetre.parentWidget() : &fenetre;
    cadre->grab().save(QDir(dossier).filePath(nom));
}
