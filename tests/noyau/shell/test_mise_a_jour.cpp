// Older dossiers: older files widened into the current ones, the CSG flag
// recoded once, the data version upgraded, newer versions refused.
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/MiseAJour.h"

#include "OutilsEnregistrements.h"

#include <QTest>

namespace {

QByteArray Employeur(qint16 version, int longueur = EnrAssociation::Longueur)
{
    EnrAssociation a;
    a.Nom = QStringLiteral("ASSOCIATION");
    a.VersionDonnees = version;
    return a.Encoder().left(longueur);
}

QByteArray BulletinAllege()
{
    EnrBulletin b;
    b.NumeroSalarie = 1;
    b.Periode = QStringLiteral("200301");
    b.HeuresAllegement = 12.5;
    b.MontantAllegement = 99.25;
    return b.Encoder();
}

QByteArray LigneAncienne(const QString& code, qint16 type, qint16 tranche)
{
    EnrCotisation c;
    c.Code = code;
    c.Libelle = QStringLiteral("Libellé ") + code;
    c.TypeCalcul = type;
    c.Tranche = tranche;
    c.BaseCotisation = 1;
    c.MontantBase = 10;
    return c.Encoder().left(122);
}

void OuvrirTout()
{
    for (int n : {kFichierPersonnes, kFichierCaisses, kFichierCotisations, kFichierBulletins,
                  kFichierLignesCotisations, kFichierModeles})
        QVERIFY(OuvrirFichier(n));
}

} // namespace

class TestMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void init() { essai_.Preparer(); }
    void cleanup() { essai_.Liberer(); }

    void versions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<bool>("allegementsEffaces");
        QTest::newRow("sans version") << 0 << 340 << true << true;
        QTest::newRow("79") << 79 << 397 << true << true;
        QTest::newRow("80") << 80 << 397 << true << false;
        QTest::newRow("81") << 81 << 397 << true << false;
        QTest::newRow("82") << 82 << 397 << true << false;
        QTest::newRow("83") << 83 << 397 << false << false;
        QTest::newRow("90") << 90 << 397 << false << false;
    }
    void versions()
    {
        QFETCH(int, version);
        QFETCH(int, longueur);
        QFETCH(bool, accepte);
        QFETCH(bool, allegementsEffaces);
        const QByteArray employeur = Employeur(static_cast<qint16>(version), longueur);
        const QByteArray bulletins = BulletinAllege() + BulletinAllege() + BulletinAllege();
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Associat.")), employeur);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Bulletins 2003-0-3.")), bulletins);
        OuvrirTout();
        if (!accepte)
            essai_.Boites().AttendreMessage();
        QCOMPARE(MiseAJourOK(), accepte);
        FermerFichiersDossier();

        const QByteArray employeurApres = Essai::Lire(essai_.Chemin(QStringLiteral("Associat.")));
        const QByteArray bulletinsApres = Essai::Lire(essai_.Chemin(QStringLiteral("Bulletins 2003-0-3.")));
        if (!accepte) {
            QCOMPARE(employeurApres, employeur);
            QCOMPARE(bulletinsApres, bulletins);
            const DialogueAffiche& boite = essai_.Boites().Affiches.at(0);
            QVERIFY2(boite.texte.contains(QString::number(version)), qPrintable(boite.texte));
            QCOMPARE(boite.icone, IconeMessage::Information);
            QVERIFY(!LeDossier().Fichiers[kFichierBulletins].EstOuvert());
            return;
        }
        QCOMPARE(employeurApres.size(), EnrAssociation::Longueur);
        const EnrAssociation relu = EnrAssociation::Decoder(employeurApres);
        QCOMPARE(relu.VersionDonnees, qint16(82));
        QCOMPARE(relu.Nom.trimmed(), QStringLiteral("ASSOCIATION"));
        QCOMPARE(LeDossier().DossierCourant.VersionDonnees, qint16(82));
        QCOMPARE(bulletinsApres.size(), bulletins.size());
        for (int n = 0; n < 3; ++n) {
            const EnrBulletin b = EnrBulletin::Decoder(bulletinsApres.mid(n * 1000, 1000));
            QCOMPARE(b.HeuresAllegement, allegementsEffaces ? 0.0 : 12.5);
            QCOMPARE(b.MontantAllegement, allegementsEffaces ? 0.0 : 99.25);
            QCOMPARE(b.Periode, QStringLiteral("200301"));
        }
    }

    void anciensFichiers()
    {
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Associat.")), Employeur(82));
        const QByteArray ancienBulletin = BulletinAllege().left(860);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Bulletin.")), ancienBulletin + ancienBulletin + "torn");
        struct Cas {
            qint16 type, tranche;
            const char *regularisation, *impression, *csg;
            qint16 base;
        };
        const QList<Cas> cas = {
            {0, 0, "N", "S", "N", 1},  {11, 1, "O", "S", "N", 1}, {12, 6, "O", "S", "N", 1},
            {21, 0, "N", "S", "N", 1}, {31, 0, "N", "S", "N", 3}, {50, 0, "N", "T", "O", 1},
            {51, 0, "N", "T", "N", 1}, {55, 0, "N", "T", "O", 1}, {56, 0, "N", "T", "N", 1},
            {57, 0, "N", "T", "N", 1},
        };
        QByteArray ancien;
        for (int i = 0; i < cas.size(); ++i)
            ancien += LigneAncienne(QStringLiteral("L%1").arg(i), cas[i].type, cas[i].tranche);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Cotisat.")), ancien);
        const QByteArray ligne = LigneAncienne(QStringLiteral("P"), 50, 0);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("LigneCot.")), ligne + ligne);
        OuvrirTout();
        QVERIFY(MiseAJourOK());

        QCOMPARE(LeDossier().NbBulletins, 2);
        QCOMPARE(LeDossier().NbCotisations, 10);
        QCOMPARE(LeDossier().NbLignesCotisations, 2);
        FermerFichiersDossier();
        const QByteArray bulletins = Essai::Lire(essai_.Chemin(QStringLiteral("Bulletins 2003-0-3.")));
        QCOMPARE(bulletins.left(860), ancienBulletin);
        QCOMPARE(bulletins.mid(860, 140), QByteArray(140, '\0'));
        QVERIFY(QFile::exists(essai_.Chemin(QStringLiteral("Bulletin."))));

        const QByteArray types = Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")));
        for (int i = 0; i < cas.size(); ++i) {
            const EnrCotisation c = EnrCotisation::Decoder(types.mid(i * 250, 250));
            QCOMPARE(types.mid(i * 250, 122).left(10), ancien.mid(i * 122, 10));
            QCOMPARE(c.Regularisation, QString::fromLatin1(cas[i].regularisation));
            QCOMPARE(c.OptionImpression, QString::fromLatin1(cas[i].impression));
            QCOMPARE(c.InclusBaseCSG, QString::fromLatin1(cas[i].csg));
            QCOMPARE(c.BaseCotisation, cas[i].base);
            QCOMPARE(c.PartPatronaleBaseCSG, QStringLiteral(" "));
            QCOMPARE(c.SupprimeeDesListes, QString(QChar(0)));
        }
        const QByteArray lignes = Essai::Lire(essai_.Chemin(QStringLiteral("LigneCotisations 2004-0-1.")));
        QByteArray attendue = ligne + QByteArray(128, '\0');
        attendue[EnrCotisation::PositionInclusBaseCSG] = 'O';
        QCOMPARE(lignes, attendue + attendue);
    }

    void recodageUneSeuleFois_data()
    {
        QTest::addColumn<char>("drapeau");
        QTest::addColumn<bool>("recode");
        QTest::newRow("O") << 'O' << false;
        QTest::newRow("o") << 'o' << false;
        QTest::newRow("N") << 'N' << false;
        QTest::newRow("blanc") << ' ' << true;
        QTest::newRow("NUL") << '\0' << true;
    }
    void recodageUneSeuleFois()
    {
        QFETCH(char, drapeau);
        QFETCH(bool, recode);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Associat.")), Employeur(82));
        EnrCotisation premier;
        premier.Code = QStringLiteral("SALAIRE");
        premier.TypeCalcul = 50;
        QByteArray octets = premier.Encoder();
        octets[EnrCotisation::PositionInclusBaseCSG] = drapeau;
        EnrCotisation second;
        second.Code = QStringLiteral("FORM");
        second.TypeCalcul = 31;
        second.InclusBaseCSG = QStringLiteral("o");
        octets += second.Encoder();
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")), octets);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("LigneCotisations 2004-0-1.")), octets);
        OuvrirTout();
        QVERIFY(MiseAJourOK());
        FermerFichiersDossier();
        for (const QString& table : {QStringLiteral("Cotisations 2004-0-1."), QStringLiteral("LigneCotisations 2004-0-1.")}) {
            const QByteArray apres = Essai::Lire(essai_.Chemin(table));
            if (!recode) {
                QCOMPARE(apres, octets);
                continue;
            }
            QCOMPARE(EnrCotisation::Decoder(apres.left(250)).InclusBaseCSG, QStringLiteral("O"));
            const EnrCotisation f = EnrCotisation::Decoder(apres.mid(250));
            QCOMPARE(f.InclusBaseCSG, QStringLiteral("N"));
            QCOMPARE(f.BaseCotisation, qint16(3));
        }
        // A second opening never recodes again.
        OuvrirTout();
        const QByteArray une = Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")));
        QVERIFY(MiseAJourOK());
        FermerFichiersDossier();
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1."))), une);
    }

    void fichierCourantDejaRempli()
    {
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Associat.")), Employeur(82));
        const QByteArray courant = Essai::Bulletin(1, QStringLiteral("2020-01"), 5);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Bulletins 2003-0-3.")), courant);
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Bulletin.")), QByteArray(860 * 2, 'x'));
        OuvrirTout();
        QVERIFY(MiseAJourOK());
        QCOMPARE(LeDossier().NbBulletins, 1);
        FermerFichiersDossier();
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Bulletins 2003-0-3."))), courant);
    }

    void conversionInterrompue()
    {
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Associat.")), Employeur(79));
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Cotisat.")), LigneAncienne(QStringLiteral("A"), 50, 0));
        OuvrirTout();
        essai_.Boites().AttendreMessage();
        InjectionPannes::ArreterApres(0);
        QVERIFY(!MiseAJourOK());
        InjectionPannes::Desactiver();
        QCOMPARE(essai_.Boites().Affiches.at(0).icone, IconeMessage::Critique);
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1."))), QByteArray());
        QCOMPARE(EnrAssociation::Decoder(Essai::Lire(essai_.Chemin(QStringLiteral("Associat.")))).VersionDonnees,
                 qint16(79));
        // The next opening converts it whole.
        OuvrirTout();
        QVERIFY(MiseAJourOK());
        QCOMPARE(LeDossier().NbCotisations, 1);
    }

private:
    Essai::DossierDEssai essai_;
};

QTEST_GUILESS_MAIN(TestMiseAJour)
#include "test_mise_a_jour.moc"
