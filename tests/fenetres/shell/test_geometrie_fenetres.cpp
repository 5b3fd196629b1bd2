// Every window of the program opened on a 1280 x 800 screen, as a new user
// opens them on the sample dossier: each lies inside the screen or inside
// the main window's work area, and no text of it is cut at the size it
// opens with. With MIRTO_CAPTURES naming a folder, each window is also kept
// there as a picture (the README's screens are taken that way).
#include "FenetreStable.h"
#include "OutilsShell.h"
#include "../platform/test_document_outils.h"
#include "fenetres/common/PlacementFenetres.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/payslips/ApercuBulletins.h"
#include "fenetres/payslips/Forcage_ligne_bulletin.h"
#include "fenetres/payslips/Gestion_bulletins.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/reference/ChoixCotisation.h"
#include "fenetres/reference/Gestion_Modeles.h"
#include "fenetres/reference/Gestion_cotisations.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reports/ListeBulletins.h"
#include "fenetres/reports/VoisinsRapports.h"
#include "fenetres/reports/Recapitulatif1.h"
#include "fenetres/shell/ChoixSuffixe.h"
#include "fenetres/shell/InstallationFenetres.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "noyau/common/CodesAction.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/ImpressionBulletin.h"
#include "noyau/platform/Horloge.h"
#include "noyau/platform/Nombres.h"
#include "noyau/reports/ListeBulletinsDonnees.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace Essai;

namespace {

int largeurEcran = 1280;
int hauteurEcran = 800;

// Answers every box as a hurried user does: OK, and No to questions.
class DialoguesIndulgents final : public Dialogues {
public:
    void Message(const QString&, const QString&, IconeMessage) override {}
    bool Question(const QString&, const QString&, IconeMessage, bool) override { return false; }
    Reponse QuestionAvecAnnuler(const QString&, const QString&, IconeMessage, Reponse) override
    {
        return Reponse::Annuler;
    }
    QString FichierEnregistrer(const DemandeFichier&) override { return QString(); }
    QString FichierOuvrir(const DemandeFichier&) override { return QString(); }
    QString ChoisirDossier(const QString&, const QString&) override { return QString(); }
};

QString SansMnemonique(QString texte)
{
    texte.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texte.remove(QLatin1Char('&'));
    texte.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texte;
}

bool Montre(const QWidget* w, const QWidget* fenetre)
{
    return w->isVisibleTo(fenetre) && w->width() > 0;
}

QString Nom(const QWidget* w)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// What `fenetre` shows cut: labels, buttons, boxes and list columns whose
// text needs more width than they have, and labels that show a mnemonic's
// ampersand for want of a buddy.
// The cells of `sansCellules` are left out: they hold what the user typed.
QStringList TextesCoupes(QWidget* fenetre, const QWidget* sansCellules = nullptr)
{
    QStringList coupes;
    const auto noter = [&coupes](const QWidget* w, const QString& texte, int faut, int a) {
        coupes.append(QStringLiteral("%1 \"%2\": %3 px for %4").arg(Nom(w), texte).arg(a).arg(faut));
    };
    for (QLabel* l : fenetre->findChildren<QLabel*>()) {
        if (!Montre(l, fenetre) || l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()))
            continue;
        if (!l->buddy() && SansMnemonique(l->text()) != l->text() && l->textFormat() != Qt::PlainText)
            coupes.append(QStringLiteral("%1 \"%2\": ampersand shown").arg(Nom(l), l->text()));
        const QString texte = l->buddy() ? SansMnemonique(l->text()) : l->text();
        int faut = 0;
        for (const QString& ligne : texte.split(QLatin1Char('\n')))
            faut = qMax(faut, l->fontMetrics().horizontalAdvance(ligne));
        const int a = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
        if (faut > a)
            noter(l, texte, faut, a);
    }
    for (QAbstractButton* b : fenetre->findChildren<QAbstractButton*>()) {
        if (!Montre(b, fenetre) || b->text().isEmpty())
            continue;
        const QString texte = SansMnemonique(b->text());
        const int faut = b->fontMetrics().horizontalAdvance(texte);
        int a = b->width();
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            a = b->width() - (b->sizeHint().width() - faut);
        else if (qobject_cast<QPushButton*>(b))
            a = b->width() - 8;
        else
            continue;
        if (faut > a)
            noter(b, texte, faut, a);
    }
    for (QComboBox* c : fenetre->findChildren<QComboBox*>()) {
        if (!Montre(c, fenetre))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        const int a = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c).width();
        QStringList textes{c->currentText()};
        for (int i = 0; i < c->count(); ++i)
            textes.append(c->itemText(i));
        for (const QString& texte : textes) {
            // A line edit keeps room round its text; a list that cannot be
            // typed in draws its text a pixel in from each side of the field.
            const int faut = c->fontMetrics().horizontalAdvance(texte) + (c->isEditable() ? 4 : 2);
            if (faut > a) {
                noter(c, texte, faut, a);
                break;
            }
        }
    }
    for (QLineEdit* z : fenetre->findChildren<QLineEdit*>()) {
        if (!Montre(z, fenetre) || z->text().isEmpty() || qobject_cast<QComboBox*>(z->parentWidget()))
            continue;
        const int cadre = z->hasFrame() ? z->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, z) : 0;
        const int a = z->width() - 2 * cadre - 4 - z->textMargins().left() - z->textMargins().right();
        const int faut = z->fontMetrics().horizontalAdvance(z->text());
        if (faut > a)
            noter(z, z->text(), faut, a);
    }
    for (Grille* g : fenetre->findChildren<Grille*>()) {
        if (!Montre(g, fenetre))
            continue;
        // The cells of the rows in view, pictures and all.
        for (int ligne = g == sansCellules ? -1 : g->rowAt(0); ligne >= 0 && ligne <= g->BottomRow(); ++ligne)
            for (int c = 0; c < g->columnCount(); ++c) {
                const QTableWidgetItem* cellule = g->item(ligne, c);
                if (g->isColumnHidden(c) || !cellule || cellule->text().isEmpty())
                    continue;
                const QFontMetrics mesure(cellule->font());
                const QVariant decoration = cellule->data(Qt::DecorationRole);
                const int image = decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull()
                                      ? decoration.value<QPixmap>().deviceIndependentSize().toSize().width() + 4
                                      : 0;
                const int largeur = g->columnWidth(c) - image - 6;
                if (g->wordWrap()) {
                    // Wrapped: every word on a line, every line in the row.
                    const QRect texte = mesure.boundingRect(QRect(0, 0, qMax(1, largeur), 10000),
                                                            Qt::TextWordWrap, cellule->text());
                    const bool uneLigne = texte.height() <= mesure.height();
                    if (texte.width() > largeur || (!uneLigne && texte.height() > g->rowHeight(ligne)))
                        noter(g, cellule->text(), texte.width() + image + 6, g->columnWidth(c));
                    continue;
                }
                const int faut = mesure.horizontalAdvance(cellule->text()) + image + 6;
                if (faut > g->columnWidth(c))
                    noter(g, cellule->text(), faut, g->columnWidth(c));
            }
        if (g->horizontalHeader()->isHidden())
            continue;
        const QHeaderView* entete = g->horizontalHeader();
        const int marge = g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete);
        for (int c = 0; c < g->columnCount(); ++c) {
            if (g->isColumnHidden(c) || entete->sectionSize(c) == 0 || !g->horizontalHeaderItem(c))
                continue;
            const QString texte = g->horizontalHeaderItem(c)->text();
            const int faut = entete->fontMetrics().horizontalAdvance(texte) + 2 * marge;
            if (!texte.isEmpty() && faut > entete->sectionSize(c))
                noter(g, QStringLiteral("column ") + texte, faut, entete->sectionSize(c));
        }
        if (g->horizontalScrollBar()->maximum() > 0)
            coupes.append(Nom(g) + QStringLiteral(": columns wider than the list"));
    }
    return coupes;
}

