#include "fenetres/platform/GrilleClavier.h"

#include "noyau/platform/Texte1252.h"

#include <QKeyEvent>

int CodeTouche(int toucheQt)
{
    // Letters and digits carry the same codes in both worlds.
    if ((toucheQt >= Qt::Key_A && toucheQt <= Qt::Key_Z) || (toucheQt >= Qt::Key_0 && toucheQt <= Qt::Key_9))
        return toucheQt;
    if (toucheQt >= Qt::Key_F1 && toucheQt <= Qt::Key_F24)
        return 112 + (toucheQt - Qt::Key_F1);
    switch (toucheQt) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

int EtatMajuscules(Qt::KeyboardModifiers modificateurs)
{
    int etat = 0;
    if (modificateurs & Qt::ShiftModifier)
        etat |= 1;
    if (modificateurs & Qt::ControlModifier)
        etat |= 2;
    if (modificateurs & Qt::AltModifier)
        etat |= 4;
    return etat;
}

int CodeBouton(Qt::MouseButton bouton)
{
    switch (bouton) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int CodeBoutons(Qt::MouseButtons boutons)
{
    int code = 0;
    if (boutons & Qt::LeftButton)
        code |= 1;
    if (boutons & Qt::RightButton)
        code |= 2;
    if (boutons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int CodeCaractere(const QKeyEvent& evenement)
{
    switch (evenement.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString texte = evenement.text();
    if (texte.isEmpty())
        return 0;
    const char32_t c = texte.toUcs4().value(0);
    return c < 32 ? static_cast<int>(c) : qMax(0, OctetWindows1252(c));
}

bool ToucheAvalee(QKeyEvent& evenement, const std::function<void(int& code, int majuscules)>& keyDown)
{
    int code = CodeTouche(evenement.key());
    if (code == 0)
        return false;
    keyDown(code, EtatMajuscules(evenement.modifiers()));
    if (code != 0)
        return false;
    evenement.accept();
    return true;
}
