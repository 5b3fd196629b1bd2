#include "fenetres/common/ControlesSaisie.h"

#include "noyau/common/Saisie.h"
#include "noyau/platform/Texte1252.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QValidator>
#include <algorithm>

namespace {

// The longest start of `texte` that, put between `avant` and `apres`, leaves
// at most `limite` stored characters; a character beyond U+FFFF is kept or
// dropped whole. The text is kept as it came, not composed.
QString PartQuiTient(const QString& avant, const QString& texte, const QString& apres, qsizetype limite)
{
    const auto tient = [&](qsizetype n) { return NombreCaracteresStockes(avant + texte.left(n) + apres) <= limite; };
    if (tient(texte.size()))
        return texte;
    if (!tient(0))
        return QString();
    // A longer start stores as many characters or more: the longest that
    // fits is sought by halves, which a long paste needs.
    qsizetype tenu = 0, refuse = texte.size();
    while (refuse - tenu > 1) {
        const qsizetype milieu = tenu + (refuse - tenu) / 2;
        if (tient(milieu))
            tenu = milieu;
        else
            refuse = milieu;
    }
    if (tenu > 0 && texte.at(tenu - 1).isHighSurrogate() && tenu < texte.size() && texte.at(tenu).isLowSurrogate())
        --tenu;
    return texte.left(tenu);
}

// QLineEdit takes a key's text as typed text under the same conditions.
bool TexteTape(const QKeyEvent* touche)
{
    const QString texte = touche->text();
    if (texte.isEmpty())
        return false;
    const QChar c = texte.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const auto modificateurs = touche->modifiers();
    if (modificateurs == Qt::ControlModifier || modificateurs == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && texte.size() > 1 && texte.at(1).isLowSurrogate());
}

// What a box lets in: the characters its key filters keep and, when it has
// a length limit, no more than its field stores. Text that goes past the
// limit is cut before the box takes it in, through the box's own editing,
// so that the edit stays in the box's undo history as any other does.
class GardeZone final : public QObject {
public:
    using Filtre = void (*)(int&);

    // The box's guard, made the first time it is asked for.
    static GardeZone* De(QLineEdit* zone)
    {
        for (QObject* enfant : zone->children())
            if (auto* garde = dynamic_cast<GardeZone*>(enfant))
                return garde;
        return new GardeZone(zone);
    }

    // A key filter watches the keys before the filters installed on the
    // box until then, as it did when each filter watched on its own.
    void AjouterFiltre(Filtre filtre)
    {
        filtres_.append(filtre);
        Surveiller();
    }
    void FixerLimite(qsizetype limite) { limite_ = limite; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // A box that cannot be changed takes nothing in anyway.
        const auto modifiable = [this] { return !zone_->isReadOnly(); };
        switch (evenement->type()) {
        case QEvent::KeyPress:
            return modifiable() && Touche(static_cast<QKeyEvent*>(evenement));
        case QEvent::InputMethod:
            if (modifiable())
                Saisie(static_cast<QInputMethodEvent*>(evenement));
            return false;
        case QEvent::Drop:
            return objet == zone_ && modifiable() && Depot(static_cast<QDropEvent*>(evenement));
        case QEvent::MouseButtonRelease:
            return objet == zone_ && modifiable() && CollageSelection(static_cast<QMouseEvent*>(evenement));
        case QEvent::ContextMenu:
            return objet == zone_ && modifiable() && zone_->contextMenuPolicy() == Qt::DefaultContextMenu
                   && Menu(static_cast<QContextMenuEvent*>(evenement));
        default:
            return false;
        }
    }

private:
    explicit GardeZone(QLineEdit* zone) : QObject(zone), zone_(zone) { Surveiller(); }

    // The text part of a combo box hands its focus to the box, which then
    // receives the keys and the input method and passes them on without
    // any filter of the text part seeing them: the box is watched too.
    // Installed again, a filter comes first.
    void Surveiller()
    {
        zone_->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(zone_->parentWidget()); combo && combo->lineEdit() == zone_)
            combo->installEventFilter(this);
    }

