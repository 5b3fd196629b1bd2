// Grid set-up from column layouts, the styling of the row just
// added, the column under the pointer, the hand pointer over link cells and
// the search by first letter.
#include "FenetreStable.h"
#include "noyau/common/Etat.h"
#include "fenetres/common/RoutinesGrille.h"
#include "fenetres/platform/Grille.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QTest>

class TestRoutinesGrille : public QObject {
    Q_OBJECT

private slots:
    // Resets the shared state so that session settings such as the row height set by one test do
    // not leak into the next.
    void init() { ReinitialiserEtat(); }

    void initialiserGrille_data()
    {
        QTest::addColumn<int>("nbColonnes");
        QTest::addColumn<QString>("titres");
        QTest::addColumn<QString>("alignements");
        QTest::addColumn<QString>("largeurs");
        QTest::addColumn<QString>("formats");
        QTest::addColumn<QStringList>("entetes");     // columns 1 to n - 1
        QTest::addColumn<QList<int>>("largeursLues"); // twips
        QTest::addColumn<QString>("visibles");        // "O" shown, "N" hidden
        QTest::addColumn<QString>("alignes");         // "L", "R", "C"
        QTest::addColumn<QString>("fonds");           // format letter, "-" none

        const int d = Grille::kLargeurColonneParDefaut;
        // There are 8 columns but only six titles and six letters, so column 7 gets an empty
        // title, the default width and left alignment.
        QTest::newRow("liste du personnel")
            << 8 << QString::fromUtf8("Code|Nom|Emploi|Entrée|Sortie|Dernier bulletin") << "LLLCCC"
            << "1200|||1200|1200|1500" << ""
            << QStringList{"Code", "Nom", "Emploi", QString::fromUtf8("Entrée"), "Sortie", "Dernier bulletin", ""}
            << QList<int>{1200, d, d, 1200, 1200, 1500, d} << "OOOOOOO" << "LLLCCCL" << "-------";
        QTest::newRow("choix du dossier")
            << 6 << QString::fromUtf8("Code|Nom|Ville|Accès") << "CLLCI" << "800||2300|1200" << "P"
            << QStringList{"Code", "Nom", "Ville", QString::fromUtf8("Accès"), ""}
            << QList<int>{800, d, 2300, 1200, d} << "OOOON" << "CLLCL" << "P----";
        // 'x' is not a format letter and leaves no background; 'I' hides a column and aligns it
        // left.
        QTest::newRow("lettres et couleurs") << 6 << "A|B" << "LLRRI" << "" << "MxL"
                                             << QStringList{"A", "B", "", "", ""} << QList<int>{d, d, d, d, d}
                                             << "OOOON" << "LLRRL" << "M-L--";
        // A title with no '|' goes whole into column 1.
        QTest::newRow("police d'impression")
            << 2 << QString::fromUtf8("Polices de caractères disponibles") << "" << "" << ""
            << QStringList{QString::fromUtf8("Polices de caractères disponibles")} << QList<int>{d} << "O" << "L" << "-";
        // The unknown letter X gives a visible column aligned left; the empty first width in
        // "|900" gives the default.
        QTest::newRow("lettre inconnue") << 3 << "A|B" << "XI" << "|900" << "" << QStringList{"A", "B"}
                                         << QList<int>{d, 900} << "ON" << "LL" << "--";
    }
    void initialiserGrille()
    {
        QFETCH(int, nbColonnes);
        QFETCH(QString, titres);
        QFETCH(QString, alignements);
        QFETCH(QString, largeurs);
        QFETCH(QString, formats);
        QFETCH(QStringList, entetes);
        QFETCH(QList<int>, largeursLues);
        QFETCH(QString, visibles);
        QFETCH(QString, alignes);
        QFETCH(QString, fonds);

        Grille grille;
        InitialiserGrille(grille, nbColonnes, titres, alignements, largeurs, formats);
        QCOMPARE(grille.ColumnCount(), nbColonnes);
        // CellText row 0 reads the header, and rows from 1 read the row added here.
        grille.AddRow(QString());
        for (int j = 1; j < nbColonnes; ++j) {
            const QString colonne = QStringLiteral("column %1").arg(j);
            QVERIFY2(grille.CellText(0, j) == entetes[j - 1], qPrintable(colonne));
            QVERIFY2(grille.ColumnWidth(j) == largeursLues[j - 1], qPrintable(colonne));
            QVERIFY2(grille.ColumnVisible(j) == (visibles[j - 1] == 'O'), qPrintable(colonne));
            QVERIFY2(grille.ColumnKey(j) == QStringLiteral("T%1").arg(j), qPrintable(colonne));
            const Qt::Alignment alignement = alignes[j - 1] == 'R'   ? Qt::AlignRight
                                             : alignes[j - 1] == 'C' ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
            QVERIFY2(grille.CellAlignment(1, j) == alignement, qPrintable(colonne));
            // An invalid QColor stands for a cell that has no background of its own.
            const QColor fond = fonds[j - 1] == '-' ? QColor() : CouleurFormat(fonds[j - 1]);
            QVERIFY2(grille.CellBackColor(1, j) == fond, qPrintable(colonne));
        }
        // The key of the last column leads back to that column's number.
        QCOMPARE(grille.ColumnOfKey(QStringLiteral("T%1").arg(nbColonnes - 1)), nbColonnes - 1);
    }

