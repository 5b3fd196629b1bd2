#include "noyau/platform/Horloge.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

QDateTime Horloge::Maintenant() const
{
    return QDateTime::currentDateTime();
}

QString Horloge::Utilisateur() const
{
    const QString variable = qEnvironmentVariable("USER");
    if (!variable.isEmpty())
        return variable;
    if (const passwd* p = getpwuid(getuid()))
        return QString::fromLocal8Bit(p->pw_name);
    return {};
}

QString Horloge::Ordinateur() const
{
    return QSysInfo::machineHostName();
}

namespace {
std::shared_ptr<Horloge>& Installee()
{
    static std::shared_ptr<Horloge> horloge = std::make_shared<Horloge>();
    return horloge;
}
}

const Horloge& LHorloge()
{
    return *Installee();
}

std::shared_ptr<Horloge> InstallerHorloge(std::shared_ptr<Horloge> horloge)
{
    auto ancienne = Installee();
    Installee() = horloge ? std::move(horloge) : std::make_shared<Horloge>();
    return ancienne;
}
