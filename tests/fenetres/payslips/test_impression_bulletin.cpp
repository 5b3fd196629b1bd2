// The printed payslip: one A4 portrait page read back from its PDF with its
// boxes where they belong, both tables ending where the page expects them
// whatever the number of lines, the section totals, the month's and the
// year's figures and the paid-leave block.
#include "LocaleEssai.h"
#include "OutilsEnregistrements.h"
#include "fenetres/common/Documents.h"
#include "fenetres/common/PrintPreviewMDI.h"
#include "fenetres/payslips/ApercuBulletins.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/payslips/ImpressionBulletin.h"
#include "noyau/platform/Nombres.h"
#include "../platform/test_document_outils.h"

#include <QRegularExpression>
#include <QTest>

using namespace Essai;
namespace E = ElementsTotaux;

Q_DECLARE_METATYPE(QVector<EnrCotisation>)

namespace {

constexpr double kTwipsParCm = 1440 / 2.54;

EnrCotisation LigneImprimee(const QString& code, int type, double salarial, double patronal = 0,
                            const QString& option = QStringLiteral("T"))
{
    EnrCotisation l;
    l.Code = code;
    l.Libelle = QStringLiteral("Libellé ") + code;
    l.TypeCalcul = static_cast<qint16>(type);
    l.MontantBase = 1500;
    l.TauxSalarial = salarial == 0 ? 0 : 0.069;
    l.MontantSalarial = salarial;
    l.TauxPatronal = patronal == 0 ? 0 : 0.0855;
    l.MontantPatronal = patronal;
    l.OptionImpression = option;
    return l;
}

EnrBulletin BulletinImprime(qint16 salarie, const QString& periode)
{
    EnrBulletin b;
    b.NumeroSalarie = salarie;
    b.CodeSalarie = QStringLiteral("DUPONT");
    b.Civilite = QStringLiteral("Mme");
    b.Prenom = QStringLiteral("Anne");
    b.Nom_de_naissance = QStringLiteral("Dupont");
    b.Nom_d_epouse = QStringLiteral("Leroy");
    b.Adresse1 = QStringLiteral("3 rue des Lilas");
    b.CodePostal = QStringLiteral("75011");
    b.Adresse3 = QStringLiteral("Paris");
    b.Numero_de_SS = QStringLiteral("2 80 01 75 123 456");
    b.Nature_emploi = QStringLiteral("Animatrice");
    b.Date_entree = QStringLiteral("01/09/2020");
    b.LibelleFeuille = QStringLiteral("Bulletin de paie");
    b.Periode = periode;
    b.Totaux = {1500, -103.5, -128.25, 20, 1396.5, 0};
    b.ModeVersement = 0;
    b.DateVersement = QStringLiteral("31/03/2026");
    b.CaisseSS = 1;
    b.TextHautBulletin = QStringLiteral("Texte du haut");
    b.TextBasBulletin = QStringLiteral("Texte du bas");
    b.HeuresTravaillees = 151.67;
    b.JoursTravailles = 21;
    b.CongesAcquisN = 10;
    b.CongesRestant = 5;
    b.CongesAcquisMois = 2.5;
    b.CongesPrisMois = 1;
    b.TxAbattementFraisProfessionnels = 0.2;
    return b;
}

// Texts of the first page, joined with "¦" so that their order shows.
QString Suite(const Document& d)
{
    return Textes(d.Pages().first()).join(QStringLiteral("¦"));
}

// What of `texte` the PDF's page 1 does not show inside the box given in
// centimetres: each word is looked for whole, as many times as the text
// holds it.
QStringList MotsHorsBoite(const LecturePdf& pdf, const QString& texte, double gauche, double haut, double largeur,
                          double hauteur)
{
    const QRectF boite = QRectF(PointsDeCm(gauche), PointsDeCm(haut), PointsDeCm(largeur), PointsDeCm(hauteur))
                             .adjusted(-0.2, -0.2, 0.2, 0.2);
    QStringList dedans;
    for (const MotPdf& mot : pdf.mots)
        if (mot.page == 1 && boite.contains(mot.boite))
            dedans.append(mot.texte);
    QStringList manquants;
    // A field never written holds NULs, printed as blanks.
    const QString affiche = QString(texte).replace(QChar(0), QLatin1Char(' '));
    for (const QString& mot : affiche.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (!dedans.removeOne(mot))
            manquants.append(mot);
    return manquants;
}

} // namespace

class TestImpressionBulletin : public QObject {
    Q_OBJECT
    DossierDEssai essai;
    QVector<EnrBulletin> bulletins;
    QVector<EnrCotisation> lignes;