    // What of `texte` fits in place of the box's characters from `debut`
    // to `fin`: all of it in a box without a limit.
    QString Part(const QString& texte, int debut, int fin) const
    {
        if (limite_ < 0)
            return texte;
        const QString actuel = zone_->text();
        return PartQuiTient(actuel.left(debut), texte, actuel.mid(fin), limite_);
    }
    // What fits in place of the selection, or at the cursor.
    QString PartALaPlace(const QString& texte) const
    {
        if (!zone_->hasSelectedText())
            return Part(texte, zone_->cursorPosition(), zone_->cursorPosition());
        return Part(texte, zone_->selectionStart(), zone_->selectionEnd());
    }

    // As a key typed: the selection goes, the text comes at the cursor.
    void Inserer(const QString& texte)
    {
        if (!texte.isEmpty() || zone_->hasSelectedText())
            zone_->insert(texte);
    }
    // As QLineEdit pastes: a step of the undo history of its own.
    void Coller(const QString& texte)
    {
        Separer();
        Inserer(texte);
        Separer();
    }
    // Ends the step of the undo history under way, as moving the cursor
    // does; taking out a selection ends it by itself.
    void Separer()
    {
        if (zone_->hasSelectedText() || zone_->text().isEmpty())
            return;
        const int curseur = zone_->cursorPosition();
        zone_->setCursorPosition(curseur > 0 ? curseur - 1 : curseur + 1);
        zone_->setCursorPosition(curseur);
    }
    // Pastes what fits of the clipboard; false when all of it fits, for
    // QLineEdit to paste it itself.
    bool CollerCoupe(QClipboard::Mode mode)
    {
        const QString texte = QGuiApplication::clipboard()->text(mode);
        const QString part = PartALaPlace(texte);
        if (part == texte)
            return false;
        Coller(part);
        return true;
    }

    bool Touche(QKeyEvent* touche)
    {
        if (limite_ >= 0 && touche->matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the selection where there is one.
            const bool selection = touche->key() == Qt::Key_Insert
                                   && touche->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                   && QGuiApplication::clipboard()->supportsSelection();
            return CollerCoupe(selection ? QClipboard::Selection : QClipboard::Clipboard);
        }
        // Delete (DEL on X11), Backspace, Enter, the arrows and the
        // shortcuts bring no typed text: the box handles them as usual.
        if (!TexteTape(touche))
            return false;
        // A key may bring several characters at once (an input method, a
        // dead key and its letter): each goes through the filters, and the
        // event is replaced only when a filter changes or drops one, or
        // when its text goes past the limit.
        QString garde;
        bool change = false;
        for (const char32_t point : touche->text().toUcs4()) {
            int code = static_cast<int>(point);
            for (const Filtre filtre : filtres_)
                if (code != 0)
                    filtre(code);
            change = change || code != static_cast<int>(point);
            const char32_t c = static_cast<char32_t>(code);
            if (c != 0)
                garde += QString::fromUcs4(&c, 1);
        }
        if (garde.isEmpty())
            return true;
        const QString part = PartALaPlace(garde);
        if (!change && part == garde)
            return false;
        Inserer(part);
        return true;
    }

    // The text an input method commits goes where the selection, and then
    // the text it replaces, were: it is cut to what fits there.
    void Saisie(QInputMethodEvent* saisie)
    {
        const QString texte = saisie->commitString();
        if (limite_ < 0 || texte.isEmpty())
            return;
        int debut = zone_->cursorPosition();
        QString reste = zone_->text();
        if (zone_->hasSelectedText()) {
            debut = zone_->selectionStart();
            reste.remove(debut, zone_->selectionEnd() - debut);
        }
        debut = std::max(0, debut + saisie->replacementStart());
        const int fin = std::min<int>(static_cast<int>(reste.size()), debut + saisie->replacementLength());
        const QString part = PartQuiTient(reste.left(debut), texte, reste.mid(fin), limite_);
        if (part != texte)
            saisie->setCommitString(part, saisie->replacementStart(), saisie->replacementLength());
    }

    // A text dropped goes where it is dropped, any selection gone: the box
    // is handed what fits of it, and drops it as usual.
    bool Depot(QDropEvent* depot)
    {
        const QString texte = depot->mimeData()->text();
        if (limite_ < 0 || texte.isNull())
            return false;
        const int position = zone_->cursorPositionAt(depot->position().toPoint());
        const QString part = Part(texte, position, position);
        if (part == texte)
            return false;
        QMimeData donnees;
        donnees.setText(part);
        QDropEvent coupe(depot->position(), depot->possibleActions(), &donnees, depot->buttons(), depot->modifiers());
        coupe.setDropAction(depot->dropAction());
        static_cast<QObject*>(zone_)->event(&coupe);
        depot->setDropAction(coupe.dropAction());
        depot->setAccepted(coupe.isAccepted());
        return true;
    }

