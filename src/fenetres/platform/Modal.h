#pragma once
// Every modal window is run through here, so that tests can act on a dialog
// instead of entering its event loop.
#include <QDialog>
#include <functional>

// Runs `dialogue` modally and returns its result code.
int ExecuterModal(QDialog& dialogue);

// Tests: `script` is called with the dialog, already shown, in place of
// exec(); it should close it (accept, reject or a button click). The return
// value is the dialog's result. An empty function restores exec().
using ScriptModal = std::function<void(QDialog&)>;
ScriptModal InstallerScriptModal(ScriptModal script);
