#pragma once
// The shared pictures of the resource form by their names, as the side menu
// and the dashboard name their icons.
#include <QPixmap>
#include <QString>

QPixmap ImagePartagee(const QString& nom);
