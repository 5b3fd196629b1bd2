// The record layouts against golden bytes laid out independently (see
// tests/data/enregistrements/generer_fixtures.py).
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrModele.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/EnrBulletin.h"
#include "noyau/platform/Nombres.h"

#include <QFile>
#include <QTest>
#include <cstring>
#include <functional>
#include <limits>

namespace {

QByteArray Fixture(const QString& nom)
{
    QFile f(QStringLiteral(MIRTO_DONNEES_TESTS "/enregistrements/") + nom);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s absente", qPrintable(nom));
    return f.readAll();
}

EnrAssociation AssociationAttendue()
{
    EnrAssociation e;
    e.Nom = QStringLiteral("Association Noël €");
    e.Adresse1 = QStringLiteral("12 rue des Lilas");
    e.Adresse2 = QString();
    e.CodePostal = QStringLiteral("75011");
    e.Ville = QStringLiteral("PARIS");
    e.SIRET = QStringLiteral("12345678900012");
    e.CodeAPE = QStringLiteral("9491Z");
    e.CaisseSS = 2;
    e.HoraireMensuel = 151.67;
    e.PlafondSS = 4005;
    e.SMICHoraire = 12.31;
    e.PlafondSSJour = 220;
    e.BaremeFormateurs = {1, 0.3, 1.5, 0.5, 2, 0.7, 2.5, 0.9, 3, 1.1, 3.5, 1.3, 4, 1.5, 5, 1.8};
    e.VersionDonnees = 82;
    e.DernierUtilisateur = QStringLiteral("marie/poste-paie");
    e.DateDernierAcces = VersDateOle(QDateTime(QDate(2026, 3, 15), QTime(14, 30)));
    return e;
}

EnrPersonne PersonneAttendue()
{
    EnrPersonne e;
    e.CodeSalarie = QStringLiteral("DUPONT01");
    e.Sexe = QStringLiteral("F");
    e.Civilite = QStringLiteral("Mme");
    e.Nom_de_naissance = QStringLiteral("MARTIN");
    e.Nom_d_epouse = QStringLiteral("DUPONT");
    e.Prenom = QStringLiteral("Hélène");
    e.Date_de_naissance = QStringLiteral("03/07/1985");
    e.Lieu_de_naissance = QStringLiteral("Besançon");
    e.Adresse1 = QStringLiteral("4 place de l'Église");
    e.Adresse2 = QStringLiteral("Bâtiment B");
    e.CodePostal = QStringLiteral("25000");
    e.Adresse3 = QStringLiteral("BESANÇON");
    e.Etranger = true;
    e.Nationalite = QStringLiteral("Française");
    e.Numero_de_SS = QStringLiteral("2850725056012 34");
    e.Nature_emploi = QStringLiteral("Secrétaire");
    e.TypeContrat = QStringLiteral("P");
    e.Date_entree = QStringLiteral("01/09/2020");
    e.Date_sortie = QString();
    e.CaisseSS = 1;
    return e;
}

EnrCaisse CaisseAttendue()
{
    EnrCaisse e;
    e.Code = QStringLiteral("URSSAF");
    e.Nom = QStringLiteral("URSSAF Île-de-France");
    e.Adresse1 = QStringLiteral("TSA 80028");
    e.Adresse2 = QString();
    e.CodePostal = QStringLiteral("93518");
    e.Ville = QStringLiteral("MONTREUIL CEDEX");
    e.NumeroAffiliation = QStringLiteral("757 1234567890");
    e.PlafondReference = 4005;
    e.CodesTranches = QStringLiteral("A  B  C");
    e.PlancherTranche = {0, 1, 4};
    e.PlafondTranche = {1, 4, 8};
    return e;
}

EnrCotisation CotisationAttendue()
{
    EnrCotisation e;
    e.Code = QStringLiteral("CSGDED");
    e.Libelle = QStringLiteral("CSG déductible de l'impôt sur le revenu");
    e.Caisse = 1;
    e.TypeCalcul = 12;
    e.BaseCotisation = 2;
    e.Tranche = 3;
    e.MontantBase = 1234.56;
    e.TauxSalarial = 0.068;
    e.TauxPatronal = 0.0425;
    e.Plafond = 4005;
    e.Plancher = 150;
    e.MontantMaxi = 99999.99;
    e.MontantSalarial = -83.95;
    e.MontantPatronal = -52.47;
    e.FiscalDeductible = true;
    e.MontantMini = 1.5;
    e.PartPatronaleBaseCSG = QStringLiteral("o");
    e.Regularisation = QStringLiteral("O");
    e.OptionImpression = QStringLiteral("S");
    e.AbattementTP = QStringLiteral("N");
    e.LigneForcee = QStringLiteral("F");
    e.InclusBaseCSG = QStringLiteral("O");
    e.SupprimeeDesListes = QStringLiteral("N");
    e.CotisSalarialeSS = QStringLiteral("O");
    e.Reserve3 = QString();
    return e;
}

// The same numbers on a payslip line whose flags tell apart those that the
// line type above holds alike.
EnrCotisation LigneAttendue()
{
    EnrCotisation e = CotisationAttendue();
    e.Code = QStringLiteral("SALBASE");
    e.Libelle = QStringLiteral("Salaire de base");
    e.MontantSalarial = 1801.8;
    e.PartPatronaleBaseCSG = QStringLiteral("N");
    e.Regularisation = QStringLiteral("N");
    e.OptionImpression = QStringLiteral("T");
    e.AbattementTP = QStringLiteral("O");
    e.LigneForcee = QStringLiteral(" ");
    e.InclusBaseCSG = QStringLiteral("o");
    e.SupprimeeDesListes = QStringLiteral("N");
    e.CotisSalarialeSS = QStringLiteral("O");
    return e;
}

EnrModele ModeleAttendu()
{
    EnrModele e;
    e.Reserve = 0;
    e.Code = QStringLiteral("NONCADRE");
    e.Libelle = QStringLiteral("Salarié non cadre");
    e.Lignes = QStringLiteral("SALBASE CSGDED  CRDS    URSSAF1");
    return e;
}

EnrBulletin BulletinAttendu()
{
    EnrBulletin e;
    e.NumeroSalarie = 1;
    e.CodeSalarie = QStringLiteral("DUPONT01");
    e.Civilite = QStringLiteral("Mme");
    e.Nom_de_naissance = QStringLiteral("MARTIN");
    e.Nom_d_epouse = QStringLiteral("DUPONT");
    e.Prenom = QStringLiteral("Hélène");
    e.Adresse1 = QStringLiteral("4 place de l'Église");
    e.Adresse2 = QStringLiteral("Bâtiment B");
    e.CodePostal = QStringLiteral("25000");
    e.Adresse3 = QStringLiteral("BESANÇON");
    e.Numero_de_SS = QStringLiteral("2850725056012 34");
    e.Nature_emploi = QStringLiteral("Secrétaire");
    e.Date_entree = QStringLiteral("01/09/2020");
    e.LibelleFeuille = QStringLiteral("Bulletin de mars");
    e.Periode = QStringLiteral("202603");
    e.Totaux = {2100.5, -480.25, -910.75, 35.0, 1655.3, 4880.9};
    e.PremiereLigne = 1;
    e.DerniereLigne = 3;
    e.ModeVersement = 1;
    e.DateVersement = QStringLiteral("31/03/2026");
    e.CaisseSS = 2;
    e.TextHautBulletin = QStringLiteral("Prime exceptionnelle\r\nversée en mars");
    e.TextBasBulletin = QStringLiteral("Merci de conserver ce bulletin sans limitation de durée.");
    e.HeuresTravaillees = 151.67;
    e.SMICHoraire = 12.31;
    e.CongesAcquisN = 7.5;
    e.CongesRestant = 3;
    e.CongesAcquisMois = 2.5;
    e.CongesPrisMois = 1.5;
    e.AssietteCSG = 2063.75;
    e.CoefficientTempsPartiel = 1;
    e.JoursTravailles = 21;
    e.TxAbattementCSG = -0.0325;
    e.TxAbattementFraisProfessionnels = 0.1;
    e.BaseForfaitaire = 95.5;
    e.CheckClotureConges = QStringLiteral("N");
    e.HeuresAllegement = 12;
    e.MontantAllegement = 147.72;
    e.Reserve = QString();
    return e;
}

// For one record type: its fixture, the record built field by field, and the
// three ways through the codec.
struct Genre {
    int longueur;
    std::function<QByteArray()> construit;               // attendu.Encoder()
    std::function<QByteArray(const QByteArray&)> relu;   // Decoder(o).Encoder()
    std::function<QByteArray(const QByteArray&)> reluSansBrut;   // fields only
};

template <class Enr>
Genre GenreDe(Enr (*attendu)())
{
    return Genre{Enr::Longueur, [attendu] { return attendu().Encoder(); },
                 [](const QByteArray& o) { return Enr::Decoder(o).Encoder(); },
                 [](const QByteArray& o) {
                     Enr e = Enr::Decoder(o);
                     e.Brut = QByteArray(Enr::Longueur, '\0');
                     return e.Encoder();
                 }};
}

Genre GenreNomme(const QString& nom)
{
    if (nom == "EnrAssociation") return GenreDe(&AssociationAttendue);
    if (nom == "EnrPersonne") return GenreDe(&PersonneAttendue);
    if (nom == "EnrCaisse") return GenreDe(&CaisseAttendue);
    if (nom == "EnrCotisation") return GenreDe(&CotisationAttendue);
    if (nom == "EnrCotisation-ligne") return GenreDe(&LigneAttendue);
    if (nom == "EnrModele") return GenreDe(&ModeleAttendu);
    return GenreDe(&BulletinAttendu);
}

} // namespace

