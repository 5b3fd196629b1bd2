// The employer settings without their window: the checks of the legal
// values, the defaults, the model funds and line types of a new dossier, and
// what saving writes, renames and carries over.
#include "noyau/common/DossiersSortie.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/ParametresEmployeur.h"

#include "OutilsEnregistrements.h"

#include <QDir>
#include <QLocale>
#include <QTest>

class TestParametresEmployeur : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        essai_.Preparer();
    }
    void cleanup() { essai_.Liberer(); }

    void verification_data()
    {
        QTest::addColumn<QStringList>("valeurs");   // hours, monthly ceiling, daily ceiling, SMIC
        QTest::addColumn<int>("champ");
        QTest::addColumn<int>("message");
        const auto l = [](const char* h, const char* p, const char* j, const char* s) {
            return QStringList{QString::fromUtf8(h), QString::fromUtf8(p), QString::fromUtf8(j), QString::fromUtf8(s)};
        };
        const int aucun = static_cast<int>(ChampEmployeur::Aucun);
        QTest::newRow("correct") << l("151,67", "4005", "220", "12,31") << aucun << 0;
        QTest::newRow("point decimal") << l("151.67", "4 005,00", "220", "12.31") << aucun << 0;
        QTest::newRow("heures pas un nombre") << l("abc", "x", "x", "x") << static_cast<int>(ChampEmployeur::HoraireMensuel) << 200;
        QTest::newRow("26 heures") << l("26", "4005", "220", "12") << static_cast<int>(ChampEmployeur::HoraireMensuel) << 42;
        QTest::newRow("26,01 heures") << l("26,01", "4005", "220", "12") << aucun << 0;
        QTest::newRow("207,99 heures") << l("207,99", "4005", "220", "12") << aucun << 0;
        QTest::newRow("208 heures") << l("208", "4005", "220", "12") << static_cast<int>(ChampEmployeur::HoraireMensuel) << 42;
        QTest::newRow("plafond vide") << l("151", "", "220", "12") << static_cast<int>(ChampEmployeur::PlafondSS) << 200;
        QTest::newRow("plafond 10") << l("151", "10", "220", "12") << aucun << 0;
        QTest::newRow("plafond 100000") << l("151", "100000", "220", "12") << static_cast<int>(ChampEmployeur::PlafondSS) << 43;
        QTest::newRow("jour 10") << l("151", "4005", "10", "12") << aucun << 0;
        QTest::newRow("jour 10000") << l("151", "4005", "10000", "12") << static_cast<int>(ChampEmployeur::PlafondSSJour) << 50;
        QTest::newRow("SMIC 1") << l("151", "4005", "220", "1") << aucun << 0;
        QTest::newRow("SMIC 1000") << l("151", "4005", "220", "1000") << static_cast<int>(ChampEmployeur::SMICHoraire) << 44;
        QTest::newRow("SMIC 0,99") << l("151", "4005", "220", "0,99") << static_cast<int>(ChampEmployeur::SMICHoraire) << 44;
    }
    void verification()
    {
        QFETCH(QStringList, valeurs);
        QFETCH(int, champ);
        QFETCH(int, message);
        SaisieEmployeur s;
        s.HoraireMensuel = valeurs[0];
        s.PlafondSS = valeurs[1];
        s.PlafondSSJour = valeurs[2];
        s.SMICHoraire = valeurs[3];
        const RefusParametresEmployeur refus = VerifierSaisieEmployeur(s);
        QCOMPARE(static_cast<int>(refus.champ), champ);
        QCOMPARE(refus.message, message);
    }

    void modelesDUnNouveauDossier()
    {
        const QString modeles = essai_.Dossier() + QStringLiteral("/QX_MODEL/");
        QDir().mkpath(modeles);
        LesParametres().CheminModeles = modeles;
        const QByteArray caisses = Essai::Caisse(QStringLiteral("URSSAF")) + Essai::Caisse(QStringLiteral("CAVIMAC"));
        Essai::Ecrire(modeles + QStringLiteral("Caisses.QXM"), caisses + "torn");
        QByteArray types;
        for (qint16 caisse : {1, 0, 3, 2}) {
            EnrCotisation c;
            c.Code = QStringLiteral("C%1").arg(caisse);
            c.Caisse = caisse;
            types += c.Encoder();
        }
        types += Essai::Ligne(QString());
        Essai::Ecrire(modeles + QStringLiteral("Cotisations 2004-0-1.QXM"), types);
        QVERIFY(ImporterModelesDossierVide());
        QCOMPARE(LeDossier().NbCaisses, 2);
        QCOMPARE(LeDossier().NbCotisations, 3);
        FermerFichiersDossier();
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Caisses."))), caisses);
        const QByteArray copies = Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")));
        QCOMPARE(copies, types.mid(0, 250) + types.mid(250, 250) + types.mid(750, 250));
        // A dossier that has funds keeps them and gets nothing.
        QVERIFY(!ImporterModelesDossierVide());
        QCOMPARE(LeDossier().NbCaisses, 2);

        // Funds of its own but no line types: those of the model are linked
        // to its funds by code, and those of a fund it lacks are left out.
        QFile::remove(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")));
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Caisses.")),
                      Essai::Caisse(QStringLiteral("AUTRE")) + Essai::Caisse(QStringLiteral("CAVIMAC")));
        QVERIFY(!ImporterModelesDossierVide());
        QList<qint16> liens;
        QStringList codes;
        for (int n = 1; n <= LeDossier().NbCotisations; ++n) {
            EnrCotisation c;
            QVERIFY(LireEnr(kFichierCotisations, n, &c));
            codes << ChampsEnr::SansBlancsFinals(c.Code);
            liens << c.Caisse;
        }
        QCOMPARE(codes, QStringList({QStringLiteral("C0"), QStringLiteral("C2")}));
        QCOMPARE(liens, QList<qint16>({0, 2}));
    }

    void enregistrement()
    {
        SaisieEmployeur s;
        PreparerEnregistrement(&s);
        if (QTest::currentTestFailed())
            return;
        const QString ancien = DossierSortieExistant();
        QString dossierSortie = ancien;
        ValeursLegales ouverture = ValeursLegalesDossier();
        QVERIFY(EnregistrerParametresEmployeur(s, &dossierSortie, &ouverture));

        const EnrAssociation relu = EnrAssociation::Decoder(Essai::Lire(essai_.Chemin(QStringLiteral("Associat."))));
        QCOMPARE(relu.Nom, QStringLiteral("NOUVEAU").leftJustified(40));
        QCOMPARE(relu.CaisseSS, qint16(1));
        QCOMPARE(relu.PlafondSS, 4100.0);
        QCOMPARE(relu.PlafondSSJour, 205.0);
        QCOMPARE(relu.VersionDonnees, qint16(82));
        QVERIFY(!QFileInfo::exists(ancien));
        const QString nouveau = LesParametres().EmplacementExportations + QStringLiteral("Gestion/NOUVEAU-TST-75001");
        QVERIFY(QFileInfo::exists(nouveau + QStringLiteral("/garde.pdf")));
        // The employer's fund of reference 4000 followed the ceiling.
        EnrCaisse c;
        QVERIFY(LireEnr(kFichierCaisses, 1, &c));
        QCOMPARE(c.PlafondReference, 4100.0);
    }

    // The employer record written but not confirmed by the disk: the user is
    // told so, and nothing more is written on that disk, neither the output
    // folder's new name nor the new ceiling carried over to the funds, until
    // OK is tried again.
    void enregistrementNonConfirme()
    {
        SaisieEmployeur s;
        PreparerEnregistrement(&s);
        if (QTest::currentTestFailed())
            return;
        const QString ancien = DossierSortieExistant();
        QString dossierSortie = ancien;
        ValeursLegales ouverture = ValeursLegalesDossier();
        essai_.Boites().AttendreMessage();
        // The trace of the save is written and flushed (the file, then its
        // folder); the disk fails from the employer's record on.
        InjectionPannes::EchouerSynchronisationsApres(2);
        QVERIFY(!EnregistrerParametresEmployeur(s, &dossierSortie, &ouverture));
        QVERIFY(InjectionPannes::SynchronisationRefusee());
        QCOMPARE(essai_.Boites().Affiches.size(), 1);
        QCOMPARE(essai_.Boites().Affiches.at(0).texte, Essai::TexteEcritureNonConfirmee(QStringLiteral("Associat.")));

        const EnrAssociation relu = EnrAssociation::Decoder(Essai::Lire(essai_.Chemin(QStringLiteral("Associat."))));
        QCOMPARE(relu.PlafondSS, 4100.0);
        QVERIFY(QFileInfo::exists(ancien + QStringLiteral("/garde.pdf")));
        EnrCaisse c;
        QVERIFY(LireEnr(kFichierCaisses, 1, &c));
        QCOMPARE(c.PlafondReference, 4000.0);

        // OK tried again once the disk answers: the save begun is finished,
        // the new ceiling carried over once from the values the window
        // opened on, and the trace of the save removed.
        InjectionPannes::Desactiver();
        QVERIFY(EnregistrerParametresEmployeur(s, &dossierSortie, &ouverture));
        QVERIFY(QFileInfo::exists(LesParametres().EmplacementExportations
                                  + QStringLiteral("Gestion/NOUVEAU-TST-75001/garde.pdf")));
        QVERIFY(LireEnr(kFichierCaisses, 1, &c));
        QCOMPARE(c.PlafondReference, 4100.0);
        QVERIFY(!EnregistrementEmployeurEnAttente());
        QCOMPARE(essai_.Boites().Affiches.size(), 1);
    }

