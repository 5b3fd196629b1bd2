#pragma once
// Qt's keys and mouse buttons turned into the codes the program's event
// procedures receive (noyau/common/CodesClavier.h).
#include <Qt>

#include <functional>

class QKeyEvent;

int CodeTouche(int toucheQt);
int EtatMajuscules(Qt::KeyboardModifiers modificateurs);
int CodeBouton(Qt::MouseButton bouton);
int CodeBoutons(Qt::MouseButtons boutons);

// The character a key event types, as a Windows-1252 code (Enter,
// Backspace and Escape included), 0 when it types none.
int CodeCaractere(const QKeyEvent& evenement);

// Hands a key the program knows to its KeyDown procedure, which sets the code
// to 0 to swallow it; true (the event accepted) when it was swallowed.
bool ToucheAvalee(QKeyEvent& evenement, const std::function<void(int& code, int majuscules)>& keyDown);