    // With no column, only the grid-wide settings are made.
    void sansColonne()
    {
        Grille grille;
        LaSession().HauteurLigneGrille = 330;
        InitialiserGrille(grille, 0, QStringLiteral("A|B"), QStringLiteral("LL"), QStringLiteral("100"), QStringLiteral("P"));
        // With 0 columns, the grid still reports one column.
        QCOMPARE(grille.ColumnCount(), 1);
        // The header is capped at the session row height in pixels: 330 twips at 15 twips per
        // pixel gives 22 pixels.
        QCOMPARE(grille.horizontalHeader()->maximumHeight(), qRound(330 / grille.TwipsParPixelY()));
    }

    // The cells are white whatever the desktop's colours: their text must be
    // black on them, on the screen and in the printed list that copies it.
    void texteNoirSurFondBlanc()
    {
        Grille grille;
        QPalette sombre = grille.palette();
        sombre.setColor(QPalette::Base, QColor(30, 30, 30));
        sombre.setColor(QPalette::Text, QColor(240, 240, 240));
        grille.setPalette(sombre);
        InitialiserGrille(grille, 3, QStringLiteral("A|B"), QStringLiteral("LL"), QString(), QString());
        grille.AddRow(QStringLiteral("x\ty"));
        // The dark palette set above is replaced by white cells.
        QCOMPARE(grille.palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(grille.CellForeColor(1, 1), QColor(Qt::black));
    }

    void couleursDeFormat()
    {
        QCOMPARE(CouleurFormat('P'), QColor(247, 242, 181));
        QCOMPARE(CouleurFormat('M'), QColor(250, 249, 212));
        QCOMPARE(CouleurFormat('L'), QColor(221, 239, 245));
        QCOMPARE(CouleurFormat('p'), QColor(255, 255, 255));
    }

    void ligneDeTitreEtLien()
    {
        Grille grille;
        InitialiserGrille(grille, 4, QStringLiteral("A|B|C"), QStringLiteral("LRC"), QString(), QString());
        LaSession().HauteurLigneGrille = 345;
        // The callback styles the line it has just filled, using the session row height set
        // beforehand.
        grille.AjouterLignes(1, [](int, LigneAAjouter& ligne) {
            ligne.Texte(1, QStringLiteral("Section"));
            FormaterDerniereLigne(ligne, QColor(247, 242, 181));
        });
        grille.AddRow(QStringLiteral("CODE\t12,00\tx"));
        // Turns column 1 of the rows into link cells; the title line is the first row.
        MettreEnValeurCellule(grille, 1);
        for (int c = 1; c <= 3; ++c) {
            QCOMPARE(grille.CellBackColor(1, c), QColor(247, 242, 181));
            QVERIFY(grille.CellFont(1, c).bold());
            // The title line is aligned left in every column, even where the layout says R or C.
            QCOMPARE(grille.CellAlignment(1, c), Qt::Alignment(Qt::AlignLeft));
        }
        // The row height is 345 twips, give or take less than one pixel's worth of twips.
        QVERIFY(qAbs(grille.RowHeight(0) - 345) < grille.TwipsParPixelY());
        QVERIFY(grille.CellFont(2, 1).underline());
        // A link cell is underlined and takes this colour; column 2 keeps its normal font and its
        // right alignment.
        QCOMPARE(grille.CellForeColor(2, 1), QColor(1, 71, 107));
        QVERIFY(!grille.CellFont(2, 2).underline());
        QCOMPARE(grille.CellAlignment(2, 2), Qt::Alignment(Qt::AlignRight));
    }

    // A column is as wide as its widest text in that text's own font, however
    // many rows hide it: a bold total, a short text of wide letters beside
    // longer ones of narrow letters, a text past the first thousand rows, a
    // negative amount among thousands of amounts of one shape, a code whose
    // digits differ from those of the codes like it.
    void largeurDuContenu_data()
    {
        QTest::addColumn<QString>("large");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("gras");
        // %1 is filled with i % 10, so the other rows differ only by one digit.
        QTest::addColumn<QString>("autres");   // the other rows, %1 their number
        const QString etroits = QStringLiteral("iiiiiiiiiiii%1");
        QTest::newRow("total en gras, en dernier") << QStringLiteral("1 234 567,89") << 2999 << true << etroits;
        QTest::newRow("lettres larges, au milieu") << QStringLiteral("WWMMWWMMW") << 1500 << false << etroits;
        QTest::newRow("accents, en premier") << QString::fromUtf8("ÉÉÉÉÉÉÉÉÉÉÉ") << 0 << false << etroits;
        // The separators are non-breaking spaces, as in formatted amounts.
        QTest::newRow("montant négatif parmi les montants")
            << QString::fromUtf8("-102\u00a0685,47") << 1777 << false << QString::fromUtf8("1%1\u00a0685,47");
        QTest::newRow("code parmi les codes") << QStringLiteral("S00418") << 2500 << false << QStringLiteral("S0041%1");
    }
    void largeurDuContenu()
    {
        QFETCH(QString, large);
        QFETCH(int, position);
        QFETCH(bool, gras);
        QFETCH(QString, autres);
        Grille grille;
        InitialiserGrille(grille, 2, QStringLiteral("A"), QStringLiteral("L"), QString(), QString());
        QStringList lignes;
        // 3000 rows, with the wide text placed at one row among them.
        for (int i = 0; i < 3000; ++i)
            lignes.append(i == position ? large : autres.arg(i % 10));
        grille.AddRows(lignes);
        if (gras) {
            QFont f = grille.font();
            f.setBold(true);
            // item(row, 0) is the widget cell shown as column 1 of the grid.
            grille.item(position, 0)->setFont(f);
        }
        int attendu = 0;
        for (int i = 0; i < grille.rowCount(); ++i)
            attendu = qMax(attendu, QFontMetrics(grille.item(i, 0)->font()).horizontalAdvance(grille.item(i, 0)->text()) + 8);
        // LargeurContenuColonne gives twips, so it is divided by twips per pixel and rounded
        // before the comparison.
        QCOMPARE(qRound(LargeurContenuColonne(grille, 1) / grille.TwipsParPixelX()), attendu);

        // Kept while nothing changes, measured again once a cell does.
        const QString plusLarge = large + large;
        // A wider text in any row must lead to a new measurement.
        grille.item(7, 0)->setText(plusLarge);
        QCOMPARE(qRound(LargeurContenuColonne(grille, 1) / grille.TwipsParPixelX()),
                 QFontMetrics(grille.item(7, 0)->font()).horizontalAdvance(plusLarge) + 8);
        grille.Clear();
        // Once the grid is cleared, only the single row left is measured, in the grid's own font.
        grille.AddRows({QStringLiteral("i")});
        QCOMPARE(qRound(LargeurContenuColonne(grille, 1) / grille.TwipsParPixelX()),
                 QFontMetrics(grille.font()).horizontalAdvance(QStringLiteral("i")) + 8);
    }

    void colonneSousPosition_data()
    {
        // x is in twips from the left edge of column 1.
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("colonne");
        QTest::newRow("a gauche") << -1.0 << 0;
        QTest::newRow("debut") << 0.0 << 1;
        QTest::newRow("fin de la premiere") << 999.5 << 1;
        QTest::newRow("deuxieme") << 1000.0 << 2;
        // Column 3 is hidden and takes no width, so 1000 + 2000 = 3000 falls in column 4, which
        // ends at 3500.
        QTest::newRow("apres la colonne cachee") << 3000.0 << 4;
        QTest::newRow("fin de la derniere") << 3499.0 << 4;
        // Positions left of the first column or right of the last give 0.
        QTest::newRow("a droite") << 3500.0 << 0;
    }
    void colonneSousPosition()
    {
        QFETCH(double, x);
        QFETCH(int, colonne);
        Grille grille;
        // Column 3 has the letter I, so it is hidden; the widths are in twips.
        InitialiserGrille(grille, 5, QString(), QStringLiteral("LLIL"), QStringLiteral("1000|2000|700|500"), QString());
        QCOMPARE(ColonneSousPosition(grille, x), colonne);
    }

    // The hand pointer shows over a link cell only.
    void curseurSurLien()
    {
        Grille grille;
        InitialiserGrille(grille, 3, QStringLiteral("Code|Libellé"), QStringLiteral("LL"), QStringLiteral("1440|1440"), QString());
        grille.AddRow(QStringLiteral("CODE\tlibellé"));
        MettreEnValeurCellule(grille, 1);
        // A fixed row height puts the first row at a known place for the pointer position below.
        grille.SetRowHeight(0, 300);
        grille.resize(400, 200);
        grille.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grille, 20000));
        // Waits until the window no longer moves, so that visualRect gives the cell's final place.
        QVERIFY(Essai::AttendreFenetreStable(&grille));
        const QRect cellule = grille.visualRect(grille.model()->index(0, 0));
        const QPoint centre = grille.viewport()->mapTo(&grille, cellule.center());
        // The centre of the first data cell, measured from the top of the grid including its
        // header, converted from pixels to twips.
        const double y = centre.y() * grille.TwipsParPixelY();

