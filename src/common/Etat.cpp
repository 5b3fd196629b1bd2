#include "common/Etat.h"
#include "common/EtatDossier.h"

namespace {
Parametres parametres;
Session session;
}

Parametres& LesParametres() { return parametres; }
Session& LaSession() { return session; }

void ReinitialiserEtat()
{
    parametres = Parametres();
    session = Session();
    ReinitialiserDossier();
}

QString MotMonnaie()
{
    QString mot = parametres.SymbolesMonnaie.left(3);
    while (mot.endsWith(' '))
        mot.chop(1);
    return mot;
}
