/*
 * Sends a Document's pages to a printer or into a PDF, both drawn by DessinerPages at the device's
 * resolution. The QPrinter is built on first use and then kept, so the printer accepted in
 * PrintDialog is the one PrintDoc draws on. The PDF is built in memory and written to its path
 * only after drawing succeeds.
 */
#include "fenetres/platform/DocumentImprimable.h"

#include "fenetres/platform/DocumentRendu.h"
#include "fenetres/platform/Modal.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Unites.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// Only the first page sets the starting orientation; DessinerPages sets each later page's own.
// Every caller checks for an empty page list first.
QPageLayout::Orientation OrientationPages(const QVector<PageDocument>& pages)
{
    return pages.first().orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}
}

DocumentImprimable::DocumentImprimable(QObject* parent) : Document(MesureTexteQt(), parent) {}

DocumentImprimable::~DocumentImprimable() = default;

// Full page on A4 means the twip coordinates count from the paper's corner, not from the printable
// area.
QPrinter& DocumentImprimable::Imprimante()
{
    if (!imprimante_) {
        imprimante_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        imprimante_->setFullPage(true);
        imprimante_->setPageSize(QPageSize(QPageSize::A4));
    }
    return *imprimante_;
}

bool DocumentImprimable::ImprimanteConfiguree()
{
    // True with no printer chosen when the system names a default one.
    return imprimanteChoisie_ || !QPrinterInfo::defaultPrinterName().isEmpty();
}

int DocumentImprimable::PrintDialog(int)
{
    QPrintDialog dialogue(&Imprimante());
    // A cancelled dialog leaves imprimanteChoisie_ as it was.
    if (ExecuterModal(dialogue) != QDialog::Accepted)
        return 0;
    imprimanteChoisie_ = true;
    return 1;
}

bool DocumentImprimable::PrintDoc()
{
    if (Pages().isEmpty())
        return false;
    QPrinter& imprimante = Imprimante();
    imprimante.setFullPage(true);
    imprimante.setPageOrientation(OrientationPages(Pages()));
    return DessinerPages(Pages(), imprimante, imprimante.resolution());
}

bool DocumentImprimable::ConvertDocument(QIODevice& sortie, QString* erreur)
{
    if (Pages().isEmpty()) {
        if (erreur)
            *erreur = tr("le document n'a aucune page");
        return false;
    }
    QPdfWriter pdf(&sortie);
    pdf.setCreator(QStringLiteral("MIRTO Duvu"));
    // One PDF unit equals one twip, so DessinerPages draws at scale 1.
    pdf.setResolution(static_cast<int>(kTwipsParPouce));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), OrientationPages(Pages()), QMarginsF()));
    if (!DessinerPages(Pages(), pdf, kTwipsParPouce)) {
        if (erreur)
            *erreur = tr("le document n'a pas pu être mis en page");
        return false;
    }
    return true;
}

// The whole PDF is built in a buffer, so the path is not touched when there are no pages or
// drawing fails.
bool DocumentImprimable::ConvertDocument(const QString& chemin, QString* erreur)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    if (!ConvertDocument(tampon, erreur))
        return false;
    tampon.close();
    return RemplacerFichier(chemin, tampon.data(), erreur);
}
