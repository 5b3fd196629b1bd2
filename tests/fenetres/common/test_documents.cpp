// The standard page set-up, the employer block, the PDF export and the print
// preview window.
#include "FenetreStable.h"
#include "DialoguesScriptes.h"
#include "noyau/common/Catalogue.h"
#include "fenetres/common/Documents.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "fenetres/common/FrmImages.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/ApercuDocument.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "noyau/platform/FichiersDurables.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/platform/Shell.h"
#include "noyau/platform/Unites.h"
#include "../platform/test_document_outils.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A Shell whose RevelerFichier only records the path asked for and answers `accepte`.
class ShellEnregistre final : public Shell {
public:
    QStringList reveles;
    bool accepte = true;   // false: no file manager answers
    bool RevelerFichier(const QString& chemin) override
    {
        reveles.append(chemin);
        return accepte;
    }
};

struct ShellDeTest {
    // Members are initialised in declaration order, so `shell` exists before `ancien` installs it.
    // The destructor puts the previous shell back.
    std::shared_ptr<ShellEnregistre> shell = std::make_shared<ShellEnregistre>();
    std::shared_ptr<Shell> ancien = InstallerShell(shell);
    ~ShellDeTest() { InstallerShell(ancien); }
};

struct ScriptPopupDeTest {
    ScriptMenu ancien;
    // Installs `script` for popup menus and puts the previous one back when destroyed.
    explicit ScriptPopupDeTest(ScriptMenu script) : ancien(InstallerScriptMenu(std::move(script))) {}
    ~ScriptPopupDeTest() { InstallerScriptMenu(ancien); }
};

// Records the modal dialogs run and rejects them.
struct ModauxRefuses {
    QStringList classes;
    // `classes` is declared first, so it exists before the script that appends to it is installed.
    // Rejecting each dialog keeps any modal from waiting for a user.
    ScriptModal ancien = InstallerScriptModal([this](QDialog& dialogue) {
        classes.append(QString::fromLatin1(dialogue.metaObject()->className()));
        dialogue.reject();
    });
    ~ModauxRefuses() { InstallerScriptModal(ancien); }
};


// Converts centimetres to twips and allows under half a twip on each of the four edges. For
// example, gauche 1 is expected at kTwipsParCentimetre twips.
bool ZoneEnCm(const QRectF& zone, double gauche, double haut, double largeur, double hauteur)
{
    const QRectF attendue(gauche * kTwipsParCentimetre, haut * kTwipsParCentimetre, largeur * kTwipsParCentimetre,
                          hauteur * kTwipsParCentimetre);
    return qAbs(zone.left() - attendue.left()) < 0.5 && qAbs(zone.top() - attendue.top()) < 0.5
           && qAbs(zone.width() - attendue.width()) < 0.5 && qAbs(zone.height() - attendue.height()) < 0.5;
}

QByteArray Lire(const QString& chemin)
{
    QFile fichier(chemin);
    // A file that cannot be opened reads as empty.
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// A dossier "ABC" open, its documents root in `racine`.
void OuvrirDossier(const QString& racine)
{
    // The export location ends with '/'. The name is padded to 40, as a record field is. The name,
    // suffix and postal code give the output folder enregistrerPdf expects: "Gestion/PAROISSE
    // SAINT-SULPICE-ABC-75006/".
    LesParametres().EmplacementExportations = racine + '/';
    LeDossier().SuffixeDossier = QStringLiteral("ABC");
    LeDossier().DossierCourant.Nom = QStringLiteral("PAROISSE SAINT-SULPICE").leftJustified(40);
    LeDossier().DossierCourant.CodePostal = QStringLiteral("75006");
}

void DocumentDeDeuxPages(Document& document)
{
    // One text box on the first page, then NewPage adds an empty second page before EndDoc.
    document.StartDoc();
    document.TextBox(QStringLiteral("premiere"), "1cm", "1cm", "5cm", "1cm");
    document.NewPage();
    document.EndDoc();
}
}