// The caption of `fenetre` when its frame's title bar cannot show it whole:
// the caption in bold, as title bars draw it, beside the window's icon and
// its three buttons, each about as wide as the bar is high.
QStringList TitreCoupe(QWidget& fenetre)
{
    QFont gras = fenetre.font();
    gras.setBold(true);
    const int barre = fenetre.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &fenetre);
    const int faut = QFontMetrics(gras).horizontalAdvance(fenetre.windowTitle()) + 4 * barre;
    if (faut <= fenetre.width())
        return {};
    return {QStringLiteral("%1 caption \"%2\": %3 px for %4")
                .arg(Nom(&fenetre), fenetre.windowTitle())
                .arg(fenetre.width())
                .arg(faut)};
}

// What `fenetre` shows cut, `liste` scrolled page by page through all its
// rows.
QStringList TextesCoupesToutesLignes(QWidget* fenetre, Grille& liste)
{
    QStringList coupes;
    for (int haut = 0; haut < std::max(1, liste.RowCount());) {
        liste.SetTopRow(haut);
        if (!AttendreFenetreStable(fenetre))
            coupes.append(Nom(fenetre) + QStringLiteral(": never settled"));
        for (const QString& coupe : TextesCoupes(fenetre))
            if (!coupes.contains(coupe))
                coupes.append(coupe);
        haut = std::max(haut + 1, liste.BottomRow() + 1);
    }
    return coupes;
}

// The first employee given long names (38 letters in all, as a married
// name and a compound first name make them): `avant` as it was, to be
// written back, and `e` as it is now.
bool DonnerNomsLongs(EnrPersonne* avant, EnrPersonne* e)
{
    if (!LireEnr(kFichierPersonnes, 1, avant))
        return false;
    *e = *avant;
    e->Nom_de_naissance = QStringLiteral("MONTMORENCY-WALDSTEIN");
    e->Prenom = QStringLiteral("Marie-Wilhelmine");
    return EcrireEnr(kFichierPersonnes, 1, *e);
}

// Whether each text fits column `colonne` of `grille` in `police`, as the
// cells are checked above.
QStringList TextesTropLarges(const Grille& grille, int colonne, const QFont& police, const QStringList& textes)
{
    QStringList coupes;
    for (const QString& texte : textes) {
        const int faut = QFontMetrics(police).horizontalAdvance(texte) + 6;
        if (faut > grille.columnWidth(colonne - 1))
            coupes.append(QStringLiteral("column %1 \"%2\": %3 px for %4")
                              .arg(colonne)
                              .arg(texte)
                              .arg(grille.columnWidth(colonne - 1))
                              .arg(faut));
    }
    return coupes;
}

// The picture of `fenetre` in the folder MIRTO_CAPTURES names, if any.
void Capturer(QWidget* fenetre, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("MIRTO_CAPTURES");
    if (dossier.isEmpty())
        return;
    QVERIFY(AttendreFenetreStable(fenetre));
    QVERIFY(fenetre->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png")));
}

} // namespace

class TestGeometrieFenetres : public QObject {
    Q_OBJECT
    std::unique_ptr<Environnement> env;
    std::unique_ptr<MDIFrmLesMenus> principale;
    std::shared_ptr<Dialogues> ancienDialogues;
    std::shared_ptr<Horloge> ancienneHorloge;

    QRect Ecran() const { return principale->screen()->availableGeometry(); }
    QRect Travail() const { return principale->Zone()->viewport()->rect(); }

    void Declencher(const QString& commande)
    {
        auto* action = principale->findChild<QAction*>(commande);
        QVERIFY2(action, qPrintable(commande));
        action->trigger();
        Traiter();
    }

