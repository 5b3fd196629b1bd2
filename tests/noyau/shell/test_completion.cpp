// Completion from the model files: what the dossier lacks is appended, each
// model line type linked to the dossier's fund of the same code, and the
// user told once per kind.
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/Completion.h"

#include "OutilsEnregistrements.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace {

EnrCaisse Caisse(const QString& code, const QString& nom)
{
    EnrCaisse c;
    c.Code = code;
    c.Nom = nom;
    return c;
}

EnrCotisation Type(const QString& code, qint16 caisse)
{
    EnrCotisation c;
    c.Code = code;
    c.Libelle = QStringLiteral("Cotisation ") + code;
    c.Caisse = caisse;
    c.TauxSalarial = 0.01;
    return c;
}

EnrModele Modele(const QString& code, const QString& libelle)
{
    EnrModele m;
    m.Code = code;
    m.Libelle = libelle;
    m.Lignes = QStringLiteral("SALAIRE");
    return m;
}

template <class Enr>
QByteArray Fichier(const QList<Enr>& enrs)
{
    QByteArray octets;
    for (const Enr& e : enrs)
        octets += e.Encoder();
    return octets;
}

template <class Enr>
QList<Enr> Relire(const QString& chemin)
{
    const QByteArray octets = Essai::Lire(chemin);
    QList<Enr> enrs;
    for (qsizetype n = 0; n + Enr::Longueur <= octets.size(); n += Enr::Longueur)
        enrs.append(Enr::Decoder(octets.mid(n, Enr::Longueur)));
    return enrs;
}

QString Sans(const QString& t)
{
    return ChampsEnr::SansBlancsFinals(t);
}

} // namespace