class TestDocuments : public QObject {
    Q_OBJECT
    std::unique_ptr<ZoneFillesDeTest> fenetre;
    QMdiArea* zone = nullptr;

private slots:
    void init()
    {
        // Global state is reset, and a new MDI window gives each test an empty zone.
        ReinitialiserEtat();
        fenetre = std::make_unique<ZoneFillesDeTest>();
        zone = &fenetre->zone;
    }
    void cleanup()
    {
        // The preview is unloaded before the window and its zone go, so each test gets a new
        // preview.
        PrintPreviewMDI::Decharger();
        fenetre.reset();
        InjectionPannes::Desactiver();
    }

    void preparerDocument_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<QString>("marge");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("droite");   // cm
        QTest::addColumn<double>("bas");
        // The left margin is always 1 cm and the top is the margin given. The right and bottom
        // margins swap with orientation: 1 and 1.5 cm in portrait, 1.5 and 1 cm in landscape.
        QTest::newRow("portrait") << true << "2cm" << 0 << 1.0 << 1.5;
        QTest::newRow("paysage") << false << "4cm" << 1 << 1.5 << 1.0;
    }
    void preparerDocument()
    {
        QFETCH(bool, portrait);
        QFETCH(QString, marge);
        QFETCH(int, orientation);
        QFETCH(double, droite);
        QFETCH(double, bas);
        LesParametres().PoliceImpression = QStringLiteral("DejaVu Serif");
        DocumentImprimable document;
        // Set away from the defaults, to show that PreparerDocument brings the font back to the
        // print font, size 10, plain, and the alignment back to GaucheHaut.
        document.Police.Gras = true;
        document.Police.Taille = 14;
        document.TextAlign = AlignementTexte::CentreBas;
        int debuts = 0;
        // Counts page starts, to show that PreparerDocument starts the document exactly once.
        connect(&document, &Document::PageStart, &document, [&] { ++debuts; });
        PreparerDocument(document, marge, 0, portrait);
        QCOMPARE(debuts, 1);
        QVERIFY(document.EnCours());
        QCOMPARE(document.Orientation, orientation);
        // Paper size 9 in both orientations.
        QCOMPARE(document.PaperSize, 9);
        QVERIFY(qAbs(document.MargeGauche - kTwipsParCentimetre) < 1e-6);
        QVERIFY(qAbs(document.MargeHaut - LongueurEnTwips(marge)) < 1e-6);
        QVERIFY(qAbs(document.MargeDroite - droite * kTwipsParCentimetre) < 1e-6);
        QVERIFY(qAbs(document.MargeBas - bas * kTwipsParCentimetre) < 1e-6);
        QCOMPARE(document.Pages().constFirst().orientation, orientation);
        QCOMPARE(document.Police.Nom, QStringLiteral("DejaVu Serif"));
        QCOMPARE(document.Police.Taille, 10.0);
        QVERIFY(!document.Police.Gras && !document.Police.Italique && !document.Police.Souligne);
        QCOMPARE(document.TextAlign, AlignementTexte::GaucheHaut);
    }

    void blocEmployeur_data()
    {
        QTest::addColumn<QString>("codePostal");
        QTest::addColumn<QString>("siret");
        QTest::addColumn<QString>("ape");
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("identifiants");
        // SIRET and APE are joined with " - " when both are set, either one stands alone, and
        // neither gives "". The postal code comes before the city with a blank.
        QTest::newRow("complet") << "75006" << "12345678900012" << "9491Z"
                                 << "12 rue de Vaugirard\r\nBP 4\r\n75006 PARIS"
                                 << "SIRET : 12345678900012 - APE : 9491Z";
        QTest::newRow("sans code postal") << "" << "12345678900012" << ""
                                          << "12 rue de Vaugirard\r\nBP 4\r\nPARIS" << "SIRET : 12345678900012";
        QTest::newRow("APE seul") << "75006" << "" << "9491Z" << "12 rue de Vaugirard\r\nBP 4\r\n75006 PARIS"
                                  << "APE : 9491Z";
        QTest::newRow("ni l'un ni l'autre") << "75006" << "" << "" << "12 rue de Vaugirard\r\nBP 4\r\n75006 PARIS"
                                            << "";
        // Fields never written hold NULs: nothing of them reaches the page.
        QTest::newRow("jamais écrits") << QString(5, QChar(0)) << QString(20, QChar(0)) << QString(5, QChar(0))
                                       << "12 rue de Vaugirard\r\nBP 4\r\nPARIS" << "";
    }
    void blocEmployeur()
    {
        QFETCH(QString, codePostal);
        QFETCH(QString, siret);
        QFETCH(QString, ape);
        QFETCH(QString, adresse);
        QFETCH(QString, identifiants);
        // Record fields come filled out with blanks.
        EnrAssociation& employeur = LeDossier().DossierCourant;
        // Fields are padded to their record widths; the expected texts show trailing blanks
        // removed.
        employeur.Nom = QStringLiteral("PAROISSE SAINT-SULPICE").leftJustified(40);
        employeur.Adresse1 = QStringLiteral("12 rue de Vaugirard").leftJustified(40);
        employeur.Adresse2 = QStringLiteral("BP 4").leftJustified(40);
        employeur.CodePostal = codePostal.leftJustified(5);
        employeur.Ville = QStringLiteral("PARIS").leftJustified(35);
        employeur.SIRET = siret.leftJustified(20);
        employeur.CodeAPE = ape.leftJustified(5);
        DocumentImprimable document;
        document.StartDoc();
        // Set to DroiteBas, to show that the block leaves GaucheHaut behind.
        document.TextAlign = AlignementTexte::DroiteBas;
        ImprimerEnTeteAssociation(document);
        const QVector<ElementPage>& elements = document.Pages().constFirst().elements;
        // Always three elements, even when the identifiers line is empty.
        QCOMPARE(elements.size(), 3);
        QCOMPARE(elements[0].texte, QStringLiteral("PAROISSE SAINT-SULPICE"));
        // The name box runs from 1 to 1.6 cm from the top, and the address starts right under it
        // at 1.6.
        QVERIFY(ZoneEnCm(elements[0].zone, 1, 1, 9, 0.6));
        QVERIFY(elements[0].police.Gras);
        QCOMPARE(elements[0].police.Taille, 12.0);
        QCOMPARE(elements[1].texte, adresse);
        QVERIFY(ZoneEnCm(elements[1].zone, 1, 1.6, 9, 2));
        QVERIFY(!elements[1].police.Gras);
        QCOMPARE(elements[1].police.Taille, 12.0);
        QCOMPARE(elements[2].texte, identifiants);
        QVERIFY(ZoneEnCm(elements[2].zone, 1, 3.5, 9, 0.5));
        QCOMPARE(elements[2].police.Taille, 9.0);
        for (const ElementPage& element : elements)
            QCOMPARE(element.alignement, AlignementTexte::GaucheHaut);
        // After the block, the document keeps the last element's size 9, not bold, with GaucheHaut
        // alignment.
        QCOMPARE(document.Police.Taille, 9.0);
        QVERIFY(!document.Police.Gras);
        QCOMPARE(document.TextAlign, AlignementTexte::GaucheHaut);
    }

    // The save dialog proposes the name in the "Duvu" folder; the file is
    // written and, on Yes, shown in the file manager; when no file manager
    // answers, the user is told where the file is.
    void enregistrerPdf_data()
    {
        QTest::addColumn<bool>("afficher");
        QTest::addColumn<bool>("bureauMuet");
        QTest::newRow("oui") << true << false;
        QTest::newRow("non") << false << false;
        QTest::newRow("oui, bureau muet") << true << true;
    }
    void enregistrerPdf()
    {
        QFETCH(bool, afficher);
        QFETCH(bool, bureauMuet);
        QTemporaryDir racine;
        OuvrirDossier(racine.path());
        // The output folder comes from the trimmed name, the suffix and the postal code, under
        // "Gestion" in the export location.
        const QString sortie = racine.path() + QStringLiteral("/Gestion/PAROISSE SAINT-SULPICE-ABC-75006/");
        QVERIFY(QDir().mkpath(sortie + QStringLiteral("Duvu")));
        const QString chemin = sortie + QStringLiteral("Duvu/Liste.pdf");
        ShellDeTest shell;
        shell.shell->accepte = !bureauMuet;
        ScriptDialogues dialogues;
        // The dialogs are answered in order: the save dialog with `chemin`, then the question
        // whether to show the file. With a silent desktop, a third message follows.
        dialogues->AttendreEnregistrer(chemin).AttendreQuestion(afficher);
        if (bureauMuet)
            dialogues->AttendreMessage();
        DocumentImprimable document;
        DocumentDeDeuxPages(document);
        EnregistrerPdf(document, QStringLiteral("Liste"));
        if (bureauMuet) {
            // The third box appears only because RevelerFichier answered false.
            QCOMPARE(dialogues->Affiches[2].texte, LireMessage(TextesShellBureau::BureauMuet, chemin));
            QVERIFY(dialogues->Affiches[2].texte.contains(chemin));
        }

        const DemandeFichier demande = dialogues->Affiches[0].demande;
        QCOMPARE(demande.titre, QStringLiteral("Enregistrer sous..."));
        // The folder proposed is the output folder, and the name is the full path inside "Duvu".
        QCOMPARE(demande.dossier, sortie);
        QCOMPARE(demande.nom, chemin);
        QCOMPARE(demande.filtre, QStringLiteral("Fichier au format pdf (*.pdf)"));
        QCOMPARE(demande.extension, QStringLiteral("pdf"));
        QVERIFY(Lire(chemin).startsWith("%PDF"));
        // The second box is the question, text 198 naming the file.
        QCOMPARE(dialogues->Affiches[1].texte, LireMessage(198, chemin));
        QVERIFY(dialogues->Affiches[1].texte.contains(chemin));
        QCOMPARE(dialogues->Affiches[1].titre, LaSession().TitreApplication);
        // RevelerFichier is called only on Yes; in the silent row it is still called and recorded,
        // though it answers false.
        QCOMPARE(shell.shell->reveles, afficher ? QStringList{chemin} : QStringList{});
        // Only the PDF lies in "Duvu": no other file stays beside it.
        QCOMPARE(QDir(sortie + QStringLiteral("Duvu")).entryList(QDir::Files), QStringList{"Liste.pdf"});
    }

    void enregistrerPdfAnnule()
    {
        QTemporaryDir racine;
        OuvrirDossier(racine.path());
        ShellDeTest shell;
        ScriptDialogues dialogues;
        // An empty path is a cancelled save dialog: nothing is written, and nothing is shown.
        dialogues->AttendreEnregistrer(QString());
        DocumentImprimable document;
        DocumentDeDeuxPages(document);
        EnregistrerPdf(document, QStringLiteral("Liste"));
        QCOMPARE(QDir(racine.path()).entryList(QDir::Files), QStringList{});
        QVERIFY(shell.shell->reveles.isEmpty());
    }

    // A file that cannot be written is reported, never offered to be shown,
    // and an older file of that name stays whole.
    void enregistrerPdfEchoue_data()
    {
        QTest::addColumn<bool>("dossierAbsent");
        QTest::newRow("ecriture interrompue") << false;
        QTest::newRow("dossier absent") << true;
    }
    void enregistrerPdfEchoue()
    {
        QFETCH(bool, dossierAbsent);
        QTemporaryDir racine;
        OuvrirDossier(racine.path());
        // The "dossier absent" row points inside a folder that does not exist.
        const QString chemin = racine.path() + (dossierAbsent ? QStringLiteral("/absent/Liste.pdf") : QStringLiteral("/Liste.pdf"));
        if (!dossierAbsent) {
            QFile ancien(chemin);
            QVERIFY(ancien.open(QIODevice::WriteOnly));
            ancien.write("ancien document");
        }
        ShellDeTest shell;
        ScriptDialogues dialogues;
        dialogues->AttendreEnregistrer(chemin).AttendreMessage();
        DocumentImprimable document;
        DocumentDeDeuxPages(document);
        if (!dossierAbsent)
            InjectionPannes::ArreterApres(0);
        EnregistrerPdf(document, QStringLiteral("Liste"));
        InjectionPannes::Desactiver();
        // Only the save dialog and the failure message: no question about showing the file.
        QCOMPARE(dialogues->Affiches.size(), 2);
        // The message is built with "#" as its second parameter and cut there, so only the part
        // before the system's cause is compared.
        QVERIFY(dialogues->Affiches[1].texte.startsWith(LireMessage(500, chemin, QStringLiteral("#")).section('#', 0, 0)));
        QCOMPARE(dialogues->Affiches[1].icone, IconeMessage::Exclamation);
        QVERIFY(shell.shell->reveles.isEmpty());
        if (!dossierAbsent)
            QCOMPARE(Lire(chemin), QByteArray("ancien document"));
        else
            QVERIFY(!QFile::exists(chemin));
    }

    // Each page of a document built in the preview has its number at the
    // bottom right: 19 cm, 28 cm in portrait, 27 cm, 20 cm in landscape.
    void apercuNumeroteLesPages_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("gauche");
        QTest::addColumn<double>("haut");
        QTest::newRow("portrait") << 0 << 19.0 << 28.0;
        QTest::newRow("paysage") << 1 << 27.0 << 20.0;
    }
    void apercuNumeroteLesPages()
    {
        QFETCH(int, orientation);
        QFETCH(double, gauche);
        QFETCH(double, haut);
        // The preview's own document. Each page number is searched for as text with a leading
        // blank, " 1" and " 2".
        DocumentImprimable& document = *PrintPreviewMDI::Instance().VSPrinter1;
        document.Orientation = orientation;
        DocumentDeDeuxPages(document);
        QCOMPARE(document.Pages().size(), 2);
        for (int page = 1; page <= 2; ++page) {
            const ElementPage* numero = Texte(document.Pages()[page - 1], QStringLiteral(" %1").arg(page));
            QVERIFY(numero);
            // The number box is 1 cm wide and 0.5 cm high, at the corner given for the
            // orientation.
            QVERIFY(ZoneEnCm(numero->zone, gauche, haut, 1, 0.5));
            QCOMPARE(numero->police.Taille, 8.0);
        }
        // The page break leaves its size and alignment to the caller.
        QCOMPARE(document.Police.Taille, 8.0);
        QCOMPARE(document.TextAlign, AlignementTexte::DroiteHaut);
    }

    // A landscape document widens the window to 17000 twips (at most the main
    // window's width); a portrait one narrows it again to 12900.
    void largeurSelonOrientation()
    {
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        apercu.setWindowTitle(QStringLiteral("Essai"));
        DocumentImprimable& document = *apercu.VSPrinter1;
        // Pixels per twip come from the preview's logical DPI.
        const double pixelsParTwip = apercu.logicalDpiX() / kTwipsParPouce;
        document.Orientation = 1;
        DocumentDeDeuxPages(document);
        apercu.Afficher();
        QMdiSubWindow* sous = zone->activeSubWindow();
        QVERIFY(sous && sous->widget() == &apercu);
        QVERIFY(Essai::AttendreFenetreStable(sous));
        // In landscape, 17000 twips capped at the zone's viewport width.
        QCOMPARE(sous->width(), qMin(qRound(17000 * pixelsParTwip), zone->viewport()->width()));
        QCOMPARE(sous->windowTitle(), QStringLiteral("Essai"));
        document.Orientation = 0;
        DocumentDeDeuxPages(document);
        apercu.Afficher();
        QVERIFY(Essai::AttendreFenetreStable(sous));
        QCOMPARE(sous->width(), qRound(12900 * pixelsParTwip));
        // Showing the preview again reuses its subwindow rather than adding another.
        QCOMPARE(zone->subWindowList().size(), 1);

        // At 600 pixels, the viewport is narrower than 17000 twips, so the landscape width is the
        // cap itself.
        zone->resize(600, 500);
        document.Orientation = 1;
        apercu.Afficher();
        QVERIFY(Essai::AttendreFenetreStable(sous));
        QCOMPARE(sous->width(), zone->viewport()->width());
    }

    // Right click: "Exporter au format PDF" proposes the caption as file
    // name; a dismissed menu does nothing.
    void menuDeLApercu()
    {
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        apercu.setWindowTitle(QStringLiteral("Liste du personnel au 01-02-2026"));
        DocumentDeDeuxPages(*apercu.VSPrinter1);
        apercu.Afficher();
        // Clicked where the user sees the page, once the window has settled.
        QVERIFY(Essai::AttendreFenetreStable(&apercu));
        FrmImages& forme = FrmImages::Instance();
        {
            // A menu script that returns no action stands for a dismissed menu, so no action code
            // is left.
            ScriptPopupDeTest rien([](QMenu&) { return static_cast<QAction*>(nullptr); });
            ScriptDialogues dialogues;
            // The mouse-down handler is called directly, with button 2.
            apercu.VSPrinter1_MouseDown(2, 0, 100, 100);
            QCOMPARE(LaSession().CodeActionMenu, QString());
        }
        {
            ScriptPopupDeTest pdf([&forme](QMenu&) { return forme.Mnu_Exporter_PDF; });
            ScriptDialogues dialogues;
            dialogues->AttendreEnregistrer(QString());
            // The second menu is opened by a right click on the viewport.
            QTest::mouseClick(apercu.Apercu->viewport(), Qt::RightButton);
            // The name proposed is the window caption with ".pdf".
            QVERIFY(dialogues->Affiches[0].demande.nom.endsWith(QStringLiteral("/Liste du personnel au 01-02-2026.pdf")));
            // The action code is cleared once the action has run.
            QCOMPARE(LaSession().CodeActionMenu, QString());
        }
        {
            // The left button opens nothing.
            ScriptPopupDeTest jamais([](QMenu&) -> QAction* {
                // Any popup on a left click fails the test.
                QTest::qFail("no popup expected", __FILE__, __LINE__);
                return nullptr;
            });
            QTest::mouseClick(apercu.Apercu->viewport(), Qt::LeftButton);
        }
    }

    // "Imprimer" with no printer known shows the printer dialog rather than
    // printing nowhere; Enter always shows it.
    void impressionSansImprimante()
    {
        // Without a default printer, "Imprimer" can only be checked this way.
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            QSKIP("this machine has a default printer");
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        DocumentDeDeuxPages(*apercu.VSPrinter1);
        apercu.Afficher();
        FrmImages& forme = FrmImages::Instance();
        // Each modal is recorded and rejected, so the printer dialog does not block the test.
        ModauxRefuses modaux;
        {
            ScriptPopupDeTest imprimer([&forme](QMenu&) { return forme.Mnu_Imprimer_Apercu; });
            apercu.VSPrinter1_MouseDown(2, 0, 0, 0);
        }
        QCOMPARE(modaux.classes, QStringList{"QPrintDialog"});
        // Return on the preview shows the printer dialog a second time.
        QTest::keyClick(apercu.Apercu, Qt::Key_Return);
        QCOMPARE(modaux.classes, (QStringList{"QPrintDialog", "QPrintDialog"}));
    }

    void echapFermeLApercu()
    {
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        DocumentDeDeuxPages(*apercu.VSPrinter1);
        apercu.Afficher();
        QVERIFY(PrintPreviewMDI::EstCharge());
        QTest::keyClick(apercu.Apercu, Qt::Key_Escape);
        // Closing on Escape may finish later, so the test waits up to 20 seconds for the preview
        // to unload.
        QTRY_VERIFY_WITH_TIMEOUT(!PrintPreviewMDI::EstCharge(), 20000);
        // The preview's subwindow is gone from the zone too.
        QVERIFY(zone->subWindowList().isEmpty());
    }
};

QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
