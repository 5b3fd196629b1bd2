#pragma once
// A printed document as the windows build it: the display list of Document,
// measured with the renderer's fonts, and its output to the printer and to
// PDF files. Names in English are the original printing control's
// (PrintDialog, PrintDoc, ConvertDocument); names in French are ours.
#include "noyau/platform/Document.h"

#include <memory>

class QIODevice;
class QPrinter;

class DocumentImprimable : public Document {
    Q_OBJECT

public:
    explicit DocumentImprimable(QObject* parent = nullptr);
    ~DocumentImprimable() override;

    // The printer dialog, run modally: non-zero when accepted.
    int PrintDialog(int mode = 2);
    // Whether a printer has been chosen or the system names a default one.
    bool ImprimanteConfiguree();
    bool PrintDoc();
    // Writes the pages as a PDF file, through a temporary file beside it
    // that takes its name only once complete: an older file of that name
    // stays as it was when anything fails.
    bool ConvertDocument(const QString& chemin, QString* erreur = nullptr);
    bool ConvertDocument(QIODevice& sortie, QString* erreur = nullptr);
    QPrinter& Imprimante();

private:
    std::unique_ptr<QPrinter> imprimante_;
    bool imprimanteChoisie_ = false;
};
