#include "fenetres/shell/Aide.h"

#include "fenetres/platform/Shell.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Dialogues.h"

#include <QFileInfo>

void OuvrirAideProgramme()
{
    const Session& s = LaSession();
    // An absent file would otherwise leave the browser on an error page, or
    // nothing at all on a desktop without one: the user is told either way.
    if (QFileInfo::exists(s.FichierAide) && LeShell().OuvrirAdresse(s.FichierAide))
        return;
    LesDialogues().Message(s.TitreApplication, LireMessage(TextesAide::AideIntrouvable, s.FichierAide),
                           IconeMessage::Exclamation);
}
