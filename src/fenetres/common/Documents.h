#pragma once
// The standard page set-up, default font and employer block of every printed
// document, and the export of a built document to a PDF file in the
// dossier's output folder.
#include <QString>

class Document;
class DocumentImprimable;

// A4, portrait or landscape, left margin 1 cm, top margin `marge`, the other
// two 1 cm and 1.5 cm (bottom 1.5 cm in portrait, right 1.5 cm in landscape);
// then StartDoc and the default font.
void PreparerDocument(Document& document, const QString& marge, int reglage, bool portrait);

// The printing font at 10 points, plain; text aligned left and top.
void PoliceParDefaut(Document& document);

// The open dossier's employer (name, address, SIRET and APE) at the top left
// of the current page. Leaves the document at 9 points, plain, left and top.
void ImprimerEnTeteAssociation(Document& document);

// Asks where to save the document as PDF, proposing `nom`.pdf in the "Duvu"
// folder of the dossier's output folder, writes it, and offers to show it.
// A cancelled dialog ends quietly; a file that could not be written is
// reported and any older file of that name is left as it was.
void EnregistrerPdf(DocumentImprimable& document, const QString& nom);

// Texts of the catalogue that the PDF export shows.
namespace TextesDocuments {
constexpr int PdfEnregistre = 198;   // p1 file; asks whether to show it in its folder
constexpr int PdfImpossible = 500;   // p1 file, p2 cause
}
