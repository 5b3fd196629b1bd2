/*
 * Shows the about box. Diapositive stores lines, each frozen with the font and colour current when
 * it was printed, and paints them centred from the top down. APropos stacks one main slide over a
 * rule and two link slides, and fills them in Form_Load. Every way of dismissing it goes through
 * Decharger: a click on the box, another MDI window becoming active, the focus leaving, or a press
 * elsewhere in the main window.
 */
#include "fenetres/shell/APropos.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/Ecran.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Shell.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/Demarrage.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/Unites.h"
#include "noyau/shell/CommandesMenus.h"
#include "noyau/shell/LiensShell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kFondPicture1(247, 242, 181);

// Returns a copy of the font at the given size; bold is set on every call, so leaving gras out
// turns bold off.
QFont Taille(QFont police, int points, bool gras = false)
{
    police.setPointSize(points);
    police.setBold(gras);
    return police;
}

} // namespace

Diapositive::Diapositive(QWidget* parent) : QWidget(parent), Police(font()) {}

void Diapositive::PrintC(const QString& texte)
{
    // The font and colour are copied now, so changing Police or Couleur afterwards only affects
    // the lines printed later.
    Lignes.append({texte.trimmed(), Police, Couleur});
    update();
}

int Diapositive::PositionX(const Ligne& ligne) const
{
    // Example: an inner width of 400 and a text 100 wide start the line at 150.
    return (contentsRect().width() - QFontMetrics(ligne.police).horizontalAdvance(ligne.texte)) / 2;
}

void Diapositive::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    int y = contentsRect().top();
    for (const Ligne& ligne : Lignes) {
        const QFontMetrics mesures(ligne.police);
        peintre.setFont(ligne.police);
        peintre.setPen(ligne.couleur);
        peintre.drawText(contentsRect().left() + PositionX(ligne), y + mesures.ascent(), ligne.texte);
        // Each line takes its own font's height, so an empty line is as tall as the font that was
        // current when it was printed.
        y += mesures.height();
    }
}

void Diapositive::mouseReleaseEvent(QMouseEvent* evenement)
{
    if (evenement->button() == Qt::LeftButton)
        emit Click();
}

APropos::APropos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("APropos"));
    setWindowTitle(QStringLiteral("A propos de ") + LaSession().TitreApplication);
    setFocusPolicy(Qt::StrongFocus);
    const double dpi = DpiLogique(this);
    setFixedSize(TwipsVersPixels(6600, dpi), TwipsVersPixels(4500, dpi));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* pile = new QVBoxLayout(Picture1);
    Diapo = new Diapositive(Picture1);
    Diapo->setObjectName(QStringLiteral("Diapo"));
    DiapoMail = new Diapositive(Picture1);
    DiapoMail->setObjectName(QStringLiteral("DiapoMail"));
    DiapoSite = new Diapositive(Picture1);
    DiapoSite->setObjectName(QStringLiteral("DiapoSite"));
    // Stretch 1 gives the main slide all the height that the rule and the two 300-twip link slides
    // leave.
    pile->addWidget(Diapo, 1);
    auto* trait = new QFrame(Picture1);
    trait->setFrameShape(QFrame::HLine);
    pile->addWidget(trait);
    for (Diapositive* lien : {DiapoMail, DiapoSite}) {
        lien->setFixedHeight(TwipsVersPixels(300, dpi));
        pile->addWidget(lien);
    }
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(Picture1);

    connect(DiapoMail, &Diapositive::Click, this, &APropos::DiapoMail_Click);
    connect(DiapoSite, &Diapositive::Click, this, &APropos::DiapoSite_Click);
    connect(Diapo, &Diapositive::Click, this, &APropos::Decharger);
    Picture1->installEventFilter(this);
    if (QMdiArea* zone = ZoneFenetresFilles())
        connect(zone, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sous) {
            // A null subwindow means none is active any more; either that or another subwindow
            // becoming active closes the box.
            if (!sous || sous->widget() != this)
                Decharger();
        });
    // Another window taking the focus, in the program or outside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* ancien, QWidget* nouveau) {
        const auto dedans = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        // Only a move from inside to outside closes the box; focus moving between two outside
        // widgets does nothing.
        if (dedans(ancien) && !dedans(nouveau))
            Decharger();
    });
    // A click in the main window, where it may take no focus (side menu, top
    // bar, the empty work area), closes the box as well.
    qApp->installEventFilter(this);
    Form_Load();
}

