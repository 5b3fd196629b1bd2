#include "noyau/shell/LiensShell.h"

#include <QByteArray>

QString AdresseCourriel(const QString& adresse, const QString& sujet)
{
    return QStringLiteral("mailto:") + QString::fromLatin1(adresse.trimmed().toUtf8().toPercentEncoding("@+")) +
           QStringLiteral("?subject=") + QString::fromLatin1(sujet.toUtf8().toPercentEncoding());
}
