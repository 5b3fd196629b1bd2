// An older dossier opened from the chooser's list: its shorter employer
// record is read, its older files converted, its data upgraded, and the
// model records it lacks added.
#include "EssaiDossiers.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/VerrouDossier.h"

using namespace Essai;

class TestMiseAJourOuverture : public QObject {
    Q_OBJECT
    DonneesDEssai essai;

private slots:
    void init() { essai.Preparer(); }
    void cleanup()
    {
        VerrouDossierOuvert().Liberer();
        essai.Liberer();
    }

    void dossierSansVersion()
    {
        EnrAssociation employeur;
        employeur.Nom = QStringLiteral("ANCIENNE ASSOCIATION");
        employeur.HoraireMensuel = 151.67;
        employeur.PlafondSS = 4005;
        employeur.SMICHoraire = 12.31;
        employeur.PlafondSSJour = 220;
        employeur.DernierUtilisateur = QStringLiteral("paul/bureau");
        const QString dossier = essai.CreerDossier(QStringLiteral("MIRTO-PC.AB1"), employeur);
        Ecrire(dossier + QStringLiteral("/Associat.AB1"), employeur.Encoder().left(340));
        EnrBulletin bulletin;
        bulletin.NumeroSalarie = 1;
        bulletin.HeuresAllegement = 3;
        Ecrire(dossier + QStringLiteral("/Bulletin.AB1"), bulletin.Encoder().left(860).repeated(2));
        EnrCotisation ligne;
        ligne.Code = QStringLiteral("SALAIRE");
        ligne.TypeCalcul = 50;
        Ecrire(dossier + QStringLiteral("/Cotisat.AB1"), ligne.Encoder().left(122));
        const QString modeles = essai.Dossier(QStringLiteral("QX_MODEL")) + QLatin1Char('/');
        LesParametres().CheminModeles = modeles;
        QDir().mkpath(modeles);
        EnrCaisse urssaf;
        urssaf.Code = QStringLiteral("URSSAF");
        urssaf.Nom = QStringLiteral("Urssaf");
        Ecrire(modeles + QStringLiteral("Caisses.QXM"), urssaf.Encoder());

        DesignerDossier(QStringLiteral("AB1"));
        Boites().AttendreMessage();   // the fund created
        QCOMPARE(OuvrirDossier(true), ResultatOuverture::Ouvert);
        QVERIFY(Boites().Affiches.at(0).texte.contains(QStringLiteral("Urssaf")));

        QCOMPARE(LeDossier().DossierCourant.VersionDonnees, qint16(82));
        QCOMPARE(LeDossier().NbBulletins, 2);
        QCOMPARE(LeDossier().NbCotisations, 1);
        QCOMPARE(LeDossier().NbCaisses, 1);
        EnrBulletin relu;
        QVERIFY(LireEnr(kFichierBulletins, 2, &relu));
        QCOMPARE(relu.HeuresAllegement, 0.0);
        EnrCotisation type;
        QVERIFY(LireEnr(kFichierCotisations, 1, &type));
        QCOMPARE(type.InclusBaseCSG, QStringLiteral("O"));
        QCOMPARE(type.OptionImpression, QStringLiteral("T"));
        FermerFichiersDossier();
        const QByteArray associat = Lire(dossier + QStringLiteral("/Associat.AB1"));
        QCOMPARE(associat.size(), EnrAssociation::Longueur);
        const EnrAssociation apres = EnrAssociation::Decoder(associat);
        QCOMPARE(apres.VersionDonnees, qint16(82));
        QCOMPARE(ChampsEnr::SansBlancsFinals(apres.Nom), QStringLiteral("ANCIENNE ASSOCIATION"));
    }

private:
    DialoguesScriptes& Boites() { return essai.Boites(); }
};

QTEST_GUILESS_MAIN(TestMiseAJourOuverture)
#include "test_mise_a_jour_ouverture.moc"
