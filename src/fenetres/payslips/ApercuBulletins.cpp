#include "fenetres/payslips/ApercuBulletins.h"

#include "fenetres/common/Documents.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/platform/DocumentImprimable.h"
#include "fenetres/platform/Sablier.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/ImpressionBulletin.h"
#include "noyau/payslips/StockageBulletin.h"

void AfficherBulletinsImprimes(const QVector<int>& numeros, const QString& titre)
{
    PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
    {
        Sablier sablier;
        Document& document = *apercu.VSPrinter1;
        PreparerPageBulletin(document);
        document.StartDoc();
        for (int i = 0; i < numeros.size(); ++i) {
            if (i > 0)
                document.NewPage();
            ImprimerBulletinPaye(document, numeros.at(i), ImprimerEnTeteAssociation);
        }
        document.EndDoc();
    }
    apercu.setWindowTitle(titre);
    apercu.Afficher();
}

void AfficherBulletinImprime(int numero)
{
    EnrBulletin b;
    if (!LireEnr(kFichierBulletins, numero, &b))
        return;
    AfficherBulletinsImprimes({numero}, TitreApercuBulletin(b));
}
