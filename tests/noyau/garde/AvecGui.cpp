// Read by the logic-library guard only, never compiled: a GUI include fails.
#include <QString>
#include <QtGui/QColor>
