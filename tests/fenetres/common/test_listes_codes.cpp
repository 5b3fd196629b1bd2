// Lookups by code and the lists filled from the dossier and the catalogue.
#include "DialoguesScriptes.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "fenetres/common/ListesCodesCombos.h"
#include "noyau/platform/Chemins.h"
#include "noyau/platform/Texte1252.h"
#include "OutilsEnregistrements.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace Essai;

namespace {

// Collects the item texts in display order, so that a whole box can be checked with one QCOMPARE;
// an empty box gives an empty list.
QStringList Elements(const QComboBox& combo)
{
    QStringList r;
    for (int i = 0; i < combo.count(); ++i)
        r.append(combo.itemText(i));
    return r;
}

} // namespace

// Each test starts from a dossier that init prepares afresh, with its fund, employee, line-type
// and model files written and then opened.
class TestListesCodes : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    QString Chemin(const QString& table) const { return essai.Chemin(table); }

    // Opens the four files written by init, by their numbers; a failed open is recorded, and
    // QVERIFY returns from this helper at once.
    void Ouvrir()
    {
        for (int numero : {4, 5, 6, 11})
            QVERIFY(OuvrirFichier(numero));
    }

private slots:
    void init()
    {
        essai.Preparer();
        // Six fund records: "AB" and "ab" check case, "ABCDEFGH" checks the cut to eight, "CAFÉ"
        // checks accents, and the last record is cut to 100 characters, so it is incomplete and
        // lookups and lists must skip it.
        Ecrire(Chemin("Caisses."), Caisse("URSSAF") + Caisse("AB") + Caisse("ab") + Caisse("ABCDEFGH")
                                       + Caisse(QString::fromUtf8("CAFÉ")) + Caisse("TORN").left(100));
        // The third employee record is a default record with only its first eight characters
        // replaced, so it holds a leaving date that was never written; "AB" has a leaving date.
        Ecrire(Chemin("Personne."), Personne("DUPONT") + Personne("AB", "31/12/2025")
                                        + EnrPersonne().Encoder().replace(0, 8, "NUL     ")
                                        + Personne("MARTIN"));
        // An empty line-type code sits between two real ones: lookups never find it and the
        // line-type list drops it.
        Ecrire(Chemin("Cotisations 2004-0-1."), Ligne("CSG") + Ligne("") + Ligne("AB"));
        // Unlike line types, the empty model code is a record that can be found (number 2), and
        // the list keeps it.
        Ecrire(Chemin("Modele_82."), Modele("NONCADRE") + Modele("") + Modele("AB"));
        Ouvrir();
    }
    void cleanup()
    {
        // Clears the program folder that comboLibelles points at its temporary catalogue, so later
        // tests read the installed one.
        DefinirDossierProgramme(QString());
        essai.Liberer();
    }

    // numero is the expected record number, counted from 1, and 0 when the code is not found;
    // codeApres is what the lookup leaves in code, which it takes by reference. Fund and employee
    // codes are padded with blanks or cut to eight characters, while line-type and model codes are
    // left as they were given.
    void recherches_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("codeApres");
        QTest::newRow("complété") << "caisse" << "AB" << 2 << "AB      ";
        QTest::newRow("casse") << "caisse" << "ab" << 3 << "ab      ";
        QTest::newRow("coupé à 8") << "caisse" << "ABCDEFGHIJ" << 4 << "ABCDEFGH";
        QTest::newRow("absent") << "caisse" << "ZZ" << 0 << "ZZ      ";
        // An E followed by a separate combining acute is composed into É before the search, so it
        // matches record 5.
        QTest::newRow("accent détaché") << "caisse" << QString::fromUtf8("CAFE\u0301") << 5
                                        << QString::fromUtf8("CAFÉ    ");
        // An empty or blank code is neither padded nor found.
        QTest::newRow("vide") << "caisse" << "" << 0 << "";
        QTest::newRow("blanc") << "caisse" << "   " << 0 << "   ";
        // The padded code matches the text of the cut record, but a record that is not complete is
        // never counted.
        QTest::newRow("fin tronquée") << "caisse" << "TORN" << 0 << "TORN    ";
        QTest::newRow("salarié") << "salarie" << "AB" << 2 << "AB      ";
        QTest::newRow("salarié blanc") << "salarie" << "" << 0 << "";
        QTest::newRow("type de ligne") << "cotisation" << "AB" << 3 << "AB";
        QTest::newRow("type de ligne vide") << "cotisation" << "" << 0 << "";
        // Line-type codes match with or without trailing blanks, and the code passed in is not
        // rewritten.
        QTest::newRow("type de ligne complété") << "cotisation" << "CSG     " << 1 << "CSG     ";
        QTest::newRow("modèle") << "modele" << "AB" << 3 << "AB";
        // Same empty code as the line-type row above, but here it finds record 2.
        QTest::newRow("modèle vide") << "modele" << "" << 2 << "";
    }
    void recherches()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, code);
        QFETCH(int, numero);
        QFETCH(QString, codeApres);
        // Starts at -1 so that a lookup that never ran cannot pass for "not found" (0).
        int trouve = -1;
        if (fichier == "caisse")
            trouve = IndexCaisse(code);
        else if (fichier == "salarie")
            trouve = IndexSalarie(code);
        else if (fichier == "cotisation")
            trouve = IndexCotisation(code);
        else
            trouve = IndexModele(code);
        QCOMPARE(trouve, numero);
        // The lookups rewrite their argument, so the code is checked after the call as well.
        QCOMPARE(code, codeApres);
    }

    // Scans stop at the counts: a record added without reopening is unseen.
    void compteAJour()
    {
        // Keeps the first five records (5 × 222 characters), which drops the cut one, then adds
        // "NEUVE" as record 6.
        Ecrire(Chemin("Caisses."), Lire(Chemin("Caisses.")).left(5 * 222) + Caisse("NEUVE"));
        QString code = "NEUVE";
        // The count still comes from the last open, so the scan stops before the new record.
        QCOMPARE(IndexCaisse(code), 0);
        QVERIFY(OuvrirFichier(kFichierCaisses));
        QCOMPARE(IndexCaisse(code), 6);
    }

    void listes()
    {
        // Codes come back without their padding, in file order, and the cut record is left out.
        QCOMPARE(CodesCaisses(), (QStringList{"URSSAF", "AB", "ab", "ABCDEFGH", QString::fromUtf8("CAFÉ")}));
        // A leaving date never written counts as none.
        QCOMPARE(CodesSalaries(false), (QStringList{"DUPONT", "NUL", "MARTIN"}));
        // With true, employees who have a leaving date are listed too.
        QCOMPARE(CodesSalaries(true), (QStringList{"DUPONT", "AB", "NUL", "MARTIN"}));
        QCOMPARE(CodesCotisations(), (QStringList{"CSG", "AB"}));
        QCOMPARE(CodesModeles(), (QStringList{"NONCADRE", "", "AB"}));
    }

    // The file is rewritten with "URSSAF" twice, and only this file is reopened.
    void comboCaisses()
    {
        Ecrire(Chemin("Caisses."), Caisse("URSSAF") + Caisse("CAVIMAC") + Caisse("URSSAF"));
        QVERIFY(OuvrirFichier(kFichierCaisses));
        QComboBox combo;
        // The box's text before the refill is "URSSAF", at index 1.
        combo.addItems({"X", "URSSAF"});
        combo.setCurrentIndex(1);
        QSignalSpy changements(&combo, &QComboBox::currentIndexChanged);
        RemplirComboCaisses(&combo);
        // The box begins with an empty item, followed by every fund code in file order, duplicates
        // included.
        QCOMPARE(Elements(combo), (QStringList{"", "URSSAF", "CAVIMAC", "URSSAF"}));
        QCOMPARE(combo.currentIndex(), 3);   // the last equal item
        // Refilling and selecting again emit no currentIndexChanged, so handlers connected to the
        // box do not run.
        QCOMPARE(changements.count(), 0);
        combo.setCurrentIndex(-1);
        RemplirComboCaisses(&combo);
        QCOMPARE(combo.currentIndex(), 0);   // the text was empty: the empty item
    }

    // Only the line-type list gives an editable box its text back when that
    // text is no longer an item; the fund and employee lists leave it empty.
    void texteSaisiNonListe_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("texteApres");
        QTest::newRow("caisses") << "caisses" << "";
        QTest::newRow("salariés") << "salaries" << "";
        QTest::newRow("types de lignes") << "cotisations" << "ANCIEN";
    }
    void texteSaisiNonListe()
    {
        QFETCH(QString, liste);
        QFETCH(QString, texteApres);
        QComboBox saisie;
        saisie.setEditable(true);
        saisie.setEditText("ANCIEN");
        if (liste == "caisses")
            RemplirComboCaisses(&saisie);
        else if (liste == "salaries")
            RemplirComboSalaries(&saisie, true);
        else
            RemplirComboCotisations(&saisie);
        // "ANCIEN" is in none of the lists, so no item is selected.
        QCOMPARE(saisie.currentIndex(), -1);
        QCOMPARE(saisie.currentText(), texteApres);
    }

    void comboCotisations()
    {
        QComboBox saisie;
        saisie.setEditable(true);
        saisie.setEditText("ANCIEN");
        RemplirComboCotisations(&saisie);
        // Unlike the fund box, the line-type box has no leading empty item.
        QCOMPARE(Elements(saisie), (QStringList{"CSG", "AB"}));
        QCOMPARE(saisie.currentIndex(), -1);
        QCOMPARE(saisie.currentText(), QStringLiteral("ANCIEN"));

        QComboBox liste;
        liste.addItems({"Z", "AB"});
        liste.setCurrentIndex(1);
        // A box that is not editable gets its earlier item selected again by its text: "AB" is now
        // at index 1.
        RemplirComboCotisations(&liste);
        QCOMPARE(liste.currentIndex(), 1);
    }

    void autresCombos()
    {
        QComboBox salaries;
        // The box's text before the refill is "AB", an employee with a leaving date.
        salaries.addItem("AB");
        RemplirComboSalaries(&salaries, false);
        QCOMPARE(Elements(salaries), (QStringList{"DUPONT", "NUL", "MARTIN"}));
        // "AB" is not listed when leaving employees are excluded, so nothing is selected.
        QCOMPARE(salaries.currentIndex(), -1);
        RemplirComboSalaries(&salaries, true);
        QCOMPARE(salaries.count(), 4);

        QComboBox modeles;
        RemplirComboModeles(&modeles);
        // The model box adds its own leading empty item in front of the stored empty code.
        QCOMPARE(Elements(modeles), (QStringList{"", "NONCADRE", "", "AB"}));
        QCOMPARE(modeles.currentIndex(), -1);

        QComboBox modes;
        RemplirComboModesVersement(&modes);
        QCOMPARE(Elements(modes), (QStringList{"Virement", "Chèque", "Espèces", "Autre"}));
        QCOMPARE(modes.currentIndex(), -1);

        QComboBox categories;
        RemplirComboMessages(&categories);
        QCOMPARE(categories.count(), 5);
        // Item 1 is message 167 of the catalogue; item 4 must be some text that is not empty.
        QCOMPARE(categories.itemText(1), LireMessage(167));
        QVERIFY(!categories.itemText(4).isEmpty());
    }

    // Types by category, from a catalogue of our own: the currency word goes
    // only into the texts read with it.
    void comboLibelles_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<QStringList>("elements");
        // Category 0 lists texts from 101 upward and stops at 105, which the catalogue lacks, so
        // 106 is never shown.
        QTest::newRow("toutes, jusqu'au premier texte absent") << 0 << QStringList{"t101 EUR", "t102", "t103", "t104"};
        // Category 1 gives five items; only 112 gets the currency word, 110 keeps its blank with
        // nothing after it, and the three texts missing from this catalogue give empty items.
        QTest::newRow("rémunérations") << 1 << QStringList{"t110 ", "t112 EUR", "", "", ""};
        QTest::newRow("inconnue") << 7 << QStringList{};
    }
    void comboLibelles()
    {
        QFETCH(int, categorie);
        QFETCH(QStringList, elements);
        QTemporaryDir programme;
        QFile f(programme.filePath("messages.qx2"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Catalogue lines have the form "number=text", ending in CRLF; 105 is left out on purpose.
        f.write("101=t101 <Parametre1>\r\n102=t102\r\n103=t103\r\n104=t104\r\n106=t106\r\n"
                "110=t110 <Parametre1>\r\n112=t112 <Parametre1>\r\n");
        f.close();
        DefinirDossierProgramme(programme.path());
        LesParametres().SymbolesMonnaie = "EUR   EUR";
        QComboBox combo;
        // The item already in the box must be gone after the refill.
        combo.addItem("avant");
        RemplirComboLibelles(&combo, categorie);
        QCOMPARE(Elements(combo), elements);
        QCOMPARE(combo.currentIndex(), -1);
    }

    // With the installed catalogue, each type text begins with its code and
    // each category offers its own types.
    void typesDuCatalogue()
    {
        // The first two characters of each item, for categories 1 to 4; code 15 appears in both
        // categories 2 and 3.
        const QList<QStringList> codes = {{"50", "55", "58", "59", "60"},
                                          {"00", "01", "11", "12", "15", "13", "31"},
                                          {"15", "21", "22", "23", "24"},
                                          {"51", "56", "57"}};
        for (int categorie = 1; categorie <= 4; ++categorie) {
            QComboBox combo;
            RemplirComboLibelles(&combo, categorie);
            QStringList debuts;
            for (const QString& e : Elements(combo))
                debuts.append(e.left(2));
            QCOMPARE(debuts, codes[categorie - 1]);
        }
        QComboBox toutes;
        RemplirComboLibelles(&toutes, 0);
        // That is one fewer than the 5 + 7 + 5 + 3 = 20 items of categories 1 to 4 together.
        QCOMPARE(toutes.count(), 19);
    }

    // caisseSS is the employer's fund record number (2 is "AB"). Whenever that fund's code is not
    // among the items, the expected index is the last item (count - 1); an empty list gives -1.
    void caisseEmployeur_data()
    {
        QTest::addColumn<int>("caisseSS");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<int>("choisi");
        QTest::newRow("caisse de l'employeur") << 2 << QStringList{"", "URSSAF", "AB"} << 2;
        QTest::newRow("absente de la liste") << 2 << QStringList{"", "URSSAF"} << 1;
        QTest::newRow("hors du fichier") << 9 << QStringList{"", "URSSAF"} << 1;
        QTest::newRow("aucune, élément vide") << 0 << QStringList{"", "URSSAF"} << 0;
        QTest::newRow("aucune, sans élément vide") << 0 << QStringList{"URSSAF", "AB"} << 1;
        QTest::newRow("liste vide") << 0 << QStringList{} << -1;
    }
    void caisseEmployeur()
    {
        QFETCH(int, caisseSS);
        QFETCH(QStringList, elements);
        QFETCH(int, choisi);
        // The selection reads the fund number from the current dossier, so it is set before the
        // call.
        LeDossier().DossierCourant.CaisseSS = static_cast<qint16>(caisseSS);
        QComboBox combo;
        combo.addItems(elements);
        // No item is selected beforehand, so any index seen afterwards was set by the call.
        combo.setCurrentIndex(-1);
        QSignalSpy changements(&combo, &QComboBox::currentIndexChanged);
        SelectionnerCaisseAssociation(&combo);
        QCOMPARE(combo.currentIndex(), choisi);
        // The selection is made without emitting currentIndexChanged.
        QCOMPARE(changements.count(), 0);
    }
};

QTEST_MAIN(TestListesCodes)
#include "test_listes_codes.moc"
