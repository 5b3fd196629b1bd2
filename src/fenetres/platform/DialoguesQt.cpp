/*
 * Implements Dialogues with modal Qt boxes parented to the active window. Each call blocks in exec
 * until the user answers. Questions add their own French Oui, Non and Annuler buttons and map the
 * clicked one back to a result. Open and save file choices share one helper. Qt's own French
 * translations are installed at most once while one stays alive.
 */
#include "fenetres/platform/DialoguesQt.h"

#include <QApplication>
#include <QDir>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// activeWindow is null when no window of the program is active, and the box then has no parent.
QWidget* Parent()
{
    return QApplication::activeWindow();
}

// Information and any value not listed share the fallback after the switch.
QMessageBox::Icon IconeQt(IconeMessage icone)
{
    switch (icone) {
    case IconeMessage::Exclamation: return QMessageBox::Warning;
    case IconeMessage::Question: return QMessageBox::Question;
    case IconeMessage::Critique: return QMessageBox::Critical;
    case IconeMessage::Information: break;
    }
    return QMessageBox::Information;
}

} // namespace

void DialoguesQt::Message(const QString& titre, const QString& texte, IconeMessage icone)
{
    QMessageBox boite(IconeQt(icone), titre, texte, QMessageBox::Ok, Parent());
    boite.exec();
}

bool DialoguesQt::Question(const QString& titre, const QString& texte, IconeMessage icone, bool ouiParDefaut)
{
    QMessageBox boite(IconeQt(icone), titre, texte, QMessageBox::NoButton, Parent());
    QPushButton* oui = boite.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* non = boite.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    boite.setDefaultButton(ouiParDefaut ? oui : non);
    // Escape picks Non, so only a click on Oui returns true.
    boite.setEscapeButton(non);
    boite.exec();
    return boite.clickedButton() == oui;
}

Reponse DialoguesQt::QuestionAvecAnnuler(const QString& titre, const QString& texte, IconeMessage icone,
                                         Reponse parDefaut)
{
    QMessageBox boite(IconeQt(icone), titre, texte, QMessageBox::NoButton, Parent());
    QPushButton* oui = boite.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* non = boite.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    QPushButton* annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    // A parDefaut other than Oui or Non makes Annuler the default.
    boite.setDefaultButton(parDefaut == Reponse::Oui ? oui : parDefaut == Reponse::Non ? non : annuler);
    boite.setEscapeButton(annuler);
    boite.exec();
    if (boite.clickedButton() == oui)
        return Reponse::Oui;
    if (boite.clickedButton() == non)
        return Reponse::Non;
    // Escape, closing the box, or Annuler all give Annuler.
    return Reponse::Annuler;
}

namespace {
// In save mode the file need not exist yet, and a name typed without the extension gets it added.
// In open mode the file must exist. Cancelling, or accepting with no selection, returns an empty
// string.
QString DemanderFichier(const DemandeFichier& demande, bool enregistrer)
{
    QFileDialog dialogue(Parent(), demande.titre, demande.dossier, demande.filtre);
    dialogue.setAcceptMode(enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogue.setFileMode(enregistrer ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (enregistrer && !demande.extension.isEmpty())
        dialogue.setDefaultSuffix(demande.extension);
    if (!demande.nom.isEmpty())
        dialogue.selectFile(demande.nom);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().constFirst();
}
} // namespace

QString DialoguesQt::FichierEnregistrer(const DemandeFichier& demande)
{
    return DemanderFichier(demande, true);
}

QString DialoguesQt::FichierOuvrir(const DemandeFichier& demande)
{
    return DemanderFichier(demande, false);
}

QString DialoguesQt::ChoisirDossier(const QString& titre, const QString& dossierInitial)
{
    return QFileDialog::getExistingDirectory(Parent(), titre, dossierInitial, QFileDialog::ShowDirsOnly);
}

// The static QPointer remembers the installed translator. The application instance owns that
// translator, and the pointer clears if it is destroyed, so a later call installs another. When
// loading or installing fails, the translator is deleted and false is returned, so the next call
// tries again.
bool InstallerTraductionsQt()
{
    static QPointer<QTranslator> traducteur;
    if (traducteur)
        return true;
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(qt)) {
        delete qt;
        return false;
    }
    traducteur = qt;
    return true;
}
