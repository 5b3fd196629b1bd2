#include "fenetres/common/ControlesSaisie.h"

#include "noyau/common/Saisie.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class FiltreTouches final : public QObject {
public:
    using Filtre = void (*)(int&);
    FiltreTouches(QLineEdit* zone, Filtre filtre) : QObject(zone), filtre_(filtre) {}

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return false;
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const QString texte = touche->text();
        if (texte.isEmpty())
            return false; // arrows, Delete and the like are no characters
        const auto points = texte.toUcs4();
        if (points.size() != 1)
            return true;
        const int original = static_cast<int>(points.at(0));
        int code = original;
        filtre_(code);
        if (code == 0)
            return true;
        if (code == original)
            return false;
        static_cast<QLineEdit*>(objet)->insert(QString(QChar(code)));
        return true;
    }

private:
    Filtre filtre_;
};

} // namespace

void RemplirComboAnnees(QComboBox* combo)
{
    const QSignalBlocker bloque(combo);
    combo->clear();
    for (int annee = 2000; annee <= 2040; ++annee)
        combo->addItem(QString::number(annee));
}

void RemplirComboMois(QComboBox* combo)
{
    const QSignalBlocker bloque(combo);
    combo->clear();
    for (int mois = 1; mois <= 12; ++mois)
        combo->addItem(NomMois(mois));
}

void FiltrerToucheChiffre(QLineEdit* zone)
{
    zone->installEventFilter(new FiltreTouches(zone, &ToucheChiffre));
}

void FiltrerToucheMajuscule(QLineEdit* zone)
{
    zone->installEventFilter(new FiltreTouches(zone, &ToucheMajuscule));
}

void FiltrerToucheNombre(QLineEdit* zone)
{
    zone->installEventFilter(new FiltreTouches(zone, &ToucheNombre));
}

void SelectionnerTexte(QLineEdit* zone)
{
    zone->setSelection(0, qMin(255, static_cast<int>(zone->text().size())));
}
