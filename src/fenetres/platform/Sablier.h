#pragma once
// The hourglass for long work: shown while a Sablier lives, and the cursor
// before it given back however the work ends (return, early exit, exception).
#include <QCursor>
#include <QGuiApplication>

class Sablier {
public:
    Sablier() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Sablier() { QGuiApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};
