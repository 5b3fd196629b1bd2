#include "fenetres/platform/FenetrePrincipale.h"

#include "fenetres/platform/EtiquetteAbregee.h"

#include <QLabel>
#include <QMainWindow>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>

namespace {
QPointer<QMainWindow> principale;
QPointer<QMdiArea> zone;
QString aide;
}

void DefinirFenetrePrincipale(QMainWindow* fenetre, QMdiArea* zoneFilles)
{
    principale = fenetre;
    zone = zoneFilles;
}

QMainWindow* FenetrePrincipale()
{
    return principale;
}

QMdiArea* ZoneFenetresFilles()
{
    return zone;
}

namespace {
// One listener per area for every child window followed: the window that
// stops being the active one hears it before the one that becomes active,
// whatever order they were followed in, so that what the newcomer writes
// (its status-bar help) is what stays.
class SuiviActivation final : public QObject {
public:
    static constexpr char kNom[] = "SuiviActivationFilles";
    explicit SuiviActivation(QMdiArea* zoneFilles) : QObject(zoneFilles)
    {
        setObjectName(QLatin1String(kNom));
        connect(zoneFilles, &QMdiArea::subWindowActivated, this, &SuiviActivation::Activee);
        // The window already in front was made active before anyone listened.
        if (QMdiSubWindow* sous = zoneFilles->activeSubWindow())
            active_ = sous->widget();
    }
    void Suivre(QWidget* fenetre, std::function<void()> activer, std::function<void()> desactiver)
    {
        suivies_.removeIf([fenetre](const Suivie& s) { return s.fenetre == fenetre; });
        suivies_.append({fenetre, std::move(activer), std::move(desactiver)});
    }

private:
    struct Suivie {
        QPointer<QWidget> fenetre;
        std::function<void()> activer, desactiver;
    };
    const Suivie* Trouver(const QWidget* fenetre) const
    {
        for (const Suivie& s : suivies_)
            if (fenetre && s.fenetre == fenetre)
                return &s;
        return nullptr;
    }
    void Activee(QMdiSubWindow* sous)
    {
        suivies_.removeIf([](const Suivie& s) { return s.fenetre.isNull(); });
        QWidget* nouvelle = sous ? sous->widget() : nullptr;
        if (nouvelle != active_) {
            if (const Suivie* ancienne = Trouver(active_); ancienne && ancienne->desactiver)
                ancienne->desactiver();
            active_ = nouvelle;
        }
        if (const Suivie* s = Trouver(nouvelle))
            s->activer();
    }

    QList<Suivie> suivies_;
    QPointer<QWidget> active_;
};

// A window may take its icon as it loads, once its frame in the area was
// made: the frame follows, so that its title bar (and the menu bar when it
// is maximised) shows the window's picture and not Qt's.
class SuiviIcone final : public QObject {
public:
    explicit SuiviIcone(QMdiSubWindow* sous) : QObject(sous), sous_(sous) {}
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // The frame's own change comes back to the window it holds: once is enough.
        if (evenement->type() == QEvent::WindowIconChange && objet == sous_->widget() && !enCours_
            && sous_->widget()->testAttribute(Qt::WA_SetWindowIcon)) {
            enCours_ = true;
            sous_->setWindowIcon(sous_->widget()->windowIcon());
            enCours_ = false;
        }
        return false;
    }

private:
    QMdiSubWindow* sous_;
    bool enCours_ = false;
};
} // namespace

void SuivreActivationFille(QWidget* fenetre, std::function<void()> activer, std::function<void()> desactiver)
{
    if (!zone)
        return;
    // Not a Q_OBJECT class: found by its name.
    auto* suivi = static_cast<SuiviActivation*>(
        zone->findChild<QObject*>(QLatin1String(SuiviActivation::kNom), Qt::FindDirectChildrenOnly));
    if (!suivi)
        suivi = new SuiviActivation(zone);
    suivi->Suivre(fenetre, std::move(activer), std::move(desactiver));
}

QMdiSubWindow* AfficherFenetreFille(QWidget* fenetre)
{
    if (!zone) {
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
        return nullptr;
    }
    for (QMdiSubWindow* sous : zone->subWindowList())
        if (sous->widget() == fenetre) {
            sous->show();
            zone->setActiveSubWindow(sous);
            return sous;
        }
    QMdiSubWindow* sous = zone->addSubWindow(fenetre);
    sous->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->installEventFilter(new SuiviIcone(sous));
    sous->show();
    fenetre->show();
    zone->setActiveSubWindow(sous);
    return sous;
}

void EcrireAideBarreEtat(const QString& texte)
{
    aide = texte;
    if (!principale)
        return;
    auto* panneau = principale->findChild<QLabel*>(QLatin1String(kNomPanneauAide));
    if (auto* abregee = qobject_cast<EtiquetteAbregee*>(panneau))
        abregee->DefinirTexte(texte);
    else if (panneau)
        panneau->setText(texte);
    else if (principale->statusBar())
        principale->statusBar()->showMessage(texte);
}

QString LireAideBarreEtat()
{
    return aide;
}