        // 720 twips is the middle of column 1 (1440 twips wide), which is a link cell.
        CurseurSurLien(grille, 720, y);
        QVERIFY(grille.HasCustomPointer());
        QCOMPARE(grille.viewport()->cursor().shape(), Qt::BitmapCursor);
        // 2000 twips is in column 2, which is not a link.
        CurseurSurLien(grille, 2000, y);
        QVERIFY(!grille.HasCustomPointer());
        CurseurSurLien(grille, 720, y);
        // A pointer set by the call before is removed once x is past the last column.
        CurseurSurLien(grille, 5000, y);
        QVERIFY(!grille.HasCustomPointer());
        CurseurSurLien(grille, 720, 10 * grille.TwipsParPixelY() / 2);   // over the header row
        QVERIFY(!grille.HasCustomPointer());
    }

    void rechercherInitiale_data()
    {
        // The search starts after the selected row, wraps back to the top, ignores case and
        // accents, and never matches an empty cell; with no match, the selection stays where it
        // was.
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("touche");
        QTest::addColumn<int>("attendu");
        // Rows: 0 "Alpha", 1 "beta", 2 "", 3 "Bravo", 4 "alpha 2", 5 "Été"
        QTest::newRow("suivante") << 0 << "b" << 1;
        QTest::newRow("apres la selection") << 1 << "B" << 3;
        QTest::newRow("retour au debut") << 4 << "b" << 1;
        // From row 5 the search wraps round, and "Alpha" comes before "alpha 2".
        QTest::newRow("seulement au-dessus") << 5 << "a" << 0;
        // No other row begins with é, so the search comes back round to the selection itself.
        QTest::newRow("seulement la selection") << 5 << QString::fromUtf8("é") << 5;
        QTest::newRow("sans selection") << -1 << "a" << 0;
        QTest::newRow("aucune") << 3 << "z" << 3;
        QTest::newRow("cellule vide jamais") << 1 << " " << 1;
        QTest::newRow("accent") << 0 << QString::fromUtf8("É") << 5;
    }
    void rechercherInitiale()
    {
        QFETCH(int, selection);
        QFETCH(QString, touche);
        QFETCH(int, attendu);
        Grille grille;
        InitialiserGrille(grille, 2, QStringLiteral("Nom"), QString(), QString(), QString());
        for (const QString& nom : {QStringLiteral("Alpha"), QStringLiteral("beta"), QString(), QStringLiteral("Bravo"),
                                   QStringLiteral("alpha 2"), QString::fromUtf8("Été")})
            grille.AddRow(nom);
        grille.SetSelectedRow(selection);
        // The key is its Latin-1 byte (é is 0xE9), cast to unsigned char so that it does not turn
        // negative; the last argument is the column searched.
        RechercherInitialeGrille(grille, static_cast<unsigned char>(touche.toLatin1().at(0)), 1);
        QCOMPARE(grille.SelectedRow(), attendu);
    }
};

QTEST_MAIN(TestRoutinesGrille)
#include "test_routines_grille.moc"
