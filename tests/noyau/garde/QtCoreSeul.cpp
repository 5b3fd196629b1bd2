// Read by the logic-library guard only, never compiled: Qt Core includes pass.
#include <QString>
#include <QtCore/QDate>
#include "noyau/common/Etat.h"
