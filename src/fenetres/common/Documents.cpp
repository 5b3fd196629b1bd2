/*
 * Sets up the page and font that printed documents start from, prints the open dossier's employer
 * block, and saves a built document as PDF. PreparerDocument sets the orientation, paper and
 * margins, calls StartDoc, and only then applies the default font. ImprimerBlocEmployeur resets
 * that font itself before choosing its own sizes. EnregistrerPdf asks for a path through the
 * shared dialogs, converts the document there, and reports either the failure or the success.
 */
#include "fenetres/common/Documents.h"

#include "noyau/common/Catalogue.h"
#include "noyau/common/DossiersSortie.h"
#include "noyau/common/EnrChamps.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"
#include "noyau/platform/Dialogues.h"
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/Shell.h"

#include <QDir>
#include <QFileInfo>

// The third argument is not used. Orientation, paper size and all four margins are set before
// StartDoc is called; the default font comes after it.
void PreparerDocument(Document& document, const QString& marge, int, bool portrait)
{
    document.Orientation = portrait ? 0 : 1;
    document.PaperSize = 9;
    document.MargeGauche = "1cm";
    document.MargeHaut = marge;
    document.MargeDroite = portrait ? "1cm" : "1.5cm";
    document.MargeBas = portrait ? "1.5cm" : "1cm";
    document.StartDoc();
    PoliceParDefaut(document);
}

void PoliceParDefaut(Document& document)
{
    document.Police.Nom = LesParametres().PoliceImpression;
    document.Police.Taille = 10;
    document.Police.Gras = false;
    document.Police.Italique = false;
    document.Police.Souligne = false;
    document.TextAlign = AlignementTexte::GaucheHaut;
}

namespace {
struct BlocEmployeur {
    QString Nom, Adresse1, Adresse2, CodePostal, Ville, SIRET, CodeAPE;
};

// Everything prints at fixed positions 9 cm wide: the name at 1 cm in 12-point bold, the three
// address lines from 1.6 cm in 12-point plain, and the SIRET/APE line at 3.5 cm in 9 points.
void ImprimerBlocEmployeur(Document& document, const BlocEmployeur& bloc)
{
    document.TextAlign = AlignementTexte::GaucheHaut;
    PoliceParDefaut(document);
    document.Police.Taille = 12;
    document.Police.Gras = true;
    document.TextBox(bloc.Nom, "1cm", "1cm", "9cm", "0.6cm");

    document.Police.Gras = false;
    // The space is appended and then any leading spaces are removed. A code "75001" becomes "75001
    // " before the city. An empty code becomes " " and is stripped to "", so the city starts at
    // the margin.
    QString codePostal = bloc.CodePostal + QLatin1Char(' ');
    while (codePostal.startsWith(QLatin1Char(' ')))
        codePostal.remove(0, 1);
    document.TextBox(bloc.Adresse1 + QStringLiteral("\r\n") + bloc.Adresse2 + QStringLiteral("\r\n") + codePostal + bloc.Ville,
                     "1cm", "1.6cm", "9cm", "2cm");

    document.Police.Taille = 9;
    // Builds "SIRET : x - APE : y". Either part is dropped when its field is empty, and the
    // separator appears only when both parts are present. With both fields empty, an empty box is
    // printed.
    QString ligne;
    if (!bloc.SIRET.isEmpty())
        ligne = QStringLiteral("SIRET : ") + bloc.SIRET;
    if (!bloc.CodeAPE.isEmpty()) {
        if (!ligne.isEmpty())
            ligne += QStringLiteral(" - ");
        ligne += QStringLiteral("APE : ") + bloc.CodeAPE;
    }
    document.TextBox(ligne, "1cm", "3.5cm", "9cm", "0.5cm");
}
} // namespace

void ImprimerEnTeteAssociation(Document& document)
{
    // A field never written holds NULs, which a page would print as boxes.
    using ChampsEnr::TexteAffiche;
    // Reads the current dossier's record; each field passes through TexteAffiche before it reaches
    // the block.
    const EnrAssociation& employeur = LeDossier().DossierCourant;
    ImprimerBlocEmployeur(document, {TexteAffiche(employeur.Nom), TexteAffiche(employeur.Adresse1),
                                     TexteAffiche(employeur.Adresse2), TexteAffiche(employeur.CodePostal),
                                     TexteAffiche(employeur.Ville), TexteAffiche(employeur.SIRET),
                                     TexteAffiche(employeur.CodeAPE)});
}

void EnregistrerPdf(DocumentImprimable& document, const QString& nom)
{
    // The proposed path is built from the output folder. For example, a folder "/x/Sortie" and nom
    // "Bulletin" give "/x/Sortie/Duvu/Bulletin.pdf", while the dialog opens in "/x/Sortie/".
    const QString dossierSortie = CheminDossierSortie(NomDossierSortie()) + QLatin1Char('/');
    DemandeFichier demande;
    demande.titre = QStringLiteral("Enregistrer sous...");
    demande.dossier = dossierSortie;
    demande.nom = dossierSortie + QStringLiteral("Duvu/") + nom + QStringLiteral(".pdf");
    demande.filtre = QStringLiteral("Fichier au format pdf (*.pdf)");
    demande.extension = QStringLiteral("pdf");
    const QString chemin = LesDialogues().FichierEnregistrer(demande);
    // An empty path means the dialog was cancelled: nothing is written and nothing is said.
    if (chemin.isEmpty())
        return;

    QString erreur;
    // ConvertDocument fills `erreur` on failure. The message shows the path with the platform's
    // separators, followed by that cause.
    if (!document.ConvertDocument(chemin, &erreur)) {
        LesDialogues().Message(LaSession().TitreApplication,
                               LireMessage(TextesDocuments::PdfImpossible, QDir::toNativeSeparators(chemin), erreur),
                               IconeMessage::Exclamation);
        return;
    }
    // Only a yes answer hands the path to RevelerFichierOuPrevenir.
    if (LesDialogues().Question(LaSession().TitreApplication,
                                LireMessage(TextesDocuments::PdfEnregistre, QDir::toNativeSeparators(chemin)),
                                IconeMessage::Question, true))
        RevelerFichierOuPrevenir(chemin);
}