class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        essai_.Preparer();
        modeles_ = essai_.Dossier() + QStringLiteral("/QX_MODEL/");
        QDir().mkpath(modeles_);
        LesParametres().CheminModeles = modeles_;
        Essai::Ecrire(modeles_ + QStringLiteral("Caisses.QXM"),
                      Fichier<EnrCaisse>({Caisse(QStringLiteral("URSSAF"), QStringLiteral("Urssaf")),
                                          Caisse(QStringLiteral("CAVIMAC"), QStringLiteral("Cavimac")),
                                          Caisse(QStringLiteral("RETRAITE"), QStringLiteral("Retraite"))}));
        Essai::Ecrire(modeles_ + QStringLiteral("Cotisations 2004-0-1.QXM"),
                      Fichier<EnrCotisation>({Type(QStringLiteral("MALADIE"), 1), Type(QStringLiteral("VIEILLES"), 2),
                                              Type(QStringLiteral("RETR"), 3), Type(QStringLiteral("SANS"), 0),
                                              Type(QStringLiteral("HORS"), 7), Type(QString(), 1),
                                              Type(QStringLiteral("PRESENT"), 1)}));
        Essai::Ecrire(modeles_ + QStringLiteral("Modele_82.QXM"),
                      Fichier<EnrModele>({Modele(QStringLiteral("NONCADRE"), QStringLiteral("Non cadre")),
                                          Modele(QStringLiteral("CULTE"), QStringLiteral("Culte")),
                                          Modele(QStringLiteral("CADRE"), QStringLiteral("Cadre"))}));
    }
    void cleanup() { essai_.Liberer(); }

    void fondsReordonnes()
    {
        // The dossier holds two standard funds in another order, one under
        // another name, and one line type and template already.
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Caisses.")),
                      Fichier<EnrCaisse>({Caisse(QStringLiteral("PROPRE"), QStringLiteral("Propre")),
                                          Caisse(QStringLiteral("CAVIMAC"), QStringLiteral("Cavimac")),
                                          Caisse(QStringLiteral("URSSAF"), QStringLiteral("Mon Urssaf"))}));
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")),
                      Fichier<EnrCotisation>({Type(QStringLiteral("PRESENT"), 2)}));
        Essai::Ecrire(essai_.Chemin(QStringLiteral("Modele_82.")),
                      Fichier<EnrModele>({Modele(QStringLiteral("CULTE"), QStringLiteral("Mon culte"))}));
        for (int n : {kFichierCaisses, kFichierCotisations, kFichierModeles})
            QVERIFY(OuvrirFichier(n));
        essai_.Boites().AttendreMessage().AttendreMessage().AttendreMessage();
        QVERIFY(CompleterDepuisModeles());

        const QList<EnrCaisse> caisses = Relire<EnrCaisse>(essai_.Chemin(QStringLiteral("Caisses.")));
        QCOMPARE(caisses.size(), 4);
        QCOMPARE(Sans(caisses[2].Nom), QStringLiteral("Mon Urssaf"));
        QCOMPARE(Sans(caisses[3].Code), QStringLiteral("RETRAITE"));
        QCOMPARE(LeDossier().NbCaisses, 4);

        const QList<EnrCotisation> types = Relire<EnrCotisation>(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")));
        QStringList codes;
        QList<qint16> liens;
        for (const EnrCotisation& t : types) {
            codes << Sans(t.Code);
            liens << t.Caisse;
        }
        QCOMPARE(codes, QStringList({QStringLiteral("PRESENT"), QStringLiteral("MALADIE"), QStringLiteral("VIEILLES"),
                                     QStringLiteral("RETR"), QStringLiteral("SANS")}));
        QCOMPARE(liens, QList<qint16>({2, 3, 2, 4, 0}));   // by the fund's code, not its model position
        QCOMPARE(types[1].TauxSalarial, 0.01);

        const QList<EnrModele> modeles = Relire<EnrModele>(essai_.Chemin(QStringLiteral("Modele_82.")));
        QCOMPARE(modeles.size(), 3);
        QCOMPARE(Sans(modeles[1].Code), QStringLiteral("NONCADRE"));
        QCOMPARE(modeles[1].Reserve, qint16(1));
        QCOMPARE(modeles[2].Reserve, qint16(3));
        QCOMPARE(LeDossier().NbModeles, 3);

        const QList<DialogueAffiche>& boites = essai_.Boites().Affiches;
        QCOMPARE(boites[0].titre, QStringLiteral("MIRTO Duvu - Caisses créées"));
        QCOMPARE(boites[0].texte, QStringLiteral("Caisses créées :\r\n\r\n« Retraite »"));
        QCOMPARE(boites[1].titre, QStringLiteral("MIRTO Duvu - Lignes de bulletin créées"));
        QCOMPARE(boites[1].texte, QStringLiteral("Lignes de bulletins créées :\r\n\r\n« Cotisation MALADIE »\r\n"
                                                 "« Cotisation VIEILLES »\r\n« Cotisation RETR »\r\n« Cotisation SANS »"));
        QCOMPARE(boites[2].titre, QStringLiteral("MIRTO Duvu - Modèles de bulletin créés"));
        QCOMPARE(boites[2].texte, QStringLiteral("Modèles de bulletins créés :\r\n\r\nNONCADRE - « Non cadre »\r\n"
                                                 "CADRE - « Cadre »"));
        for (const DialogueAffiche& b : boites)
            QCOMPARE(b.icone, IconeMessage::Information);
    }

    void rienAjouterRienDire()
    {
        for (int n : {kFichierCaisses, kFichierCotisations, kFichierModeles})
            QVERIFY(OuvrirFichier(n));
        essai_.Boites().AttendreMessage().AttendreMessage().AttendreMessage();
        QVERIFY(CompleterDepuisModeles());
        const QByteArray caisses = Essai::Lire(essai_.Chemin(QStringLiteral("Caisses.")));
        const QByteArray types = Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1.")));
        const QByteArray modeles = Essai::Lire(essai_.Chemin(QStringLiteral("Modele_82.")));
        QCOMPARE(caisses, Essai::Lire(modeles_ + QStringLiteral("Caisses.QXM")));
        // A second opening finds everything and says nothing.
        QVERIFY(CompleterDepuisModeles());
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Caisses."))), caisses);
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Cotisations 2004-0-1."))), types);
        QCOMPARE(Essai::Lire(essai_.Chemin(QStringLiteral("Modele_82."))), modeles);
    }

    // The model files installed beside the program reach a new dossier
    // whole: its funds, line types and templates are the models' records,
    // byte for byte, each line type linked to the fund of its code.
    void modelesInstalles()
    {
        const QString installes = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        LesParametres().CheminModeles = installes;
        for (int n : {kFichierCaisses, kFichierCotisations, kFichierModeles})
            QVERIFY(OuvrirFichier(n));
        essai_.Boites().AttendreMessage().AttendreMessage().AttendreMessage();
        QVERIFY(CompleterDepuisModeles());
        for (const char* nom : {"Caisses.", "Cotisations 2004-0-1.", "Modele_82."}) {
            const QByteArray modele = Essai::Lire(installes + QLatin1String(nom) + QStringLiteral("QXM"));
            QVERIFY2(!modele.isEmpty(), nom);
            QCOMPARE(Essai::Lire(essai_.Chemin(QLatin1String(nom))), modele);
        }
        QVERIFY(essai_.Boites().Affiches[2].texte.contains(QStringLiteral("NONCADRE - « Salarié non cadre")));
        QVERIFY(essai_.Boites().Affiches[2].texte.contains(QStringLiteral("CULTE - « Ministre du culte (CAVIMAC) »")));
    }

    void sansFichiersModeles()
    {
        LesParametres().CheminModeles = essai_.Dossier() + QStringLiteral("/absent/");
        for (int n : {kFichierCaisses, kFichierCotisations, kFichierModeles})
            QVERIFY(OuvrirFichier(n));
        QVERIFY(CompleterDepuisModeles());
        QCOMPARE(LeDossier().NbCaisses, 0);
    }

private:
    Essai::DossierDEssai essai_;
    QString modeles_;
};

QTEST_GUILESS_MAIN(TestCompletion)
#include "test_completion.moc"