    // Adds a payslip with its lines to the dossier being built.
    void Ajouter(EnrBulletin b, const QVector<EnrCotisation>& siennes)
    {
        b.PremiereLigne = lignes.size() + 1;
        lignes += siennes;
        b.DerniereLigne = lignes.size();
        bulletins.append(b);
    }
    void Ecrire()
    {
        QByteArray b, l;
        for (const EnrBulletin& e : bulletins)
            b += e.Encoder();
        for (const EnrCotisation& e : lignes)
            l += e.Encoder();
        EnrCaisse caisse;
        caisse.Code = QStringLiteral("URSSAF");
        caisse.Nom = QStringLiteral("URSSAF Ile-de-France");
        caisse.NumeroAffiliation = QStringLiteral("117 000 123 456");
        Essai::Ecrire(essai.Chemin(QStringLiteral("Caisses.")), caisse.Encoder());
        Essai::Ecrire(essai.Chemin(QStringLiteral("Bulletins 2003-0-3.")), b);
        Essai::Ecrire(essai.Chemin(QStringLiteral("LigneCotisations 2004-0-1.")), l);
        for (int n : {kFichierCaisses, kFichierBulletins, kFichierLignesCotisations})
            QVERIFY(OuvrirFichier(n));
    }
    // Payslip `numero` printed alone in a new document.
    void Imprimer(DocumentImprimable& d, int numero)
    {
        PreparerPageBulletin(d);
        d.StartDoc();
        ImprimerBulletinPaye(d, numero, ImprimerEnTeteAssociation);
        d.EndDoc();
    }

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        bulletins.clear();
        lignes.clear();
        LesParametres().SymbolesMonnaie = QStringLiteral("EUREUREUR");
        LeDossier().DossierCourant.Nom = QStringLiteral("Association des Amis");
        EnrAssociation& employeur = LeDossier().DossierCourant;
        employeur.Adresse1 = QStringLiteral("12 avenue de la République");
        employeur.Adresse2 = QString(40, QLatin1Char(' '));
        employeur.CodePostal = QStringLiteral("75012");
        employeur.Ville = QStringLiteral("Paris");
        employeur.SIRET = QStringLiteral("123 456 789 00012");
        employeur.CodeAPE = QStringLiteral("9499Z");
    }
    void cleanup() { essai.Liberer(); }

