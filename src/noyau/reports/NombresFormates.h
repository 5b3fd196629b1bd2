#pragma once
// Numbers written with one pattern, each distinct value formatted once: in
// the rows of a period the hours, the rates and many amounts repeat from one
// payslip to the next, and writing a number costs far more than finding it
// already written. One instance serves one computation, under one locale.
#include "noyau/platform/Nombres.h"

#include <QHash>
#include <QString>
#include <cstring>

class NombresFormates {
public:
    explicit NombresFormates(const QString& motif) : motif_(motif) {}

    // The text of FormaterNombre(v, motif).
    QString operator()(double v)
    {
        quint64 bits;   // the value's exact bits: the same bits, the same text
        std::memcpy(&bits, &v, sizeof bits);
        auto it = faits_.constFind(bits);
        if (it == faits_.constEnd())
            it = faits_.insert(bits, FormaterNombre(v, motif_));
        return it.value();
    }

private:
    QString motif_;
    QHash<quint64, QString> faits_;
};
