#include "noyau/common/Etat.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EtatDossier.h"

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
    return ChampsEnr::SansBlancsFinals(parametres.SymbolesMonnaie.left(3));
}