    // Read back from the PDF: one A4 portrait page, each box at its place
    // within a millimetre.
    void pagePdf()
    {
        Ajouter(BulletinImprime(1, QStringLiteral("202603")),
                {LigneImprimee(QStringLiteral("SALBASE"), 50, 1500),
                 LigneImprimee(QStringLiteral("SSMAL"), 0, -103.5, -128.25),
                 LigneImprimee(QStringLiteral("TRANSP"), 51, 20)});
        Ecrire();
        DocumentImprimable d;
        Imprimer(d, 1);
        QCOMPARE(d.Pages().size(), 1);
        QTemporaryDir dossier;
        const LecturePdf pdf = EcrireEtLirePdf(d, dossier.filePath(QStringLiteral("bulletin.pdf")));
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        QCOMPARE(pdf.pages.size(), 1);
        QVERIFY(qAbs(pdf.pages[0].largeur - PointsDeCm(21)) < 1 && qAbs(pdf.pages[0].hauteur - PointsDeCm(29.7)) < 1);

        const double mm = PointsDeCm(0.1);
        // Where word `mot` lies: its left, top or bottom edge or its centre
        // across, within a millimetre of `cm`.
        enum Bord { Gauche, Haut, Bas, CentreX };
        auto place = [&](const QString& mot, Bord bord, double cm) {
            const MotPdf* m = pdf.Mot(mot);
            QVERIFY2(m, qPrintable(mot));
            const double valeurs[] = {m->boite.left(), m->boite.top(), m->boite.bottom(), m->boite.center().x()};
            QVERIFY2(qAbs(valeurs[bord] - PointsDeCm(cm)) < mm,
                     qPrintable(QStringLiteral("%1 à %2 cm").arg(mot).arg(valeurs[bord] / 72 * 2.54)));
        };
        // Employer block, fund lines, the header text: left and top.
        place(QStringLiteral("Association"), Gauche, 1);
        place(QStringLiteral("Association"), Haut, 1);
        place(QStringLiteral("Caisse"), Gauche, 1);
        place(QStringLiteral("Caisse"), Haut, 4);
        place(QStringLiteral("d'affiliation"), Haut, 4.5);
        place(QStringLiteral("Texte"), Gauche, 1);
        place(QStringLiteral("Texte"), Haut, 7.4);
        // The title box: centred on 15 cm, its three lines at the bottom of theirs.
        QVERIFY(pdf.Mot(QStringLiteral("Bulletin")) && pdf.Mot(QStringLiteral("paie")));
        QVERIFY(qAbs((pdf.Mot(QStringLiteral("Bulletin"))->boite.left() + pdf.Mot(QStringLiteral("paie"))->boite.right()) / 2
                     - PointsDeCm(15))
                < mm);
        place(QStringLiteral("Mars"), Bas, 2.2);
        place(QStringLiteral("virement"), Bas, 2.7);
        // The employee's frame, name and address: left and bottom.
        place(QStringLiteral("Emploi"), Gauche, 1.1);
        place(QStringLiteral("d'entrée"), Bas, 7.1);
        place(QStringLiteral("Mme"), Gauche, 10);
        place(QStringLiteral("Leroy"), Bas, 5.6);
        place(QStringLiteral("75011"), Gauche, 10);
        // The abatement line at the right of its box.
        QVERIFY(qAbs(pdf.Mot(QStringLiteral("20%"))->boite.right() - PointsDeCm(20)) < mm);
        // The tables: headings centred in their columns, the net row ending at 26.5 cm.
        place(QStringLiteral("Libellé"), CentreX, 1 + 1.7 + 3.25);
        place(QStringLiteral("Base"), CentreX, 1 + 1.7 + 6.5 + 0.9);
        place(QStringLiteral("Congés"), CentreX, 17.7 + 1.15);
        place(QStringLiteral("SALBASE"), Gauche, 1.1);
        place(QStringLiteral("NET"), Bas, 26.5 - 0.05);
        // The footer.
        place(QStringLiteral("bas"), Haut, 27);
        place(QStringLiteral("intérêt,"), Bas, 29);
    }

    // Whatever the number of printed lines, the lines table ends at 26.5 cm
    // (26.25 cm from 26 to 28 lines) and the right-hand one no higher.
    void hauteurs_data()
    {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<double>("fin");
        QTest::newRow("aucune") << 0 << 26.5;
        QTest::newRow("25") << 25 << 26.5;
        QTest::newRow("26") << 26 << 26.25;
        QTest::newRow("28") << 28 << 26.25;
        QTest::newRow("29") << 29 << 26.5;
        QTest::newRow("37") << 37 << 26.5;
    }
    void hauteurs()
    {
        QFETCH(int, nombre);
        QFETCH(double, fin);
        QVector<EnrCotisation> siennes;
        for (int i = 0; i < nombre; ++i)
            siennes.append(LigneImprimee(QStringLiteral("L%1").arg(i), 50, 100));
        Ajouter(BulletinImprime(1, QStringLiteral("202603")), siennes);
        Ecrire();
        DocumentImprimable d;
        Imprimer(d, 1);
        QCOMPARE(d.Pages().size(), 1);
        const ElementPage* net = Texte(d.Pages().first(), QStringLiteral("NET À PAYER EN EUR"));
        QVERIFY(net);
        QVERIFY(qAbs(net->decoupe.bottom() - fin * kTwipsParCm) < 1);
        QCOMPARE(net->police.Taille, 12.0);
        double basDroite = 0;
        for (const ElementPage& e : d.Pages().first().elements)
            if (e.zone.left() >= 17.7 * kTwipsParCm - 1 && e.genre == ElementPage::Genre::Rectangle)
                basDroite = qMax(basDroite, e.zone.bottom());
        QVERIFY(basDroite >= 26.5 * kTwipsParCm - 1);
        QVERIFY(basDroite < 27 * kTwipsParCm);
    }