    // A child window as it opens: inside the work area, nothing cut.
    void VerifierFille(QWidget* fille, const QString& capture)
    {
        QVERIFY(fille);
        auto* sous = qobject_cast<QMdiSubWindow*>(fille->parentWidget());
        QVERIFY(sous);
        Traiter();
        QVERIFY(AttendreFenetreStable(sous));
        QVERIFY2(Travail().contains(sous->geometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                                .arg(fille->objectName())
                                .arg(sous->x())
                                .arg(sous->y())
                                .arg(sous->width())
                                .arg(sous->height())
                                .arg(Travail().width())
                                .arg(Travail().height())));
        // Centred in the work area once it has its size, unless its edge
        // stops it.
        const QPoint ecart = sous->geometry().center() - Travail().center();
        QVERIFY2((qAbs(ecart.x()) <= 2 || sous->x() == Travail().left() || sous->geometry().right() == Travail().right())
                     && (qAbs(ecart.y()) <= 2 || sous->y() == Travail().top()
                         || sous->geometry().bottom() == Travail().bottom()),
                 qPrintable(QStringLiteral("%1 off centre by %2,%3").arg(fille->objectName()).arg(ecart.x()).arg(ecart.y())));
        if (!capture.isEmpty())
            Capturer(principale.get(), capture);
        QStringList coupes = TextesCoupes(fille);
        coupes += TextesCoupes(principale->statusBar());   // the window's help, in the status bar
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
    }

