#pragma once
// A writer run once for each of its flushes to disk, that flush failing as
// on a failing disk: the writer must say it failed exactly when one of its
// flushes did.
#include "noyau/platform/FichiersDurables.h"

#include <QString>
#include <QTest>
#include <functional>

namespace Essai {

// For k = 0, 1, ...: `preparer`, then `ecrire` with the flushes after the
// k-th failing, then `verifier` (told whether the run said it succeeded and
// which run it was), until a run meets no failing flush. `*vidages` gets the
// writer's number of flushes.
inline void ParVidageRefuse(const std::function<void()>& preparer, const std::function<bool()>& ecrire,
                            const std::function<void(bool, const QString&)>& verifier, int* vidages)
{
    for (int k = 0;; ++k) {
        preparer();
        if (QTest::currentTestFailed())
            return;
        InjectionPannes::EchouerSynchronisationsApres(k);
        const bool reussi = ecrire();
        const bool refuse = InjectionPannes::SynchronisationRefusee();
        InjectionPannes::Desactiver();
        const QString ici = QStringLiteral("vidage %1").arg(k);
        QVERIFY2(reussi == !refuse, qPrintable(ici));
        verifier(reussi, ici);
        if (QTest::currentTestFailed())
            return;
        if (reussi) {
            *vidages = k;
            return;
        }
    }
}

} // namespace Essai
