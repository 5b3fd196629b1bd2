/*
 * Keeps the settings and session as file-local single instances; ReinitialiserEtat resets both and
 * the dossier state.
 */
#include "common/Etat.h"
#include "common/EnrChamps.h"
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
    return ChampsEnr::SansBlancsFinals(parametres.SymbolesMonnaie.left(3));
}