    // Section totals: "Rémunération soumise" before the first contribution
    // (even one that is not printed), "Total des cotisations" before the
    // first element not subject, the non-subject total after the last line.
    void sections_data()
    {
        QTest::addColumn<QVector<EnrCotisation>>("siennes");
        QTest::addColumn<double>("nonSoumis");
        QTest::addColumn<QString>("attendu");
        const EnrCotisation salaire = LigneImprimee(QStringLiteral("SAL"), 50, 1500);
        const EnrCotisation cotisation = LigneImprimee(QStringLiteral("COT"), 0, -100, -200);
        const EnrCotisation nulleCachee = LigneImprimee(QStringLiteral("NUL"), 0, 0, 0, QStringLiteral("S"));
        const EnrCotisation transport = LigneImprimee(QStringLiteral("TRA"), 51, 20);
        const QString rsc = QStringLiteral("Rémunération soumise à cotisations");
        const QString cot = QStringLiteral("Total des cotisations");
        const QString rhc = QStringLiteral("Total éléments non soumis à cotisations");
        QTest::newRow("complet") << QVector<EnrCotisation>{salaire, cotisation, transport} << 20.0
                                 << QStringList{"SAL", rsc, "COT", cot, "TRA", rhc}.join(QLatin1Char('/'));
        QTest::newRow("ligne cachée") << QVector<EnrCotisation>{salaire, nulleCachee, cotisation} << 0.0
                                      << QStringList{"SAL", rsc, "COT", cot}.join(QLatin1Char('/'));
        QTest::newRow("rémunérations seules") << QVector<EnrCotisation>{salaire} << 0.0
                                              << QStringList{"SAL", rsc, cot}.join(QLatin1Char('/'));
        QTest::newRow("sans ligne") << QVector<EnrCotisation>{} << 0.0 << QStringList{rsc, cot}.join(QLatin1Char('/'));
    }
    void sections()
    {
        QFETCH(QVector<EnrCotisation>, siennes);
        QFETCH(double, nonSoumis);
        QFETCH(QString, attendu);
        EnrBulletin b = BulletinImprime(1, QStringLiteral("202603"));
        b.Totaux[E::NonSoumis] = nonSoumis;
        Ajouter(b, siennes);
        Ecrire();
        DocumentImprimable d;
        Imprimer(d, 1);
        QStringList vus;
        for (const QString& t : Textes(d.Pages().first()))
            if (t == QLatin1String("SAL") || t == QLatin1String("COT") || t == QLatin1String("TRA")
                || t == QLatin1String("NUL") || t.startsWith(QStringLiteral("Rémunération soumise"))
                || t.startsWith(QStringLiteral("Total ")))
                vus.append(t);
        QCOMPARE(vus.join(QLatin1Char('/')), attendu);
    }

    // The month's and the year's figures: the cumuls stop at the employee's
    // December of the previous year even with payslips of this year below
    // it, and pass over other employees.
    void colonneDroite()
    {
        EnrBulletin b = BulletinImprime(1, QStringLiteral("202601"));
        Ajouter(b, {});                                        // 1: January, below the December
        Ajouter(BulletinImprime(1, QStringLiteral("202512")), {});   // 2: stops the walk
        b.Periode = QStringLiteral("202602");
        Ajouter(b, {});                                        // 3
        Ajouter(BulletinImprime(2, QStringLiteral("202603")), {});   // 4: another employee
        b.Periode = QStringLiteral("202603");
        b.JoursTravailles = 21.5;
        b.ModeVersement = 3;
        b.Civilite = QStringLiteral("    ");
        b.Nom_d_epouse.clear();
        b.TxAbattementFraisProfessionnels = 0.255;
        Ajouter(b, {});                                        // 5
        Ecrire();
        const SommesAnnee s = CumulsAnnee(5, 1, QStringLiteral("2026"));
        QCOMPARE(s.CumulImposable, 2 * 1396.5);
        QCOMPARE(s.CumulHeures, 2 * 151.67);
        QCOMPARE(CumulsAnnee(2, 1, QStringLiteral("2025")).CumulBrutSoumis, 1500.0);

        DocumentImprimable d;
        Imprimer(d, 5);
        const QString suite = Suite(d);
        QVERIFY2(suite.contains(QStringLiteral("Net imposable¦1\u00A0396,50 EUR¦Temps rémunéré¦151,67 h¦21,50 j¦Cumuls année"
                                               "¦Net imposable¦2\u00A0793,00 EUR¦Brut sous cotis.¦3\u00A0000,00 EUR"
                                               "¦Heures rémunérées¦303,34 h¦Congés¦Pris ce mois¦1,0 j"
                                               "¦Restants sur année N-1¦4,0 j¦Acquis sur année N¦12,5 j")),
                 qPrintable(suite));
        QVERIFY(suite.contains(QStringLiteral("¦Versement le 31/03/2026 ¦")));
        QVERIFY(suite.contains(QStringLiteral("¦Anne Dupont¦")));
        QVERIFY(suite.contains(QStringLiteral("25,500%")));

        Imprimer(d, 3);
        QVERIFY(Suite(d).contains(QStringLiteral("¦Mme Anne Dupont ép. Leroy¦")));
        QVERIFY(Suite(d).contains(QStringLiteral("¦21 j¦")));
        QVERIFY(Suite(d).contains(QStringLiteral("20%")));
    }

