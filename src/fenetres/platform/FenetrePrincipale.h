#pragma once
// The main window as the other windows see it: the area that holds the child
// windows and the status bar's help panel. The main window registers itself
// when it loads; tests register a bare QMdiArea.
#include <QString>

#include <functional>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

void DefinirFenetrePrincipale(QMainWindow* fenetre, QMdiArea* zone);
QMainWindow* FenetrePrincipale();
QMdiArea* ZoneFenetresFilles();

// Shows `fenetre` as a child window of the main window, or brings it to the
// front when it is one already. Without a main window it is shown on its own.
QMdiSubWindow* AfficherFenetreFille(QWidget* fenetre);

// The child window's Activate and Deactivate events: `activer` runs when
// `fenetre` becomes the active child window, `desactiver` (when given) when
// it stops being the active one, always before the next window's `activer`.
// Nothing is wired without a main window.
void SuivreActivationFille(QWidget* fenetre, std::function<void()> activer,
                           std::function<void()> desactiver = nullptr);

// The status bar's panel 2: the active window's help text. The main window
// gives its panel the object name kNomPanneauAide; without one the text is
// shown as the bar's message. A panel that is an EtiquetteAbregee shows the
// text cut to its width; LireAideBarreEtat gives the whole text all the same.
void EcrireAideBarreEtat(const QString& texte);
QString LireAideBarreEtat();
inline constexpr char kNomPanneauAide[] = "StatusBar1_Panneau2";