void APropos::Form_Load()
{
    setWindowIcon(FrmImages::Instance().Picture_aide);
    const QCursor main = FrmImages::Instance().PointeurMain();
    DiapoMail->setCursor(main);
    DiapoSite->setCursor(main);
    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window, kFondPicture1);
    Picture1->setPalette(palette);
    Picture1->setAutoFillBackground(true);

    // Order matters because every PrintC freezes the current Police and Couleur: the title at 18
    // pt dark red, the version at 8 pt, then the notice at 10 pt blue and the catalogue texts at
    // 10 pt black.
    Diapo->Couleur = QColor(127, 0, 0);
    Diapo->Police = Taille(Diapo->Police, 18);
    Diapo->PrintC(LaSession().TitreApplication);
    Diapo->Police = Taille(Diapo->Police, 8);
    Diapo->PrintC(TexteVersion());
    Diapo->PrintC(QString());
    Diapo->Police = Taille(Diapo->Police, 10);
    Diapo->Couleur = QColor(0, 0, 127);
    Diapo->PrintC(QString::fromUtf8(kNoticeAuteurs));
    Diapo->Couleur = Qt::black;
    Diapo->PrintC(LireMessage(TextesShell::APropos1));
    Diapo->PrintC(LireMessage(TextesShell::APropos2));
    Diapo->PrintC(QString());
    Diapo->PrintC(LireMessage(TextesShell::APropos3));
    DiapoMail->PrintC(LireMessage(TextesShell::Courriel));
    DiapoSite->PrintC(LireMessage(TextesShell::SiteInternet));
}

void APropos::DiapoMail_Click()
{
    OuvrirAdresseOuPrevenir(AdresseCourriel(LireMessage(TextesShell::Courriel), LaSession().TitreApplication));
}

void APropos::DiapoSite_Click()
{
    OuvrirAdresseOuPrevenir(LireMessage(TextesShell::SiteInternet));
}

void APropos::Decharger()
{
    // Several triggers can arrive for one action, for instance a press in the main window followed
    // by a focus change; every call after the first returns here.
    if (decharge_)
        return;
    decharge_ = true;
    // When the box is hosted in an MDI area, the subwindow frame is closed rather than the inner
    // widget alone.
    if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sous->close();
    else
        close();
}

void APropos::mouseReleaseEvent(QMouseEvent* evenement)
{
    if (evenement->button() == Qt::LeftButton)
        Decharger();
}

bool APropos::ClicDansLaFenetrePrincipale(QObject* objet, QEvent* evenement) const
{
    if (evenement->type() != QEvent::MouseButtonPress || !objet->isWidgetType())
        return false;
    const auto* cible = static_cast<QWidget*>(objet);
    const QWidget* principale = FenetrePrincipale();
    if (!principale || (cible != principale && !principale->isAncestorOf(cible)))
        return false;
    // The MDI frame counts as part of the box, so a press on its title bar or border does not
    // close it.
    const QWidget* boite = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!boite)
        boite = this;
    return cible != boite && !boite->isAncestorOf(cible);
}

bool APropos::eventFilter(QObject* objet, QEvent* evenement)
{
    if (ClicDansLaFenetrePrincipale(objet, evenement)) {
        Decharger();
        // Returning false lets the press reach its target, so the clicked control still acts while
        // the box closes.
        return false;
    }
    // The filter also sits on the whole application, so every event passes through here; only a
    // left release on the background is consumed.
    if (objet == Picture1 && evenement->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
        Decharger();
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}