class TestEnregistrements : public QObject {
    Q_OBJECT

private slots:
    void octetsDeReference_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("longueur");
        QTest::newRow("employeur") << "EnrAssociation" << 397;
        QTest::newRow("salarié") << "EnrPersonne" << 343;
        QTest::newRow("caisse") << "EnrCaisse" << 222;
        QTest::newRow("type de ligne") << "EnrCotisation" << 250;
        QTest::newRow("ligne de bulletin") << "EnrCotisation-ligne" << 250;
        QTest::newRow("modèle") << "EnrModele" << 365;
        QTest::newRow("bulletin") << "EnrBulletin" << 1000;
    }
    // Built field by field, the record gives the reference bytes; read back,
    // every field holds exactly what was laid out (re-encoding the fields
    // alone, over a blank record, gives the same bytes).
    void octetsDeReference()
    {
        QFETCH(QString, genre);
        QFETCH(int, longueur);
        const QByteArray reference = Fixture(genre + ".bin");
        QCOMPARE(reference.size(), longueur);
        const Genre g = GenreNomme(genre);
        QCOMPARE(g.longueur, longueur);
        QCOMPARE(g.construit(), reference);
        QCOMPARE(g.reluSansBrut(reference), reference);
        QCOMPARE(g.relu(reference), reference);
    }

    // What a reader sees of the texts, the date and the flags.
    void valeursLues()
    {
        const EnrAssociation a = EnrAssociation::Decoder(Fixture("EnrAssociation.bin"));
        QCOMPARE(a.Nom.size(), 40);
        QCOMPARE(ChampsEnr::SansBlancsFinals(a.Nom), QStringLiteral("Association Noël €"));
        QCOMPARE(DepuisDateOle(a.DateDernierAcces), QDateTime(QDate(2026, 3, 15), QTime(14, 30)));
        QCOMPARE(a.BaremeFormateurs[15], 1.8);

        const EnrBulletin b = EnrBulletin::Decoder(Fixture("EnrBulletin.bin"));
        QCOMPARE(b.Periode, QStringLiteral("202603"));
        QCOMPARE(b.Totaux[4], 1655.3);
        QCOMPARE(b.Totaux[5], 4880.9);
        QCOMPARE(b.PremiereLigne, 1);
        QCOMPARE(b.DerniereLigne, 3);
        QCOMPARE(b.MontantAllegement, 147.72);

        const EnrModele m = EnrModele::Decoder(Fixture("EnrModele.bin"));
        QCOMPARE(m.Lignes.mid(8, 8), QStringLiteral("CSGDED  "));
        QCOMPARE(m.Lignes.size(), 320);
    }

    void texteEnWindows1252()
    {
        EnrCaisse c;
        c.Nom = QStringLiteral("Noël €");
        const QByteArray o = c.Encoder();
        QCOMPARE(o.mid(8, 8), QByteArray("No\xEBl \x80  ", 8));
        QCOMPARE(EnrCaisse::Decoder(o).Nom.left(6), QStringLiteral("Noël €"));
        // A character the code page lacks is stored as "?".
        c.Nom = QStringLiteral("Łódź");
        QCOMPARE(c.Encoder().mid(8, 4), QByteArray("?\xF3" "d?"));
    }

    // The shown text read straight from the bytes is the one shown after a
    // full decoding, whatever NULs and blanks the field holds.
    void texteAfficheDesOctets_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("blancs finaux") << QByteArray("E001    ") << QStringLiteral("E001");
        QTest::newRow("jamais ecrit") << QByteArray(8, '\0') << QString();
        QTest::newRow("tout blanc") << QByteArray(8, ' ') << QString();
        QTest::newRow("NUL et blancs finaux") << QByteArray("AB \0 \0\0\0", 8) << QStringLiteral("AB");
        QTest::newRow("NUL au milieu") << QByteArray("A\0B\0\0\0\0\0", 8) << QStringLiteral("A B");
        QTest::newRow("blanc en tete") << QByteArray(" A      ") << QStringLiteral(" A");
        QTest::newRow("code page") << QByteArray("No\xEBl \x80\x81 ", 8) << QString::fromUtf8("Noël €\u0081");
        QTest::newRow("plein") << QByteArray("ABCDEFGH") << QStringLiteral("ABCDEFGH");
    }
    void texteAfficheDesOctets()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, attendu);
        const QByteArray enr = QByteArray("xx") + octets + QByteArray("yy");
        QCOMPARE(ChampsEnr::TexteAffiche(enr.constData(), 2, octets.size()), attendu);
        QCOMPARE(ChampsEnr::TexteAffiche(ChampsEnr::Texte(enr.constData(), 2, octets.size())), attendu);
    }

    void texteTropLongCoupe()
    {
        EnrCotisation l;
        const QString libelle = QString(40, 'A') + QLatin1Char('B');
        l.Libelle = libelle;
        const QByteArray o = l.Encoder();
        QCOMPARE(o.mid(8, 40), QByteArray(40, 'A'));
        QCOMPARE(o.at(48), '\0');   // the next field is untouched
        QCOMPARE(EnrCotisation::Decoder(o).Libelle, QString(40, 'A'));
    }

    // Reserved bytes, NULs of never-assigned texts and a boolean stored as 1
    // come back as they were; the boolean reads as true all the same.
    void octetsConservees()
    {
        QByteArray o = Fixture("EnrCotisation.bin");
        o[EnrCotisation::PositionLigneForcee] = '\0';
        o[120] = 1;
        o[121] = 0;
        o[135] = '\x5A';      // inside Reserve1
        o[245] = '\0';        // inside Reserve3
        EnrCotisation l = EnrCotisation::Decoder(o);
        QVERIFY(l.FiscalDeductible);
        QCOMPARE(l.LigneForcee, QString(1, QChar(0)));
        QCOMPARE(l.Encoder(), o);
        l.FiscalDeductible = false;
        QCOMPARE(l.Encoder().mid(120, 2), QByteArray(2, '\0'));
        EnrCotisation nouvelle;
        nouvelle.FiscalDeductible = true;
        QCOMPARE(nouvelle.Encoder().mid(120, 2), QByteArray("\xFF\xFF", 2));

        // A record never written holds NUL texts and zeros, as on disk.
        QCOMPARE(EnrPersonne().Encoder(), QByteArray(EnrPersonne::Longueur, '\0'));
        // A short buffer reads as a record completed with NULs.
        QCOMPARE(EnrModele::Decoder(QByteArray("\x01\x00" "AB", 4)).Code, QStringLiteral("AB") + QString(6, QChar(0)));
    }

    // An amount that is no number reads as 0, and none is ever written.
    void reelsNonFinis()
    {
        QByteArray o = Fixture("EnrBulletin.bin");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        std::memcpy(o.data() + EnrBulletin::PositionTotaux + 4 * 8, &nan, 8);
        std::memcpy(o.data() + EnrBulletin::PositionTotaux, &inf, 8);
        EnrBulletin b = EnrBulletin::Decoder(o);
        QCOMPARE(b.Totaux[4], 0.0);
        QCOMPARE(b.Totaux[0], 0.0);
        QCOMPARE(b.Encoder().mid(EnrBulletin::PositionTotaux + 4 * 8, 8), QByteArray(8, '\0'));
        b.MontantAllegement = -inf;
        b.Totaux[1] = nan;
        const EnrBulletin relu = EnrBulletin::Decoder(b.Encoder());
        QCOMPARE(relu.MontantAllegement, 0.0);
        QCOMPARE(relu.Totaux[1], 0.0);
        QCOMPARE(relu.Totaux[5], 4880.9);
    }

    void nettoyageDesDrapeaux()
    {
        QByteArray o = Fixture("EnrCotisation.bin");
        for (int p = 222; p < 230; ++p)
            o[p] = '\0';
        EnrCotisation l = EnrCotisation::Decoder(o);
        NettoyerLigneCotisation(l);
        const QByteArray propre = l.Encoder();
        QCOMPARE(propre.mid(222, 8), QByteArray("     \0\0 ", 8));
        NettoyerLigneCotisation(o.data());
        QCOMPARE(o, propre);
    }
};

QTEST_GUILESS_MAIN(TestEnregistrements)
#include "test_enregistrements.moc"