    // The preview shows a batch one payslip a page, and a payslip alone
    // under the name proposed for its PDF file.
    void apercu()
    {
        Ajouter(BulletinImprime(1, QStringLiteral("202603")), {LigneImprimee(QStringLiteral("SAL"), 50, 1500)});
        Ajouter(BulletinImprime(2, QStringLiteral("202603")), {});
        Ecrire();
        ZoneFillesDeTest fenetre;
        PrintPreviewMDI& apercu = PrintPreviewMDI::Instance();
        AfficherBulletinsImprimes({1, 2}, QStringLiteral("Bulletins de mars"));
        QCOMPARE(apercu.VSPrinter1->Pages().size(), 2);
        QCOMPARE(apercu.windowTitle(), QStringLiteral("Bulletins de mars"));
        QVERIFY(Texte(apercu.VSPrinter1->Pages().at(1), QStringLiteral("NET À PAYER EN EUR")));
        AfficherBulletinImprime(1);
        QCOMPARE(apercu.VSPrinter1->Pages().size(), 1);
        QCOMPARE(apercu.windowTitle(), QStringLiteral("Bulletin_DUPONT_202603"));
        QCOMPARE(apercu.VSPrinter1->Pages().first().orientation, 0);
        PrintPreviewMDI::Decharger();
    }