    // The editors shown as they are used: a record open for modification.
    static void Remplir(QDialog& d)
    {
        if (auto* modeles = qobject_cast<Gestion_Modeles*>(&d)) {
            modeles->ComboListeModeles->setCurrentIndex(modeles->ComboListeModeles->count() - 1);
            modeles->ComboListeModeles_Change();
            modeles->Cmd_Modifier->click();
        } else if (auto* lignes = qobject_cast<Gestion_cotisations*>(&d)) {
            lignes->ComboCodesCotisations->setCurrentIndex(lignes->ComboCodesCotisations->findText(QStringLiteral("ARRCO1")));
            lignes->ComboCodesCotisations_Click();
            lignes->Modifier_Click();
        }
        Traiter();
    }
    static void Abandonner(QDialog& d)
    {
        if (auto* modeles = qobject_cast<Gestion_Modeles*>(&d); modeles && modeles->Cmd_Abandonner->isEnabled())
            modeles->Cmd_Abandonner->click();
        else if (auto* lignes = qobject_cast<Gestion_cotisations*>(&d); lignes && lignes->Abandonner->isEnabled())
            lignes->Abandonner_Click();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(largeurEcran, hauteurEcran));
        env = std::make_unique<Environnement>();
        InstallerOuverturesFenetres();
        ancienDialogues = InstallerDialogues(std::make_shared<DialoguesIndulgents>());
        ancienneHorloge = InstallerHorloge(std::make_shared<HorlogeFixe>(
            QDateTime(QDate(2026, 1, 20), QTime(10, 30)), QStringLiteral("marie"), QStringLiteral("poste1")));
        // The first run opens the sample dossier the chooser proposes.
        const ScriptModal ancien = InstallerScriptModal([this](QDialog& d) {
            auto* choix = qobject_cast<ChoixSuffixe*>(&d);
            QVERIFY(choix);
            QVERIFY(AttendreFenetreStable(&d));
            QVERIFY2(Ecran().contains(d.frameGeometry()), "the chooser lies outside the screen");
            const QStringList coupes = TextesCoupes(&d);
            QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
            Capturer(&d, QStringLiteral("choix-dossier"));
            choix->OK->click();
        });
        principale = std::make_unique<MDIFrmLesMenus>();
        principale->MDIForm_Load();
        InstallerScriptModal(ancien);
        Traiter();
        QVERIFY(!LeDossier().CheminDossier.isEmpty());
    }
    void cleanupTestCase()
    {
        principale.reset();
        Traiter();
        InstallerHorloge(ancienneHorloge);
        InstallerDialogues(ancienDialogues);
        env.reset();
    }

    // With no placement kept, the main window takes most of the screen, and
    // so does its normal placement, where it goes back when restored and
    // stays where nothing maximises it.
    void fenetrePrincipale()
    {
        QVERIFY(AttendreFenetreStable(principale.get()));
        const QRect g = principale->isMaximized() ? principale->normalGeometry() : principale->frameGeometry();
        QVERIFY2(Ecran().contains(g), "the main window lies outside the screen");
        QVERIFY2(g.width() >= Ecran().width() * 9 / 10 && g.height() >= Ecran().height() * 9 / 10,
                 qPrintable(QStringLiteral("%1 x %2").arg(g.width()).arg(g.height())));
        const QStringList coupes = TextesCoupes(principale.get());
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
    }

    void modales_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("capture");
        QTest::newRow("employer") << "Association_Employeur" << "parametres-employeur";
        QTest::newRow("employees") << "Personnel_remunere" << "salaries";
        QTest::newRow("funds") << "Gestion_des_caisses" << "";
        QTest::newRow("line types") << "GestionDesCotisations" << "lignes-bulletin";
        QTest::newRow("trainers") << "Mnu_Assiette_Formateurs" << "";
        QTest::newRow("templates") << "Mnu_ModelesBulletin" << "modeles";
        QTest::newRow("export") << "mnu_divers_exportations" << "";
        QTest::newRow("currency") << "Config_euro" << "";
        QTest::newRow("printing font") << "Config_impression" << "";
    }
    // A modal window opens over the main window, whole on the screen.
    void modales()
    {
        QFETCH(QString, commande);
        QFETCH(QString, capture);
        bool vue = false;
        const ScriptModal ancien = InstallerScriptModal([&](QDialog& d) {
            if (vue) {   // a window the first one opens
                d.reject();
                return;
            }
            vue = true;
            Remplir(d);
            QVERIFY(AttendreFenetreStable(&d));
            const QRect g = d.frameGeometry();
            const QRect ecran = Ecran();
            if (!ecran.contains(g))
                QFAIL(qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside the screen")
                                     .arg(QString::fromLatin1(d.metaObject()->className()))
                                     .arg(g.x())
                                     .arg(g.y())
                                     .arg(g.width())
                                     .arg(g.height())));
            // Centred over the main window, unless the screen's edge stops it.
            const QPoint ecart = g.center() - principale->frameGeometry().center();
            QVERIFY2(qAbs(ecart.x()) <= 2 || g.left() == ecran.left() || g.right() == ecran.right(),
                     qPrintable(QString::number(ecart.x())));
            QVERIFY2(qAbs(ecart.y()) <= 2 || g.top() == ecran.top() || g.bottom() == ecran.bottom(),
                     qPrintable(QString::number(ecart.y())));
            if (!capture.isEmpty())
                Capturer(&d, capture);
            QStringList coupes = TextesCoupes(&d);
            coupes += TextesCoupes(principale->statusBar());
            coupes += TitreCoupe(d);
            Abandonner(d);
            d.reject();
            if (!coupes.isEmpty())
                QFAIL(qPrintable(coupes.join(QLatin1Char('\n'))));
        });
        Declencher(commande);
        InstallerScriptModal(ancien);
        QVERIFY(vue);
    }

    void filles_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("capture");
        QTest::newRow("dashboard") << "StatistiquesDossier" << "Stat" << "fenetre-principale";
        QTest::newRow("staff list") << "Liste_personnel_remunere" << "liste_personnel" << "liste-personnel";
        QTest::newRow("line-type list") << "Liste_Lignes_Bulletins" << "Liste_Cotisations" << "";
        QTest::newRow("payslips") << "Gestion_des_bulletins" << "Gestion_bulletins" << "";
        QTest::newRow("payslip list") << "Liste_des_Bulletins" << "ListeBulletins" << "liste-bulletins";
        QTest::newRow("summary") << "Recapitulatifs" << "Recapitulatif1" << "recapitulatif";
        QTest::newRow("about") << "A_propos_de" << "APropos" << "";
    }
    // A child window opens inside the work area, its texts whole.
    void filles()
    {
        QFETCH(QString, commande);
        QFETCH(QString, classe);
        QFETCH(QString, capture);
        Declencher(QStringLiteral("ToutFermer"));
        Declencher(commande);
        QWidget* fille = nullptr;
        for (QMdiSubWindow* sous : principale->Zone()->subWindowList())
            if (sous->widget() && classe == QLatin1String(sous->widget()->metaObject()->className()))
                fille = sous->widget();
        // The summary as the user reads it: the whole year computed.
        if (auto* recapitulatif = qobject_cast<Recapitulatif1*>(fille)) {
            recapitulatif->MoisFeuille[0]->setCurrentIndex(0);
            recapitulatif->MoisFeuille[1]->setCurrentIndex(11);
            recapitulatif->OK_Click();
            Traiter();
        }
        VerifierFille(fille, capture);
    }

    // A window larger than its area, centred while it is being built, is
    // brought down to the area and shown inside it.
    void fenetreTropGrande_data()
    {
        QTest::addColumn<bool>("fille");
        QTest::newRow("modal window") << false;
        QTest::newRow("child window") << true;
    }
    void fenetreTropGrande()
    {
        QFETCH(bool, fille);
        Declencher(QStringLiteral("ToutFermer"));
        if (!fille) {
            QDialog d(principale.get());
            d.resize(Ecran().width() + 300, Ecran().height() + 200);
            CentrerFeuilleSur(&d, principale.get());
            d.show();
            QVERIFY(AttendreFenetreStable(&d));
            QVERIFY2(Ecran().contains(d.frameGeometry()), "outside the screen");
            return;
        }
        auto* f = new QWidget;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->resize(Travail().width() + 300, Travail().height() + 200);
        AjusterFeuille(f, 100000, true);
        AfficherFenetreFille(f);
        auto* sous = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        QVERIFY(sous);
        QVERIFY(AttendreFenetreStable(sous));
        QVERIFY2(Travail().contains(sous->geometry()), "outside the work area");
        sous->close();
        Traiter();
    }

    // The line-forcing dialog: its mnemonics lead to their boxes, a label of
    // any length up to the box's maximum shows whole.
    void forcageLigne_data()
    {
        QTest::addColumn<QString>("libelle");
        QTest::newRow("short") << "Complémentaire santé";
        QTest::newRow("long") << "Contribution d'équilibre général T1";
    }
    void forcageLigne()
    {
        QFETCH(QString, libelle);
        LigneBulletin ligne;
        ligne.Code = QStringLiteral("MUTUELLE");
        ligne.Libelle = libelle;
        ligne.TypeCalcul = 1;
        bool vu = false;
        const ScriptModal ancien = InstallerScriptModal([&](QDialog& d) {
            vu = true;
            QVERIFY(AttendreFenetreStable(&d));
            QVERIFY2(Ecran().contains(d.frameGeometry()), "outside the screen");
            const QStringList coupes = TextesCoupes(&d);
            d.reject();
            QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
        });
        Forcage_ligne_bulletin dialogue(ligne, principale.get());
        dialogue.Executer();
        InstallerScriptModal(ancien);
        QVERIFY(vu);
    }

    // A payslip opened from the payslip list asks its questions (a later
    // payslip of the year exists; recompute?) over a payslip window already
    // placed: inside the work area and centred in it, as it then stays.
    void bulletinDepuisLaListePlaceAvantSesQuestions()
    {
        Declencher(QStringLiteral("ToutFermer"));
        Declencher(QStringLiteral("Liste_des_Bulletins"));
        ListeBulletins* liste = Fille<ListeBulletins>(*principale);
        QVERIFY(liste);
        Traiter();
        // The employee's first payslip of the year: later ones exist.
        const int numero = liste->ListBulletins->CellText(1, ColonnesListeBulletins::Numero).toInt();
        QVERIFY(numero > 0);
        struct Placements final : Dialogues {
            std::function<QString()> placement;
            QStringList vus;
            void Message(const QString&, const QString&, IconeMessage) override { vus << placement(); }
            bool Question(const QString&, const QString&, IconeMessage, bool) override
            {
                vus << placement();
                return false;
            }
            Reponse QuestionAvecAnnuler(const QString&, const QString&, IconeMessage, Reponse) override
            {
                vus << placement();
                return Reponse::Annuler;
            }
            QString FichierEnregistrer(const DemandeFichier&) override { return QString(); }
            QString FichierOuvrir(const DemandeFichier&) override { return QString(); }
            QString ChoisirDossier(const QString&, const QString&) override { return QString(); }
        };
        auto placements = std::make_shared<Placements>();
        // Where the payslip window stands, "" when inside the work area and
        // centred in it (within a pixel).
        placements->placement = [this] {
            Gestion_bulletins* f = Fille<Gestion_bulletins>(*principale);
            auto* sous = f ? qobject_cast<QMdiSubWindow*>(f->parentWidget()) : nullptr;
            if (!sous)
                return QStringLiteral("no payslip window");
            const QRect g = sous->geometry();
            const QPoint ecart = g.center() - Travail().center();
            if (Travail().contains(g) && qAbs(ecart.x()) <= 1 && qAbs(ecart.y()) <= 1)
                return QString();
            return QStringLiteral("%1,%2 %3x%4 in %5x%6")
                .arg(g.x())
                .arg(g.y())
                .arg(g.width())
                .arg(g.height())
                .arg(Travail().width())
                .arg(Travail().height());
        };
        const std::shared_ptr<Dialogues> avant = InstallerDialogues(placements);
        liste->ListBulletins->SetSelectedRow(0);
        OuvrirBulletinDepuisListe(CodesAction::Modifier, numero);
        Traiter();
        InstallerDialogues(avant);
        const QStringList vus = placements->vus;
        // The payslip opened for modification is left, so that every window closes.
        if (Gestion_bulletins* f = Fille<Gestion_bulletins>(*principale); f && f->Abandonner->isEnabled())
            f->Abandonner->click();
        Traiter();
        Declencher(QStringLiteral("ToutFermer"));
        QVERIFY(!Fille<ListeBulletins>(*principale));
        QVERIFY(!vus.isEmpty());
        for (const QString& place : vus)
            QVERIFY2(place.isEmpty(), qPrintable(place));
    }

    // The payslip list opens listed, its totals row in view, as after "Lister".
    void listeBulletinsSurTotaux()
    {
        Declencher(QStringLiteral("ToutFermer"));
        Declencher(QStringLiteral("Liste_des_Bulletins"));
        ListeBulletins* liste = Fille<ListeBulletins>(*principale);
        QVERIFY(liste);
        QVERIFY(AttendreFenetreStable(liste));
        const Grille& g = *liste->ListBulletins;
        QVERIFY(g.RowCount() > 20);
        QCOMPARE(g.CellText(g.RowCount(), 4), QStringLiteral("TOTAUX"));
        QVERIFY2(g.verticalScrollBar()->maximum() > 0, "the list fits: nothing to show");
        QCOMPARE(g.BottomRow(), g.RowCount() - 1);
    }

    // A first name as long as the payslip holds (25 wide capitals) is cut in
    // its own cell: the name column keeps the width it has with short first
    // names, and the taxable column stays in view, with no horizontal
    // scroll bar.
    void listeBulletinsPrenomLong()
    {
        Declencher(QStringLiteral("ToutFermer"));
        Declencher(QStringLiteral("Liste_des_Bulletins"));
        ListeBulletins* liste = Fille<ListeBulletins>(*principale);
        QVERIFY(liste);
        QVERIFY(AttendreFenetreStable(liste));
        const int nom = liste->ListBulletins->columnWidth(1);
        const int numero = liste->ListBulletins->CellText(1, ColonnesListeBulletins::Numero).toInt();
        EnrBulletin b;
        QVERIFY(LireEnr(kFichierBulletins, numero, &b));
        const EnrBulletin avant = b;
        b.Prenom = QStringLiteral("W").repeated(25);
        QVERIFY(EcrireEnr(kFichierBulletins, numero, b));
        liste->Lister_Click();
        QVERIFY(AttendreFenetreStable(liste));
        const Grille& g = *liste->ListBulletins;
        const int largeurPrenom = g.columnWidth(2);
        const bool montre = g.CellText(1, 3) == b.Prenom;
        const int nomApres = g.columnWidth(1);
        const int droiteImposable = g.columnViewportPosition(7) + g.columnWidth(7);
        const int vue = g.viewport()->width();
        const int defilement = g.horizontalScrollBar()->maximum();
        QVERIFY(EcrireEnr(kFichierBulletins, numero, avant));
        liste->Lister_Click();
        Traiter();
        QVERIFY(montre);
        QCOMPARE(nomApres, nom);
        QVERIFY2(droiteImposable <= vue, qPrintable(QStringLiteral("%1 px of %2").arg(droiteImposable).arg(vue)));
        QCOMPARE(defilement, 0);
        QVERIFY2(largeurPrenom < QFontMetrics(g.font()).horizontalAdvance(b.Prenom),
                 qPrintable(QString::number(largeurPrenom)));
    }

    // Two lists at their edges: the payslip list dragged to its smallest
    // size, each month list at least as wide as it asks to be, so that its
    // longest month shows whole; the staff list, at the size it opens with,
    // showing an employee code of eight wide capitals whole.
    void listesAuxLimites_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<bool>("minimale");
        QTest::addColumn<QString>("code");
        QTest::newRow("payslip list, minimum size") << "Liste_des_Bulletins" << true << "";
        QTest::newRow("summary, minimum size") << "Recapitulatifs" << true << "";
        QTest::newRow("staff list, widest code") << "Liste_personnel_remunere" << false << "WWWWWWWW";
    }
    void listesAuxLimites()
    {
        QFETCH(QString, commande);
        QFETCH(bool, minimale);
        QFETCH(QString, code);
        Declencher(QStringLiteral("ToutFermer"));
        EnrPersonne avant;
        QVERIFY(LireEnr(kFichierPersonnes, 1, &avant));
        if (!code.isEmpty()) {
            EnrPersonne e = avant;
            e.CodeSalarie = code;
            QVERIFY(EcrireEnr(kFichierPersonnes, 1, e));
        }
        Declencher(commande);
        QMdiSubWindow* sous = principale->Zone()->activeSubWindow();
        QWidget* fille = sous ? sous->widget() : nullptr;
        Grille* g = fille ? fille->findChild<Grille*>() : nullptr;
        QStringList coupes;
        if (g) {
            if (minimale)
                sous->resize(10, 10);   // grows back to the minimum size
            if (!AttendreFenetreStable(fille))
                coupes << Nom(fille) + QStringLiteral(": never settled");
            coupes += TextesCoupesToutesLignes(fille, *g);
            if (auto* liste = qobject_cast<ListeBulletins*>(fille))
                for (const QComboBox* mois : liste->MoisFeuille)
                    if (mois->width() < mois->sizeHint().width())
                        coupes.append(QStringLiteral("month list %1 px for %2").arg(mois->width()).arg(mois->sizeHint().width()));
            if (!code.isEmpty()) {
                const int ligne = LigneDeTexte(*g, 1, code);
                if (ligne < 0)
                    coupes.append(code + QStringLiteral(" not listed"));
                else
                    coupes += TextesTropLarges(*g, 1, g->item(ligne, 0)->font(), {code});
            }
        }
        QVERIFY(EcrireEnr(kFichierPersonnes, 1, avant));
        Declencher(QStringLiteral("ToutFermer"));
        QVERIFY2(g, qPrintable(commande));
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
    }

    // The staff list with an employee of long names beside short jobs: the
    // name column takes what the job column can spare, so that the list
    // widened to the work area shows the name whole, where two even halves
    // still cut it.
    void listePersonnelNomLong()
    {
        Declencher(QStringLiteral("ToutFermer"));
        EnrPersonne avant;
        EnrPersonne e;
        QVERIFY(DonnerNomsLongs(&avant, &e));
        Declencher(QStringLiteral("Liste_personnel_remunere"));
        QMdiSubWindow* sous = principale->Zone()->activeSubWindow();
        Grille* g = sous ? sous->widget()->findChild<Grille*>() : nullptr;
        QStringList coupes;
        const QString nom = e.Nom_de_naissance + QLatin1Char(' ') + e.Prenom;
        if (g) {
            sous->showMaximized();
            if (!AttendreFenetreStable(sous))
                coupes << QStringLiteral("never settled");
            const int ligne = LigneDeTexte(*g, 2, nom);
            if (ligne < 0)
                coupes << nom + QStringLiteral(" not listed");
            else
                coupes += TextesTropLarges(*g, 2, g->item(ligne, 1)->font(), {nom});
        }
        QVERIFY(EcrireEnr(kFichierPersonnes, 1, avant));
        Declencher(QStringLiteral("ToutFermer"));
        QVERIFY(g);
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
    }

    // The summary for an employee of long names: the window grows to show
    // the name whole beside its controls, as it opens (about its centre)
    // and at its smallest, and stays in the work area.
    void recapitulatifNomLong_data()
    {
        QTest::addColumn<bool>("minimale");
        QTest::newRow("as opened") << false;
        QTest::newRow("minimum size") << true;
    }
    void recapitulatifNomLong()
    {
        QFETCH(bool, minimale);
        Declencher(QStringLiteral("ToutFermer"));
        EnrPersonne avant;
        EnrPersonne e;
        QVERIFY(DonnerNomsLongs(&avant, &e));
        Declencher(QStringLiteral("Recapitulatifs"));
        auto* recapitulatif = Fille<Recapitulatif1>(*principale);
        auto* sous = recapitulatif ? qobject_cast<QMdiSubWindow*>(recapitulatif->parentWidget()) : nullptr;
        QStringList coupes;
        QRect place;
        if (sous) {
            if (minimale)
                sous->resize(10, 10);   // grows back to the minimum size
            const bool ouverteStable = AttendreFenetreStable(sous);
            recapitulatif->CodeSalarie->setCurrentText(ChampsEnr::SansBlancsFinals(avant.CodeSalarie));
            const bool stable = AttendreFenetreStable(sous) && ouverteStable;
            coupes = TextesCoupes(recapitulatif, recapitulatif->findChild<Grille*>());
            if (!stable)
                coupes << QStringLiteral("never settled");
            place = sous->geometry();
        }
        const QString nom = recapitulatif ? recapitulatif->NomSalarie->text() : QString();
        QVERIFY(EcrireEnr(kFichierPersonnes, 1, avant));
        Declencher(QStringLiteral("ToutFermer"));
        QVERIFY(sous);
        QCOMPARE(nom, e.Nom_de_naissance + QLatin1Char(' ') + e.Prenom);
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
        const QString ou = QStringLiteral("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(
            place.height());
        QVERIFY2(Travail().contains(place), qPrintable(ou));
        // Opened centred, it grew about its centre.
        if (!minimale)
            QVERIFY2(qAbs(place.center().x() - Travail().center().x()) <= 1, qPrintable(ou));
    }

    // The payslip grid at the size the window opens with and at its minimum
    // size: the label column takes the width the others leave, no header is
    // cut, and the line editor's boxes lie exactly over their cells without
    // moving any column.
    void grilleBulletin_data()
    {
        QTest::addColumn<bool>("minimale");
        QTest::newRow("as opened") << false;
        QTest::newRow("minimum size") << true;
    }
    void grilleBulletin()
    {
        QFETCH(bool, minimale);
        Declencher(QStringLiteral("ToutFermer"));
        Declencher(QStringLiteral("Gestion_des_bulletins"));
        Gestion_bulletins* f = Fille<Gestion_bulletins>(*principale);
        QVERIFY(f);
        auto* sous = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        if (minimale) {
            sous->resize(10, 10);   // grows back to the minimum size
            QVERIFY(AttendreFenetreStable(sous));
        }
        f->NumeroBulletin->setText(QStringLiteral("1"));
        f->ModifierBulletin_Click();
        f->SSTab1->setCurrentIndex(1);
        Traiter();
        QVERIFY(AttendreFenetreStable(sous));
        if (!minimale)
            Capturer(principale.get(), QStringLiteral("bulletin"));
        Grille& g = *f->ListeCotisations;
        QStringList coupes = TextesCoupes(f, &g);
        coupes += TextesCoupes(principale->statusBar());   // the lines tab's help
        // The totals' labels are the program's own: whole at the size the window opens with.
        for (int i = 0; i < g.RowCount() && !minimale; ++i)
            if (g.CellText(i + 1, 8).startsWith(QLatin1String("LF-"))) {
                const QTableWidgetItem* libelle = g.item(i, 1);
                const int faut = QFontMetrics(libelle->font()).horizontalAdvance(libelle->text()) + 6;
                if (faut > g.columnWidth(1))
                    coupes.append(QStringLiteral("total \"%1\": %2 px for %3").arg(libelle->text()).arg(g.columnWidth(1)).arg(faut));
            }
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));

        QVERIFY(g.RowCount() > 5);
        int largeurs = 0, plusLarge = 0;
        QVector<int> avant;
        for (int c = 0; c < 7; ++c) {
            avant.append(g.columnWidth(c));
            largeurs += g.columnWidth(c);
            if (c != 1)
                plusLarge = qMax(plusLarge, g.columnWidth(c));
        }
        QVERIFY2(g.columnWidth(1) >= plusLarge, qPrintable(QString::number(g.columnWidth(1))));
        QVERIFY2(largeurs <= g.viewport()->width() && largeurs >= g.viewport()->width() - g.verticalScrollBar()->sizeHint().width() - 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(largeurs).arg(g.viewport()->width())));

        const int ligne = LigneDeTexte(g, 1, QStringLiteral("SALBASE"));
        QVERIFY(ligne >= 0);
        g.SetSelectedRow(ligne);
        f->ListeCotisations_RowChange();
        f->ColonneCourante = 1;
        f->ListeCotisations_ModifierLigne();
        QVERIFY(f->SaisieLigneOuverte());
        QVERIFY(AttendreFenetreStable(sous));
        for (int c = 0; c < 7; ++c)
            QCOMPARE(g.columnWidth(c), avant[c]);
        const auto cellule = [&](int colonne) { return g.visualRect(g.model()->index(ligne, colonne - 1)); };
        QWidget* code = f->ComboCodesCotisations;
        QWidget* bouton = g.viewport()->findChild<QToolButton*>();
        QVERIFY(bouton);
        QCOMPARE(code->x(), cellule(1).x());
        QCOMPARE(code->width() + bouton->width(), cellule(1).width());
        const QList<QLineEdit*> zones = g.viewport()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(zones.size(), 6);
        for (QLineEdit* zone : zones) {
            int colonne = 0;
            for (int c = 2; c <= 7; ++c)
                if (cellule(c).x() == zone->x())
                    colonne = c;
            QVERIFY2(colonne > 0, qPrintable(zone->objectName()));
            QCOMPARE(zone->width(), cellule(colonne).width());
        }
        const QStringList editeur = TextesCoupes(g.viewport(), &g);
        QVERIFY2(editeur.isEmpty(), qPrintable(editeur.join(QLatin1Char('\n'))));
        f->FermerSaisieLigne();

        // The editor of a new row, at the end of the list, lies whole in
        // the list's view, however much of the row the view showed: the
        // window a pixel higher each time, over a row's height.
        f->AjouterLigne_Click();
        QStringList dehors;
        const int hauteur = sous->height();
        for (int plus = 0; plus <= g.rowHeight(g.RowCount() - 1) + 2; ++plus) {
            f->FermerSaisieLigne();
            sous->resize(sous->width(), hauteur + plus);
            QVERIFY(AttendreFenetreStable(sous));
            g.scrollToBottom();
            g.SetSelectedRow(g.RowCount() - 1);
            f->ListeCotisations_RowChange();
            f->ListeCotisations_ModifierLigne();
            QVERIFY(AttendreFenetreStable(sous));
            QVERIFY(f->SaisieLigneOuverte());
            for (QWidget* boite : g.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (boite->isVisible() && !g.viewport()->rect().contains(boite->geometry()))
                    dehors.append(QStringLiteral("%1 at %2,%3 %4x%5 in a view of %6x%7")
                                      .arg(Nom(boite))
                                      .arg(boite->x())
                                      .arg(boite->y())
                                      .arg(boite->width())
                                      .arg(boite->height())
                                      .arg(g.viewport()->width())
                                      .arg(g.viewport()->height()));
        }
        f->FermerSaisieLigne();
        sous->resize(sous->width(), hauteur);
        QVERIFY(AttendreFenetreStable(sous));
        QVERIFY2(dehors.isEmpty(), qPrintable(dehors.join(QLatin1Char('\n'))));

        // Amounts down to -999 999,99 whole, in the bold of the totals too.
        QFont gras = g.font();
        gras.setBold(true);
        QStringList montants;
        for (int c : {3, 5, 7})
            montants += TextesTropLarges(g, c, gras, {FormaterNombre(-999999.99, QStringLiteral("0.00"))});
        QVERIFY2(montants.isEmpty(), qPrintable(montants.join(QLatin1Char('\n'))));

        // The header and paid-leave tabs, whole at that size too.
        for (int onglet : {0, 2}) {
            f->SSTab1->setCurrentIndex(onglet);
            QVERIFY(AttendreFenetreStable(sous));
            const QStringList onglets = TextesCoupes(f->SSTab1->currentWidget());
            QVERIFY2(onglets.isEmpty(), qPrintable(onglets.join(QLatin1Char('\n'))));
        }
        f->Abandonner_Click();
        Traiter();
    }

    // The line-type editor shows every stored line type whole, and, for a
    // new one, every category with each of its calculation types and the
    // bases that type offers: each list shows its current text and its
    // widest item whole.
    void editeurLignes()
    {
        QStringList coupes;
        bool vu = false;
        const ScriptModal ancien = InstallerScriptModal([&](QDialog& d) {
            auto* f = qobject_cast<Gestion_cotisations*>(&d);
            if (vu || !f) {
                d.reject();
                return;
            }
            vu = true;
            const auto noter = [&](const QString& etat) {
                Traiter();
                if (!AttendreFenetreStable(f))
                    coupes.append(etat + QStringLiteral(": never settled"));
                for (const QString& coupe : TextesCoupes(f))
                    coupes.append(etat + QStringLiteral(": ") + coupe);
            };
            for (int i = 0; i < f->ComboCodesCotisations->count(); ++i) {
                f->ComboCodesCotisations->setCurrentIndex(i);
                f->ComboCodesCotisations_Click();
                noter(f->ComboCodesCotisations->currentText());
            }
            f->AjouterCotisations_Click();
            for (int categorie = 0; categorie < f->Combo_CategorieLignes->count(); ++categorie) {
                f->Combo_CategorieLignes->setCurrentIndex(categorie);
                f->Combo_CategorieLignes_Click();
                for (int type = 0; type < f->ComboType_de_calcul->count(); ++type) {
                    f->ComboType_de_calcul->setCurrentIndex(type);
                    f->ComboType_de_calcul_Click();
                    noter(f->ComboType_de_calcul->currentText());
                }
            }
            Abandonner(d);
            d.reject();
        });
        Declencher(QStringLiteral("GestionDesCotisations"));
        InstallerScriptModal(ancien);
        QVERIFY(vu);
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
    }

    // The line-type chooser as it opens and at its minimum size: codes,
    // labels, section titles and figures whole in every row, an amount of
    // -999 999,99 too.
    void choixLignes_data()
    {
        QTest::addColumn<bool>("minimale");
        QTest::newRow("as opened") << false;
        QTest::newRow("minimum size") << true;
    }
    void choixLignes()
    {
        QFETCH(bool, minimale);
        Declencher(QStringLiteral("ToutFermer"));
        bool vu = false;
        const ScriptModal ancien = InstallerScriptModal([&](QDialog& d) {
            vu = true;
            auto* choix = qobject_cast<ChoixCotisation*>(&d);
            QVERIFY(choix);
            if (minimale)
                d.resize(10, 10);   // grows back to the minimum size
            QVERIFY(AttendreFenetreStable(&d));
            const QRect g = d.frameGeometry();
            QStringList coupes;
            if (!Ecran().contains(g))
                coupes.append(QStringLiteral("at %1,%2 %3x%4, outside the screen").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
            coupes += TextesCoupesToutesLignes(&d, *choix->ListCotisations);
            const QString montant = FormaterNombre(-999999.99, QStringLiteral("#,##0.00")) + QStringLiteral(" EUR");
            for (int colonne : {3, 4})
                coupes += TextesTropLarges(*choix->ListCotisations, colonne, choix->ListCotisations->font(), {montant});
            d.reject();
            QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
        });
        ChoixCotisation::Choisir(principale.get(), QString(), true);
        InstallerScriptModal(ancien);
        QVERIFY(vu);
    }

    // The sample dossier's payslip whose year's taxable total is the
    // highest, printed: every cell of its tables shows its text whole, an
    // amount on one line with its currency. With MIRTO_CAPTURES, its PDF's
    // first page is kept there as the README's picture of a printed payslip.
    void bulletinImprime()
    {
        Declencher(QStringLiteral("ToutFermer"));
        int numero = 0;
        double plusHaut = 0;
        for (int n = 1; n <= LeDossier().NbBulletins; ++n) {
            EnrBulletin b;
            QVERIFY(LireEnr(kFichierBulletins, n, &b));
            const double imposable = CumulsAnnee(n, b.NumeroSalarie, b.Periode.left(4)).CumulImposable;
            if (imposable > plusHaut) {
                plusHaut = imposable;
                numero = n;
            }
        }
        QVERIFY2(plusHaut >= 10000, qPrintable(QString::number(plusHaut)));
        AfficherBulletinImprime(numero);
        DocumentImprimable& document = *PrintPreviewMDI::Instance().VSPrinter1;
        QCOMPARE(document.Pages().size(), 1);
        QTemporaryDir dossier;
        const QString pdf = dossier.filePath(QStringLiteral("bulletin.pdf"));
        const LecturePdf lecture = EcrireEtLirePdf(document, pdf);
        QVERIFY2(lecture.erreur.isEmpty(), qPrintable(lecture.erreur));

        static const QRegularExpression montant(QStringLiteral("^-?[0-9 \\x{00A0}]+,[0-9]+( [A-Z]+)?$"));
        const PageDocument& page = document.Pages().first();
        QStringList problemes;
        QSet<QString> vus;
        for (const ElementPage& e : page.elements) {
            if (e.genre != ElementPage::Genre::Texte || e.decoupe.isEmpty() || vus.contains(e.texte))
                continue;
            vus.insert(e.texte);
            if (montant.match(e.texte).hasMatch() || !e.texte.contains(QLatin1Char(' '))) {
                problemes += TextesHorsCellule(page, lecture, e.texte);
                continue;
            }
            // A label may wrap: each of its words inside its cell.
            const QRectF cellule(e.decoupe.topLeft() / 20.0, e.decoupe.size() / 20.0);
            for (const QString& mot : e.texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool dedans = false;
                for (const QRectF& boite : BoitesSurUneLigne(lecture, mot))
                    dedans = dedans || cellule.adjusted(-0.2, -0.2, 0.2, 0.2).contains(boite);
                if (!dedans)
                    problemes.append(QStringLiteral("\"%1\" of \"%2\" out of its cell").arg(mot, e.texte));
            }
        }
        QVERIFY2(problemes.isEmpty(), qPrintable(problemes.join(QLatin1Char('\n'))));

        const QString captures = qEnvironmentVariable("MIRTO_CAPTURES");
        if (!captures.isEmpty()) {
            QProcess pdftoppm;
            pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), pdf,
                                                       captures + QStringLiteral("/bulletin-pdf")});
            QVERIFY(pdftoppm.waitForFinished(60000) && pdftoppm.exitCode() == 0);
        }
        PrintPreviewMDI::Decharger();
    }
};

// The screen is set before the application starts: the offscreen platform
// reads its screens from a file.
int main(int argc, char** argv)
{
    // MIRTO_ECRAN ("1920x1080") shows the windows on another screen.
    const QStringList ecran = qEnvironmentVariable("MIRTO_ECRAN").split(QLatin1Char('x'));
    if (ecran.size() == 2 && ecran[0].toInt() > 0 && ecran[1].toInt() > 0) {
        largeurEcran = ecran[0].toInt();
        hauteurEcran = ecran[1].toInt();
    }
    QTemporaryFile config;
    if (!config.open())
        return 2;
    config.write(QStringLiteral(R"({"screens": [{"name": "ecran", "x": 0, "y": 0, "width": %1, "height": %2,
                                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(largeurEcran)
                     .arg(hauteurEcran)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication application(argc, argv);
    TestGeometrieFenetres test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_geometrie_fenetres.moc"
