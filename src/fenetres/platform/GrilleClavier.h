#pragma once
// Keys and mouse buttons as the program's event procedures receive them:
// key codes of the Windows keyboard (13 Enter, 27 Escape, 65 "A", ...),
// shift state 1 Shift, 2 Ctrl, 4 Alt, and mouse buttons 1 left, 2 right,
// 4 middle.
#include <Qt>

#include <functional>

class QKeyEvent;

int CodeTouche(int toucheQt);
int EtatMajuscules(Qt::KeyboardModifiers modificateurs);
int CodeBouton(Qt::MouseButton bouton);
int CodeBoutons(Qt::MouseButtons boutons);

// The character a key event types, as a Windows-1252 code (Enter 13,
// Backspace 8, Escape 27), 0 when it types none.
int CodeCaractere(const QKeyEvent& evenement);

// Hands a key the program knows to its KeyDown procedure, which sets the code
// to 0 to swallow it; true (the event accepted) when it was swallowed.
bool ToucheAvalee(QKeyEvent& evenement, const std::function<void(int& code, int majuscules)>& keyDown);