    // No cell loses a character. The year's figures pass 10 000 EUR by
    // late spring; an amount of the right-hand column stands on one line
    // with its currency up to 999 999,99 EUR, negative ones too; a label of
    // 40 capitals and a code of 8 wide letters show whole in the lines
    // table. Each is read back from the PDF inside the cell that holds it.
    void celluleSansPerte_data()
    {
        QTest::addColumn<double>("montant");
        QTest::addColumn<int>("lignes");
        QTest::newRow("10 000,00") << 10000.0 << 3;
        QTest::newRow("24 356,66") << 24356.66 << 3;
        QTest::newRow("999 999,99") << 999999.99 << 3;
        QTest::newRow("-1 000,00") << -1000.0 << 3;
        QTest::newRow("-999 999,99") << -999999.99 << 3;
        QTest::newRow("999 999,99, rangs de 0,4 cm") << 999999.99 << 29;
    }
    void celluleSansPerte()
    {
        QFETCH(double, montant);
        QFETCH(int, lignes);
        const QString code = QStringLiteral("WWWWWWWW");
        const QString libelle = QStringLiteral("CONTRIBUTION EXCEPTIONNELLE MMMMMMMMMMMM");
        QCOMPARE(libelle.size(), 40);
        EnrCotisation large = LigneImprimee(code, 0, montant, montant);
        large.Libelle = libelle;
        large.MontantBase = montant;
        QVector<EnrCotisation> siennes{large};
        for (int i = 1; i < lignes; ++i)
            siennes.append(LigneImprimee(QStringLiteral("L%1").arg(i), 50, 100));
        EnrBulletin b = BulletinImprime(1, QStringLiteral("202606"));
        b.Totaux[E::RemunerationSoumise] = b.Totaux[E::Imposable] = montant;
        b.MontantAllegement = qAbs(montant);
        b.HeuresAllegement = 10;
        Ajouter(b, siennes);
        Ecrire();
        DocumentImprimable d;
        Imprimer(d, 1);
        QTemporaryDir dossier;
        const LecturePdf pdf = EcrireEtLirePdf(d, dossier.filePath(QStringLiteral("bulletin.pdf")));
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));

        // Each cell the page's display list gives the text shows it whole,
        // on one line, inside the cell: the month's taxable net, the year's
        // taxable net, subject gross and special hours' amount (counted
        // positive); the code and the label; the line's base and both its
        // amounts, and the subject pay's total.
        const PageDocument& page = d.Pages().first();
        QStringList problemes = TextesHorsCellule(page, pdf, FormatMontantDevise(montant), montant > 0 ? 4 : 3);
        problemes += TextesHorsCellule(page, pdf, code, 1);
        problemes += TextesHorsCellule(page, pdf, libelle, 1);
        problemes += TextesHorsCellule(page, pdf, FormaterNombre(montant, QStringLiteral("###,##0.00")), 4);
        QVERIFY2(problemes.isEmpty(), qPrintable(problemes.join(QLatin1Char('\n'))));
    }

    // Every free text box keeps its text inside it, whatever the clerk
    // typed into the fields' full width: a married name and address lines
    // in capitals (down to 40 of the widest), three header lines of 78
    // characters, six footer lines, a title, a job and an employer's block
    // in capitals. Read back from the PDF of the preview: every word of each
    // box is there, whole, inside its box, and no two words of the page lie
    // on top of each other.
    void texteLibreDansSaBoite_data()
    {
        QTest::addColumn<QStringList>("remplis");
        QTest::newRow("nom et adresse") << QStringList{"nom", "adresse"};
        QTest::newRow("adresse en capitales larges") << QStringList{"nom", "larges"};
        QTest::newRow("texte du haut") << QStringList{"haut"};
        QTest::newRow("texte du bas") << QStringList{"bas"};
        QTest::newRow("emploi en capitales larges") << QStringList{"emploi"};
        QTest::newRow("titre, cadre et employeur") << QStringList{"cadre"};
        QTest::newRow("tout ensemble") << QStringList{"nom", "adresse", "haut", "bas", "cadre"};
    }
    void texteLibreDansSaBoite()
    {
        QFETCH(QStringList, remplis);
        EnrBulletin b = BulletinImprime(1, QStringLiteral("202603"));
        EnrAssociation& employeur = LeDossier().DossierCourant;
        if (remplis.contains(QLatin1String("nom"))) {
            b.Civilite = QStringLiteral("Mme");
            b.Prenom = QStringLiteral("Marie-Christine");
            b.Nom_de_naissance = b.Nom_d_epouse = QStringLiteral("MARTIN-DUPONTEIL DE LA BA");
        }
        if (remplis.contains(QLatin1String("adresse"))) {
            b.Adresse1 = QStringLiteral("RESIDENCE LES GRANDS CHENES BATIMENT C2");
            b.Adresse2 = QStringLiteral("CHEZ MONSIEUR ET MADAME MARTIN-DUPONTEIL");
            b.Adresse3 = QStringLiteral("SAINT-REMY-LES-CHEVREUSE");
        }
        if (remplis.contains(QLatin1String("larges")))
            b.Adresse1 = b.Adresse2 = QStringLiteral("MWMWMWMWMWMWMWMWMWMW MWMWMWMWMWMWMWMWMWM");
        if (remplis.contains(QLatin1String("haut")))
            b.TextHautBulletin = QStringList{
                QStringLiteral("Convention collective nationale de l'animation du 28 juin 1988, IDCC 1518."),
                QStringLiteral("Emploi repère : animateur technicien, groupe C, coefficient 280, temps plein."),
                QStringLiteral("Complémentaire santé et prévoyance : ORGANISME COMMUN DES INSTITUTIONS."),
            }.join(QStringLiteral("\r\n"));
        if (remplis.contains(QLatin1String("bas")))
            b.TextBasBulletin = QStringList{
                QStringLiteral("Congés pris du 03/08 au 21/08/2026"),
                QStringLiteral("Acompte versé le 15/03/2026 : 300,00 EUR"),
                QStringLiteral("Prime exceptionnelle versée en avril"),
                QStringLiteral("Mutuelle : contrat collectif obligatoire"),
                QStringLiteral("Service de santé au travail : AMETRA"),
                QStringLiteral("Pour toute question : paie@amis.asso.fr"),
            }.join(QStringLiteral("\r\n"));
        if (remplis.contains(QLatin1String("emploi")))
            b.Nature_emploi = QString(26, QLatin1Char('M'));
        if (remplis.contains(QLatin1String("cadre"))) {
            b.LibelleFeuille = QStringLiteral("BULLETIN DE SALAIRE MENSUEL MM");
            b.Nature_emploi = QStringLiteral("ANIMATEUR TECHNICIEN PRINCIPAL");
            b.Numero_de_SS = QStringLiteral("2 80 01 75 123 456 78 WWW");
            employeur.Nom = QStringLiteral("ASSOCIATION DEPARTEMENTALE DES AMIS DU M");
            employeur.Adresse1 = QStringLiteral("MAISON DES ASSOCIATIONS MOULIN DE WAMBRE");
            employeur.Adresse2 = QStringLiteral("BOITE POSTALE 1234 MONTIGNY-LE-BRETONNEU");
            employeur.Ville = QStringLiteral("MONTIGNY-LES-CORMEILLES CEDEX 12345");
        }
        QVERIFY(b.TextHautBulletin.size() <= 240 && b.TextBasBulletin.size() <= 240);
        Ajouter(b, {LigneImprimee(QStringLiteral("SALBASE"), 50, 1500),
                    LigneImprimee(QStringLiteral("SSMAL"), 0, -103.5, -128.25)});
        Ecrire();
        ZoneFillesDeTest fenetre;
        AfficherBulletinImprime(1);
        QTemporaryDir dossier;
        const LecturePdf pdf =
            EcrireEtLirePdf(*PrintPreviewMDI::Instance().VSPrinter1, dossier.filePath(QStringLiteral("bulletin.pdf")));
        PrintPreviewMDI::Decharger();
        QVERIFY2(pdf.erreur.isEmpty(), qPrintable(pdf.erreur));
        QCOMPARE(pdf.pages.size(), 1);

        const auto mots = [](const QStringList& champs) { return champs.join(QLatin1Char(' ')); };
        QStringList problemes;
        const auto signaler = [&](const QString& quoi, const QStringList& lesquels) {
            if (!lesquels.isEmpty())
                problemes.append(quoi + QStringLiteral(" : [") + lesquels.join(QStringLiteral("] [")) + QLatin1Char(']'));
        };
        const auto verifier = [&](const QString& quoi, const QString& texte, double gauche, double haut,
                                  double largeur, double hauteur) {
            signaler(quoi, MotsHorsBoite(pdf, texte, gauche, haut, largeur, hauteur));
        };
        verifier(QStringLiteral("nom"), mots({b.Civilite, b.Prenom, b.Nom_de_naissance, "ép.", b.Nom_d_epouse}), 10, 5,
                 10, 0.6);
        verifier(QStringLiteral("adresse"), mots({b.Adresse1, b.Adresse2, b.CodePostal, b.Adresse3}), 10, 5.6, 10, 1.9);
        verifier(QStringLiteral("haut"), b.TextHautBulletin, 1, 7.4, 8, 1.5);
        verifier(QStringLiteral("bas"), b.TextBasBulletin, 1, 27, 18, 1.5);
        verifier(QStringLiteral("titre"), b.LibelleFeuille, 10, 1, 10, 0.7);
        verifier(QStringLiteral("cadre"),
                 mots({"Code salarié :", b.CodeSalarie, "N° SS :", b.Numero_de_SS, "Emploi :", b.Nature_emploi,
                       "Date d'entrée :", b.Date_entree}),
                 1.1, 5.1, 7.8, 2);
        verifier(QStringLiteral("employeur"), employeur.Nom, 1, 1, 9, 0.6);
        verifier(QStringLiteral("adresse de l'employeur"),
                 mots({employeur.Adresse1, employeur.Adresse2, employeur.CodePostal, employeur.Ville}), 1, 1.6, 9, 2);
        signaler(QStringLiteral("superposés"), MotsSuperposes(pdf, 1));
        QVERIFY2(problemes.isEmpty(), qPrintable(problemes.join(QLatin1Char('\n'))));
    }

    // The boxes a free text may fill whole: the footer's keeps clear of the
    // page number the preview puts in the bottom right-hand corner, and the
    // employee's identity stays within the frame drawn around it.
    void boitesDesTextesLibres()
    {
        EnrBulletin b = BulletinImprime(1, QStringLiteral("202603"));
        b.TextBasBulletin = QStringLiteral("Service de santé au travail : AMETRA");
        Ajouter(b, {LigneImprimee(QStringLiteral("SALBASE"), 50, 1500)});
        Ecrire();
        ZoneFillesDeTest fenetre;
        AfficherBulletinImprime(1);
        const PageDocument page = PrintPreviewMDI::Instance().VSPrinter1->Pages().first();
        PrintPreviewMDI::Decharger();
        const ElementPage* numero = Texte(page, QStringLiteral(" 1"));
        const ElementPage* pied = Texte(page, b.TextBasBulletin);
        const ElementPage* identite = nullptr;
        for (const ElementPage& e : page.elements)
            if (e.genre == ElementPage::Genre::Texte && e.texte.startsWith(QStringLiteral("Code salarié")))
                identite = &e;
        QVERIFY(numero && pied && identite);
        QVERIFY2(!pied->zone.intersects(numero->zone), "the footer's box runs under the page number");
        bool encadree = false;
        for (const ElementPage& e : page.elements)
            if (e.genre == ElementPage::Genre::Rectangle && e.zone.contains(identite->zone.topLeft()))
                encadree = e.zone.contains(identite->zone);
        QVERIFY2(encadree, "the identity's box runs past its frame");
    }

    // A payslip whose line range runs past the lines file is printed
    // without lines, and the user is told which payslip it is.
    void lignesHorsFichier()
    {
        Ajouter(BulletinImprime(1, QStringLiteral("202603")), {LigneImprimee(QStringLiteral("SAL"), 50, 1500)});
        Ajouter(BulletinImprime(1, QStringLiteral("202604")), {LigneImprimee(QStringLiteral("SAL"), 50, 1500)});
        bulletins[1].DerniereLigne = 3;
        Ecrire();
        DocumentImprimable d;
        essai.Boites().AttendreMessage();
        Imprimer(d, 2);
        QVERIFY2(essai.Boites().Affiches.last().texte.contains(QStringLiteral("n° 2 ")),
                 qPrintable(essai.Boites().Affiches.last().texte));
        QVERIFY(!Suite(d).contains(QStringLiteral("Libellé SAL")));
        DocumentImprimable entier;
        Imprimer(entier, 1);
        QVERIFY(Suite(entier).contains(QStringLiteral("Libellé SAL")));
    }

    // No leave counter: no leave block; no fund: no fund lines; a number
    // outside the file: nothing drawn. The document is left as callers expect.
    void casLimites()
    {
        EnrBulletin b = BulletinImprime(1, QStringLiteral("202603"));
        b.CongesAcquisN = b.CongesRestant = b.CongesAcquisMois = b.CongesPrisMois = 0;
        b.CaisseSS = 0;
        b.TxAbattementFraisProfessionnels = 0;
        Ajouter(b, {});
        Ecrire();
        DocumentImprimable d;
        Imprimer(d, 1);
        const QString suite = Suite(d);
        QVERIFY(!suite.contains(QStringLiteral("Congés")));
        QVERIFY(!suite.contains(QStringLiteral("Caisse de SS")));
        QVERIFY(!suite.contains(QStringLiteral("Abattement")));
        QCOMPARE(double(d.MargeGauche), 1 * kTwipsParCm);
        QCOMPARE(d.Police.Taille, 9.0);
        QVERIFY(!d.Police.Gras);
        QCOMPARE(d.TextAlign, AlignementTexte::CentreBas);
        QCOMPARE(d.Remplissage, StyleRemplissage::Transparent);
        QVERIFY(d.Footer.isEmpty());

        d.StartDoc();
        ImprimerBulletinPaye(d, 2, ImprimerEnTeteAssociation);
        ImprimerBulletinPaye(d, 0, ImprimerEnTeteAssociation);
        d.EndDoc();
        QVERIFY(d.Pages().first().elements.isEmpty());
        QCOMPARE(FormatMontantDevise(-1234.5), QStringLiteral("-1\u00A0234,50 EUR"));
    }
};

QTEST_MAIN(TestImpressionBulletin)
#include "test_impression_bulletin.moc"