private:
    static void EcrireFichierSortie(const QString& dossier)
    {
        Essai::Ecrire(dossier + QStringLiteral("/garde.pdf"), "pdf");
    }

    // A dossier "ANCIEN", its record on disk as opening leaves it, with its
    // output folder and the employer fund of reference 4000, and an entry
    // that renames it and raises the ceiling.
    void PreparerEnregistrement(SaisieEmployeur* s)
    {
        LesParametres().EmplacementExportations = essai_.Dossier() + QStringLiteral("/docs/");
        EnrCaisse urssaf;
        urssaf.Code = QStringLiteral("URSSAF");
        urssaf.PlafondReference = 4000;
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Caisses.")), urssaf.Encoder());
        QVERIFY(OuvrirFichier(kFichierCaisses));
        EnrAssociation& d = LeDossier().DossierCourant;
        d.Nom = QStringLiteral("ANCIEN");
        d.CodePostal = QStringLiteral("75001");
        d.HoraireMensuel = 151.67;
        d.PlafondSS = 4000;
        d.SMICHoraire = 10;
        d.PlafondSSJour = 200;
        d.VersionDonnees = 82;
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Associat.")), d.Encoder());
        QVERIFY(CreerDossiersSortie());
        const QString ancien = DossierSortieExistant();
        QVERIFY(ancien.endsWith(QLatin1String("/ANCIEN-TST-75001")));
        EcrireFichierSortie(ancien);

        s->Nom = QStringLiteral("NOUVEAU");
        s->CodePostal = QStringLiteral("75001");
        s->Ville = QStringLiteral("PARIS");
        s->CaisseSS = QStringLiteral("URSSAF");
        s->HoraireMensuel = QStringLiteral("151,67");
        s->PlafondSS = QStringLiteral("4100");
        s->PlafondSSJour = QStringLiteral("205");
        s->SMICHoraire = QStringLiteral("10");
    }

    Essai::DossierDEssai essai_;
};

QTEST_GUILESS_MAIN(TestParametresEmployeur)
#include "test_gestion_dossier_courant_noyau.moc"
