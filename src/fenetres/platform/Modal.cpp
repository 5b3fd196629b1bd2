/*
 * Runs dialogs through exec(), unless a test has installed a script in the function-local static;
 * the script then acts on the dialog once it is shown.
 */
#include "fenetres/platform/Modal.h"

#include <QCoreApplication>

namespace {
ScriptModal& Script()
{
    static ScriptModal script;
    return script;
}
}

int ExecuterModal(QDialog& dialogue)
{
    if (!Script())
        return dialogue.exec();
    dialogue.setModal(true);
    dialogue.show();
    QCoreApplication::processEvents();
    // A copy is called, so the script may install another one without destroying itself mid-call.
    const ScriptModal script = Script();
    script(dialogue);
    if (dialogue.isVisible())
        dialogue.hide();
    return dialogue.result();
}

ScriptModal InstallerScriptModal(ScriptModal script)
{
    ScriptModal ancien = Script();
    Script() = std::move(script);
    return ancien;
}
