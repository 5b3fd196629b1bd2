/*
 * Edits the trainers' flat-rate table in a modal dialog of kTranches rows, each pairing an
 * upper-limit field with a flat-rate-base field. Champ maps a flat value index onto these fields:
 * even indexes are limits, odd indexes are bases. Loading, checking and error focus all use that
 * one order. Form_Load fills the fields from TextesBaremeFormateurs. Valider_Click reads the
 * texts, has VerifierBaremeFormateurs check and convert them, and puts focus on the field it
 * blames. The dialog closes only when EnregistrerBaremeFormateurs succeeds.
 */
#include "fenetres/reference/TableFormateurs.h"

#include "fenetres/common/FrmImages.h"
#include "fenetres/common/ControlesSaisie.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/OuvertureReference.h"
#include "noyau/common/Catalogue.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TableFormateurs::TableFormateurs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TableFormateurs"));
    setWindowTitle(QStringLiteral("Assiette forfaitaire des formateurs occasionnels"));
    Lbl_TitreTable = new QLabel(QStringLiteral("Assiette forfaitaire des formateurs occasionnels"), this);
    Lbl_TitreTable->setAlignment(Qt::AlignCenter);
    Lbl_Reference = new QLabel(QString::fromUtf8("La référence est le plafond journalier de la sécurité sociale"), this);
    Label3 = new QLabel(QString::fromUtf8("Chaque chiffre saisi correspond à un nombre de fois le plafond journalier"), this);
    Label3->setWordWrap(true);
    Picture1 = new QLabel(this);
    Picture1->setPixmap(FrmImages::Instance().IconeTaxe);

    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QString::fromUtf8("Limite supérieure de la tranche"), this), 0, 0);
    grille->addWidget(new QLabel(QStringLiteral("Assiette forfaitaire"), this), 0, 1);
    for (int i = 0; i < kTranches; ++i) {
        const auto n = static_cast<size_t>(i);
        // Each row builds its limit field, then its base field. Each is named with its row number,
        // aligned right, limited to number keys, and watched by this dialog for focus.
        for (auto* colonne : {&LimiteSup, &Assiette}) {
            auto* zone = new QLineEdit(this);
            zone->setObjectName(QStringLiteral("%1%2").arg(colonne == &LimiteSup ? QStringLiteral("LimiteSup")
                                                                               : QStringLiteral("Assiette"))
                                    .arg(i));
            zone->setAlignment(Qt::AlignRight);
            FiltrerToucheNombre(zone);
            zone->installEventFilter(this);
            (*colonne)[n] = zone;
        }
        grille->addWidget(LimiteSup[n], i + 1, 0);
        grille->addWidget(Assiette[n], i + 1, 1);
    }

    Valider = new QPushButton(QStringLiteral("&Valider"), this);
    Valider->setObjectName(QStringLiteral("Valider"));
    // As the default button, Valider is pressed by Enter in any field.
    Valider->setDefault(true);
    Abandonner = new QPushButton(QStringLiteral("A&bandonner"), this);
    Abandonner->setObjectName(QStringLiteral("Abandonner"));
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Picture1);
    boutons->addStretch();
    boutons->addWidget(Valider);
    boutons->addWidget(Abandonner);

    auto* mise = new QVBoxLayout(this);
    mise->addWidget(Lbl_TitreTable);
    mise->addWidget(Lbl_Reference);
    mise->addWidget(Label3);
    mise->addLayout(grille);
    mise->addLayout(boutons);

    // The frame draws the caption in bold beside the window's icon and its
    // three buttons, each about as wide as the title bar is high: the
    // window is made wide enough to show the whole caption.
    QFont gras = font();
    gras.setBold(true);
    const int barre = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // For example, a 30-pixel title bar and a bold caption 400 pixels wide give a minimum width of
    // 520 pixels, unless the layout's own minimum is wider.
    setMinimumWidth(std::max(mise->minimumSize().width(),
                             QFontMetrics(gras).horizontalAdvance(windowTitle()) + 4 * barre));

    connect(Valider, &QPushButton::clicked, this, &TableFormateurs::Valider_Click);
    connect(Abandonner, &QPushButton::clicked, this, &TableFormateurs::Abandonner_Click);
    Form_Load();
}

void TableFormateurs::Form_Load()
{
    Lbl_TitreTable->setStyleSheet(QStringLiteral("background-color: rgb(218, 227, 232);"));
    CentrerFeuilleSur(this, FenetrePrincipale());
    const TextesBareme textes = TextesBaremeFormateurs();
    // Value i goes to Champ(i), so limits and bases alternate row by row.
    for (int i = 0; i < kValeursBaremeFormateurs; ++i)
        Champ(i)->setText(textes[static_cast<size_t>(i)]);
}

QLineEdit* TableFormateurs::Champ(int element) const
{
    // Element 5, for instance, is row 2 and odd, so it is the base field of the third row.
    const auto ligne = static_cast<size_t>(element / 2);
    return element % 2 == 0 ? LimiteSup[ligne] : Assiette[ligne];
}

void TableFormateurs::Valider_Click()
{
    Valider->setFocus();
    TextesBareme textes;
    for (int i = 0; i < kValeursBaremeFormateurs; ++i)
        textes[static_cast<size_t>(i)] = Champ(i)->text();
    ValeursBareme valeurs{};
    const ControleBareme controle = VerifierBaremeFormateurs(textes, &valeurs);
    // A non-zero message is the error to show. element is the index, in Champ's order, of the
    // field at fault, which takes the focus so it can be corrected.
    if (controle.message != 0) {
        AfficherErreur(controle.message);
        Champ(controle.element)->setFocus();
        return;
    }
    // A failed write has been reported; the table stays as typed.
    if (EnregistrerBaremeFormateurs(valeurs))
        accept();
}

void TableFormateurs::Abandonner_Click()
{
    reject();
}

bool TableFormateurs::eventFilter(QObject* objet, QEvent* evenement)
{
    // Only the grid's line edits have this filter installed, so the cast holds. The selection is
    // deferred to the event loop so it runs after the events that brought focus have been handled.
    if (evenement->type() == QEvent::FocusIn) {
        auto* zone = static_cast<QLineEdit*>(objet);
        QTimer::singleShot(0, zone, [zone] { SelectionnerTexte(zone); });
    }
    // The event is still passed on, so the field handles its focus as usual.
    return QDialog::eventFilter(objet, evenement);
}

void OuvrirTableFormateurs()
{
    // The dialog lives on the stack for the modal run and is destroyed when this function returns.
    TableFormateurs fenetre(FenetrePrincipale());
    ExecuterModal(fenetre);
}