    // The middle button pastes the selection at the cursor, once the box's
    // own selection is let go.
    bool CollageSelection(const QMouseEvent* clic)
    {
        if (limite_ < 0 || clic->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        const QString texte = QGuiApplication::clipboard()->text(QClipboard::Selection);
        const QString part = Part(texte, zone_->cursorPosition(), zone_->cursorPosition());
        if (part == texte)
            return false;
        zone_->deselect();
        Coller(part);
        return true;
    }

    // The box's own menu, whose Paste pastes what fits.
    bool Menu(const QContextMenuEvent* demande)
    {
        if (limite_ < 0)
            return false;
        QMenu* menu = zone_->createStandardContextMenu();
        for (QAction* action : menu->actions())
            if (QObject::disconnect(action, SIGNAL(triggered()), zone_, SLOT(paste())))
                connect(action, &QAction::triggered, this, [this] {
                    if (!CollerCoupe(QClipboard::Clipboard))
                        zone_->paste();
                });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(demande->globalPos());
        return true;
    }

    QLineEdit* zone_;
    QList<Filtre> filtres_;
    qsizetype limite_ = -1;
};

// The limit of a text the program puts in a box itself: what goes past it
// is cut at the cursor, the text after the cursor kept. The text typed,
// pasted or dropped is cut before the box takes it in (GardeZone), since
// the text a validator changes clears the box's undo history.
class ValidateurLongueur final : public QValidator {
public:
    ValidateurLongueur(QObject* parent, int nombre) : QValidator(parent), nombre_(nombre) {}

    State validate(QString& texte, int& position) const override
    {
        if (NombreCaracteresStockes(texte) <= nombre_)
            return Acceptable;
        QString apres = texte.mid(position);
        const qsizetype place = std::max<qsizetype>(0, nombre_ - NombreCaracteresStockes(apres));
        QString avant = CouperCaracteresStockes(texte.left(position), place);
        // Put side by side, two texts may compose differently.
        while (!avant.isEmpty() && NombreCaracteresStockes(avant + apres) > nombre_)
            avant = CouperCaracteresStockes(avant, NombreCaracteresStockes(avant) - 1);
        if (NombreCaracteresStockes(apres) > nombre_)
            apres = CouperCaracteresStockes(apres, nombre_);
        texte = avant + apres;
        position = static_cast<int>(avant.size());
        return Acceptable;
    }

private:
    qsizetype nombre_;
};

} // namespace

void LimiterCaracteresStockes(QLineEdit* zone, int nombre)
{
    zone->setValidator(new ValidateurLongueur(zone, nombre));
    GardeZone::De(zone)->FixerLimite(nombre);
}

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
    GardeZone::De(zone)->AjouterFiltre(&ToucheChiffre);
}

void FiltrerToucheMajuscule(QLineEdit* zone)
{
    GardeZone::De(zone)->AjouterFiltre(&ToucheMajuscule);
}

void FiltrerToucheNombre(QLineEdit* zone)
{
    GardeZone::De(zone)->AjouterFiltre(&ToucheNombre);
}

void SelectionnerTexte(QLineEdit* zone)
{
    zone->setSelection(0, qMin(255, static_cast<int>(zone->text().size())));
}

void LargeurMinimaleCombo(QComboBox* combo, const QStringList& textes)
{
    int texte = 0;
    for (const QString& t : textes)
        texte = qMax(texte, combo->fontMetrics().horizontalAdvance(t));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    // The box's frame, margins and arrow round the text, as the style draws them.
    option.rect = QRect(0, 0, 1000, combo->sizeHint().height());
    const int autour = option.rect.width()
                       - combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    // An editable box's line edit keeps room round its text; a list that
    // cannot be typed in draws its text a pixel in from each side.
    combo->setMinimumWidth(texte + autour + (combo->isEditable() ? 4 : 2));
}
