#pragma once
// Keys, typed characters, shift states and mouse buttons as the event
// procedures receive them: the codes of the Windows keyboard and mouse.
// Letters and digits are their own upper-case character codes.

namespace CodesTouche {
constexpr int RetourArriere = 8;
constexpr int Tabulation = 9;
constexpr int Entree = 13;
constexpr int Majuscule = 16;
constexpr int Controle = 17;
constexpr int Alt = 18;
constexpr int Pause = 19;
constexpr int Echap = 27;
constexpr int Espace = 32;
constexpr int PagePrecedente = 33;
constexpr int PageSuivante = 34;
constexpr int Fin = 35;
constexpr int Debut = 36;
constexpr int Gauche = 37;
constexpr int Haut = 38;
constexpr int Droite = 39;
constexpr int Bas = 40;
constexpr int Inserer = 45;
constexpr int Supprimer = 46;
constexpr int PaveMultiplier = 106;
constexpr int PavePlus = 107;
constexpr int PaveMoins = 109;
constexpr int PavePoint = 110;
constexpr int PaveDiviser = 111;
constexpr int F1 = 112;   // F2 to F24 follow
} // namespace CodesTouche

// Characters typed that are not printable: a key-press procedure receives
// them as their Windows-1252 codes, like any other character.
namespace CodesCaractere {
constexpr int RetourArriere = 8;
constexpr int Entree = 13;
constexpr int Echap = 27;
constexpr int PremierImprimable = 32;
} // namespace CodesCaractere

// Shift state, one bit a key.
namespace EtatsMajuscules {
constexpr int Majuscule = 1;
constexpr int Controle = 2;
constexpr int Alt = 4;
} // namespace EtatsMajuscules

// Mouse buttons, one bit a button.
namespace BoutonsSouris {
constexpr int Gauche = 1;
constexpr int Droit = 2;
constexpr int Milieu = 4;
} // namespace BoutonsSouris
