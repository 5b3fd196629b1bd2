/*
 * Turns Qt's key codes, modifiers and mouse buttons into the codes that the program's event
 * procedures receive, and lets a KeyDown procedure swallow a key. CodeTouche and EtatMajuscules
 * feed ToucheAvalee, which passes only mapped keys to the procedure and accepts the event when the
 * procedure clears the code. CodeBouton gives the code of one button, while CodeBoutons gives a
 * mask of every button held. CodeCaractere gives the typed character as a Windows-1252 byte.
 */
#include "fenetres/platform/GrilleClavier.h"

#include "noyau/common/CodesClavier.h"
#include "noyau/platform/Texte1252.h"

#include <QKeyEvent>

int CodeTouche(int toucheQt)
{
    // Letters and digits carry the same codes in both worlds.
    if ((toucheQt >= Qt::Key_A && toucheQt <= Qt::Key_Z) || (toucheQt >= Qt::Key_0 && toucheQt <= Qt::Key_9))
        return toucheQt;
    // F keys map by offset, so Qt::Key_F3 gives CodesTouche::F1 + 2.
    if (toucheQt >= Qt::Key_F1 && toucheQt <= Qt::Key_F24)
        return CodesTouche::F1 + (toucheQt - Qt::Key_F1);
    switch (toucheQt) {
    case Qt::Key_Backspace: return CodesTouche::RetourArriere;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return CodesTouche::Tabulation;
    case Qt::Key_Return:
    case Qt::Key_Enter: return CodesTouche::Entree;
    case Qt::Key_Shift: return CodesTouche::Majuscule;
    case Qt::Key_Control: return CodesTouche::Controle;
    case Qt::Key_Alt: return CodesTouche::Alt;
    case Qt::Key_Pause: return CodesTouche::Pause;
    case Qt::Key_Escape: return CodesTouche::Echap;
    case Qt::Key_Space: return CodesTouche::Espace;
    case Qt::Key_PageUp: return CodesTouche::PagePrecedente;
    case Qt::Key_PageDown: return CodesTouche::PageSuivante;
    case Qt::Key_End: return CodesTouche::Fin;
    case Qt::Key_Home: return CodesTouche::Debut;
    case Qt::Key_Left: return CodesTouche::Gauche;
    case Qt::Key_Up: return CodesTouche::Haut;
    case Qt::Key_Right: return CodesTouche::Droite;
    case Qt::Key_Down: return CodesTouche::Bas;
    case Qt::Key_Insert: return CodesTouche::Inserer;
    case Qt::Key_Delete: return CodesTouche::Supprimer;
    // The keypad modifier is never looked at, so these characters give the keypad codes wherever
    // they were typed.
    case Qt::Key_Asterisk: return CodesTouche::PaveMultiplier;
    case Qt::Key_Plus: return CodesTouche::PavePlus;
    case Qt::Key_Minus: return CodesTouche::PaveMoins;
    case Qt::Key_Period: return CodesTouche::PavePoint;
    case Qt::Key_Slash: return CodesTouche::PaveDiviser;
    // A 0 here makes ToucheAvalee skip the key without calling KeyDown.
    default: return 0;
    }
}

int EtatMajuscules(Qt::KeyboardModifiers modificateurs)
{
    // Each flag is ORed in, so Shift+Ctrl gives Majuscule | Controle; Meta and the keypad modifier
    // are dropped.
    int etat = 0;
    if (modificateurs & Qt::ShiftModifier)
        etat |= EtatsMajuscules::Majuscule;
    if (modificateurs & Qt::ControlModifier)
        etat |= EtatsMajuscules::Controle;
    if (modificateurs & Qt::AltModifier)
        etat |= EtatsMajuscules::Alt;
    return etat;
}

int CodeBouton(Qt::MouseButton bouton)
{
    switch (bouton) {
    case Qt::LeftButton: return BoutonsSouris::Gauche;
    case Qt::RightButton: return BoutonsSouris::Droit;
    case Qt::MiddleButton: return BoutonsSouris::Milieu;
    default: return 0;
    }
}

int CodeBoutons(Qt::MouseButtons boutons)
{
    // Every button held is summed, so left plus right gives Gauche | Droit.
    int code = 0;
    if (boutons & Qt::LeftButton)
        code |= BoutonsSouris::Gauche;
    if (boutons & Qt::RightButton)
        code |= BoutonsSouris::Droit;
    if (boutons & Qt::MiddleButton)
        code |= BoutonsSouris::Milieu;
    return code;
}

int CodeCaractere(const QKeyEvent& evenement)
{
    // These three keys are answered from the key itself, whatever text the event carries.
    switch (evenement.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return CodesCaractere::Entree;
    case Qt::Key_Backspace: return CodesCaractere::RetourArriere;
    case Qt::Key_Escape: return CodesCaractere::Echap;
    default: break;
    }
    const QString texte = evenement.text();
    if (texte.isEmpty())
        return 0;
    // Only the first code point counts. Control characters are returned as they are, and a
    // negative answer from OctetWindows1252 becomes 0, the same as typing nothing.
    const char32_t c = texte.toUcs4().value(0);
    return c < CodesCaractere::PremierImprimable ? static_cast<int>(c) : qMax(0, OctetWindows1252(c));
}

bool ToucheAvalee(QKeyEvent& evenement, const std::function<void(int& code, int majuscules)>& keyDown)
{
    // Keys without a code return false at once, before the procedure is called.
    int code = CodeTouche(evenement.key());
    if (code == 0)
        return false;
    keyDown(code, EtatMajuscules(evenement.modifiers()));
    // A code left nonzero means the key was not swallowed, and the event is left for the grid's
    // usual handling.
    if (code != 0)
        return false;
    evenement.accept();
    return true;
}
