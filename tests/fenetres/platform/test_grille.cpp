// The list grid as the windows count on it: row and cell numbering, rows
// from Tab-separated text, hidden columns, byte-wise sorting on key columns,
// the selection and the events.
#include "FenetreStable.h"
#include "fenetres/platform/Grille.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
// Column 1 of every row, top to bottom.
QStringList Colonne(const Grille& grille, int colonne)
{
    // Walks cell rows 1 through RowCount, because cell row 0 is the header, so the list holds data
    // rows only and is empty for an empty grid.
    QStringList textes;
    for (int ligne = 1; ligne <= grille.RowCount(); ++ligne)
        textes.append(grille.CellText(ligne, colonne));
    return textes;
}

// The point is in viewport coordinates, as visualRect gives it, so callers send mouse events to
// the viewport. `ligne` is the model row as given, with 0 for the first data row, while `colonne`
// counts from 1 and becomes the 0-based model column.
QPoint CentreCellule(const Grille& grille, int ligne, int colonne)
{
    return grille.visualRect(grille.model()->index(ligne, colonne - 1)).center();
}
}

// Each private slot is one Qt Test function. A slot ending in _data fills the table that the slot
// of the same name reads row by row with QFETCH.
class TestGrille : public QObject {
    Q_OBJECT

private slots:
    // Each row's text goes into a four-column grid, and the row gives the expected texts of
    // columns 1 to 3.
    void champsSepares_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("cellules");
        QTest::newRow("complet") << "A\tB\tC" << QStringList{"A", "B", "C"};
        QTest::newRow("champs manquants") << "A" << QStringList{"A", "", ""};
        QTest::newRow("champs vides") << "\t\tC" << QStringList{"", "", "C"};
        // The fourth field reaches no cell: column 4 is compared with an empty string for this row
        // as for every other.
        QTest::newRow("champ en trop") << "A\tB\tC\tD" << QStringList{"A", "B", "C"};
        // A trailing Tab yields an empty second field, the same as a missing one.
        QTest::newRow("tabulation finale") << "A\t" << QStringList{"A", "", ""};
    }
    void champsSepares()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, cellules);
        Grille grille;
        grille.SetColumnCount(4);
        QCOMPARE(grille.ColumnCount(), 4);
        grille.AddRow(texte);
        QCOMPARE(grille.RowCount(), 1);
        // Exactly one data row, so the header row is not counted among the rows.
        QCOMPARE(Colonne(grille, 1).size(), 1);
        for (int colonne = 1; colonne <= 3; ++colonne)
            QCOMPARE(grille.CellText(1, colonne), cellules[colonne - 1]);
        QCOMPARE(grille.CellText(1, 4), QString());
    }

    // List rows count from 0, cell rows from 1 with row 0 the header.
    void numerotation()
    {
        Grille grille;
        grille.SetColumnCount(3);
        // Cell row 0 is the header, so this names column 1 without adding a data row.
        grille.SetCellText(0, 1, QStringLiteral("Code"));
        grille.AddRow(QStringLiteral("A\ta"));
        grille.AddRow(QStringLiteral("B\tb"));
        // List rows count from 0, so the second added row is 1.
        QCOMPARE(grille.LastAddedRow(), 1);
        QCOMPARE(grille.CellText(0, 1), QStringLiteral("Code"));
        QCOMPARE(grille.CellText(2, 2), QStringLiteral("b"));

        // Inserting at list row 1 puts Z between A and B and makes Z the last added row.
        grille.InsertRow(1, QStringLiteral("Z\tz"));
        QCOMPARE(grille.LastAddedRow(), 1);
        QCOMPARE(Colonne(grille, 1), (QStringList{"A", "Z", "B"}));
        // An index past the end appends: list rows are now A, Z, B, Y, so Y is list row 3.
        grille.InsertRow(99, QStringLiteral("Y\ty"));
        QCOMPARE(grille.LastAddedRow(), 3);
        // Removing list row 0 drops A. Row 17 does not exist, and the order checked next shows
        // that nothing else was removed.
        grille.RemoveRow(0);
        grille.RemoveRow(17);
        QCOMPARE(Colonne(grille, 1), (QStringList{"Z", "B", "Y"}));
        // Cell row 3 is list row 2, which is Y.
        grille.SetCellText(3, 2, QStringLiteral("y2"));
        QCOMPARE(grille.CellText(3, 2), QStringLiteral("y2"));
        // A cell row past the last data row and a column 0 both read back as empty text.
        QCOMPARE(grille.CellText(4, 1), QString());
        QCOMPARE(grille.CellText(1, 0), QString());

        // Clear drops the data rows and resets LastAddedRow to -1 but keeps the header text.
        grille.Clear();
        QCOMPARE(grille.RowCount(), 0);
        QCOMPARE(grille.LastAddedRow(), -1);
        QCOMPARE(grille.CellText(0, 1), QStringLiteral("Code"));
    }

    // A hidden column keeps its text and its width for when it is shown again.
    void colonnesMasquees()
    {
        Grille grille;
        grille.SetColumnCount(4);
        // The width is set before the column is hidden, and it must survive both hiding and
        // showing.
        grille.SetColumnWidth(2, 2000);
        grille.SetColumnVisible(2, false);
        // The text is added while column 2 is hidden and is still stored in full.
        grille.AddRow(QStringLiteral("a\tcache\tc"));
        QVERIFY(!grille.ColumnVisible(2));
        QVERIFY(grille.ColumnVisible(1));
        QCOMPARE(grille.CellText(1, 2), QStringLiteral("cache"));
        QCOMPARE(grille.ColumnWidth(2), 2000.0);
        grille.SetColumnVisible(2, true);
        QVERIFY(grille.ColumnVisible(2));
        QCOMPARE(grille.ColumnWidth(2), 2000.0);
        // Column 3 never had a width set, so it reports the class default.
        QCOMPARE(grille.ColumnWidth(3), double(Grille::kLargeurColonneParDefaut));
    }

    // Keys compare byte by byte in the program's code page: blank before
    // letters, capitals before small letters, accents after both.
    void triOctetParOctet_data()
    {
        // `sens` is 1 for ascending and 2 for descending, and `attendu` is column 2 top to bottom
        // after sorting.
        QTest::addColumn<QStringList>("cles");
        QTest::addColumn<int>("sens");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("blanc et Z") << QStringList{"Z", " ", "A"} << 1 << QStringList{" ", "A", "Z"};
        // The empty key sorts before the blank.
        QTest::newRow("vide avant blanc") << QStringList{" ", "", "Z"} << 1 << QStringList{"", " ", "Z"};
        QTest::newRow("casse") << QStringList{"b", "B", "a", "A"} << 1 << QStringList{"A", "B", "a", "b"};
        QTest::newRow("accents") << QStringList{"F", QString::fromUtf8("É"), "E", "e"} << 1
                                 << QStringList{"E", "F", "e", QString::fromUtf8("É")};
        // Digits come before capitals, so a run of Z's sorts after the period codes.
        QTest::newRow("periodes et totaux") << QStringList{"ZZZZZZZZZZZZZZ", "202602", "202601"} << 1
                                            << QStringList{"202601", "202602", "ZZZZZZZZZZZZZZ"};
        QTest::newRow("decroissant") << QStringList{"B", " ", "Z"} << 2 << QStringList{"Z", "B", " "};
    }
    void triOctetParOctet()
    {
        QFETCH(QStringList, cles);
        QFETCH(int, sens);
        QFETCH(QStringList, attendu);
        Grille grille;
        grille.SetColumnCount(3);
        // Column 2 is named "T2" and the sort is keyed on that name. Sorting starts only at
        // SetSorted(true), after all rows are in, unsorted, in the order of `cles`.
        grille.SetColumnKey(2, QStringLiteral("T2"));
        grille.SetSortKey(QStringLiteral("T2"));
        grille.SetSortDirection(sens);
        for (const QString& cle : cles)
            grille.AddRow(QStringLiteral("ligne %1\t%1").arg(cle));
        grille.SetSorted(true);
        QCOMPARE(Colonne(grille, 2), attendu);
        QCOMPARE(Colonne(grille, 1).constFirst(), QStringLiteral("ligne ") + attendu.constFirst());
    }

    // With sorting on, rows added one by one or several at once take the same
    // places: in key order, equal keys in the order they came, whether the
    // rows come in order or not, after rows already there or among them.
    void remplissageTrie_data()
    {
        QTest::addColumn<QStringList>("deja");     // "label:key" already in the grid
        QTest::addColumn<QStringList>("ajout");    // added
        QTest::addColumn<int>("sens");
        QTest::addColumn<QStringList>("attendu");  // labels, top to bottom
        // É sorts after the digits, so this input is already in key order.
        QTest::newRow("en ordre, cles egales") << QStringList{} << QStringList{"a:1", "b:2", "c:2", "d:" + QString::fromUtf8("É")} << 1
                                               << QStringList{"a", "b", "c", "d"};
        QTest::newRow("apres les lignes presentes") << QStringList{"a:1", "b:2"} << QStringList{"c:2", "d:3"} << 1
                                                    << QStringList{"a", "b", "c", "d"};
        QTest::newRow("parmi les lignes presentes") << QStringList{"a:1", "c:3"} << QStringList{"b:2", "d:4"} << 1
                                                    << QStringList{"a", "b", "c", "d"};
        // c and d share key 3 and stay in arrival order, while b's accented key sends it last.
        QTest::newRow("desordre") << QStringList{} << QStringList{"c:3", "a:1", "d:3", "b:" + QString::fromUtf8("É")} << 1
                                  << QStringList{"a", "c", "d", "b"};
        // b's key equals a's key Z, so b goes after a even though sorting is descending.
        QTest::newRow("decroissant") << QStringList{"a:Z"} << QStringList{"b:Z", "c:B", "d: "} << 2
                                     << QStringList{"a", "b", "c", "d"};
        // b and c share key B, so b comes first because it arrived first, and a's Z leads when
        // descending.
        QTest::newRow("decroissant en desordre") << QStringList{} << QStringList{"b:B", "a:Z", "c:B"} << 2
                                                 << QStringList{"a", "b", "c"};
    }
    void remplissageTrie()
    {
        QFETCH(QStringList, deja);
        QFETCH(QStringList, ajout);
        QFETCH(int, sens);
        QFETCH(QStringList, attendu);
        // Turns "label:key" into the row text "label<Tab>key".
        const auto texte = [](const QString& ligne) { return QString(ligne).replace(QLatin1Char(':'), QLatin1Char('\t')); };
        QStringList textes;
        for (const QString& ligne : ajout)
            textes << texte(ligne);
        // Each case runs twice on a fresh grid, once row by row and once through AddRows, and both
        // runs must give the same rows.
        for (bool ensemble : {false, true}) {
            Grille grille;
            grille.SetColumnCount(3);
            grille.SetColumnKey(2, QStringLiteral("T2"));
            grille.SetSortKey(QStringLiteral("T2"));
            grille.SetSortDirection(sens);
            // Sorting is on before any row exists, so each add must put its row in place by
            // itself.
            grille.SetSorted(true);
            for (const QString& ligne : deja)
                grille.AddRow(texte(ligne));
            if (ensemble) {
                grille.AddRows(textes);
            } else {
                for (const QString& t : textes)
                    grille.AddRow(t);
            }
            QCOMPARE(Colonne(grille, 1), attendu);
            QCOMPARE(grille.RowCount(), attendu.size());
            const QString derniere = ajout.constLast().section(QLatin1Char(':'), 0, 0);
            // LastAddedRow is a list row, so +1 gives the cell row. It must hold the last row of
            // `ajout` wherever the sort placed it, for AddRows as well as for single adds.
            QCOMPARE(grille.CellText(grille.LastAddedRow() + 1, 1), derniere);
        }
    }

    // Rows handed cell by cell: a cell's text may hold a Tab, and every row
    // keeps its own looks, alignments and height wherever the sort puts it,
    // in one pass or row by row.
    void ajoutParCellules_data()
    {
        QTest::addColumn<QStringList>("deja");
        QTest::addColumn<QStringList>("ajout");   // "name:key", "*" after the name: bold, red, tall
        QTest::addColumn<bool>("trie");
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<int>("derniere");
        // d* is the last added row and sorts last among four, so it is list row 3.
        QTest::newRow("dans l'ordre") << QStringList{"a:1"} << QStringList{"b*:2", "c:3", "d*:4"} << true
                                      << QStringList{"a", "b*", "c", "d*"} << 3;
        // e is added last and its key 0 sends it to the top, so it is list row 0.
        QTest::newRow("en desordre") << QStringList{"a:1", "c:3"} << QStringList{"d*:4", "b*:2", "e:0"} << true
                                     << QStringList{"e", "a", "b*", "c", "d*"} << 0;
        // Without sorting, added rows follow z in the order given, so a is list row 2.
        QTest::newRow("non triee") << QStringList{"z:9"} << QStringList{"b*:2", "a:1"} << false
                                   << QStringList{"z", "b*", "a"} << 2;
    }
    void ajoutParCellules()
    {
        QFETCH(QStringList, deja);
        QFETCH(QStringList, ajout);
        QFETCH(bool, trie);
        QFETCH(QStringList, attendu);
        QFETCH(int, derniere);
        Grille grille;
        grille.SetColumnCount(4);
        // Column 3 is the sort key here, with column-wide alignment, background and colour set
        // next so the checks below can tell per-row looks from column looks.
        grille.SetColumnKey(3, QStringLiteral("T3"));
        grille.SetSortKey(QStringLiteral("T3"));
        grille.SetSorted(trie);
        grille.SetColumnAlignment(3, Qt::AlignRight);
        grille.SetColumnBackColor(2, QColor(1, 2, 3));
        grille.SetColumnForeColor(1, Qt::blue);
        for (const QString& ligne : deja)
            grille.AddRow(ligne.section(QLatin1Char(':'), 0, 0) + QStringLiteral("\tx\t") + ligne.section(QLatin1Char(':'), 1));
        const double haute = 600;
        // The callback runs once per new row with its index into `ajout` and fills that row's
        // cells by column number from 1.
        grille.AjouterLignes(static_cast<int>(ajout.size()), [&](int i, LigneAAjouter& ligne) {
            const QString nom = ajout[i].section(QLatin1Char(':'), 0, 0);
            ligne.Texte(1, nom);
            // A Tab inside a cell's text is stored as is and is not split into fields.
            ligne.Texte(2, QStringLiteral("avec\ttabulation"));
            ligne.Texte(3, ajout[i].section(QLatin1Char(':'), 1));
            if (nom.endsWith(QLatin1Char('*'))) {
                ligne.Gras(1);
                ligne.Souligne(2);
                ligne.CouleurTexte(1, Qt::red);
                ligne.Fond(1, Qt::yellow);
                ligne.Alignement(3, Qt::AlignHCenter);
                // 600 is well above the 450 that the height check below uses as its threshold.
                ligne.Hauteur(haute);
            }
        });
        QCOMPARE(Colonne(grille, 1), attendu);
        QCOMPARE(grille.LastAddedRow(), derniere);
        // The loop uses cell rows from 1, while RowHeight takes a list row, hence `ligne - 1`.
        for (int ligne = 1; ligne <= grille.RowCount(); ++ligne) {
            const bool marquee = grille.CellText(ligne, 1).endsWith(QLatin1Char('*'));
            const bool ajoutee = grille.CellText(ligne, 2) != QStringLiteral("x");
            QCOMPARE(grille.CellText(ligne, 2), ajoutee ? QStringLiteral("avec\ttabulation") : QStringLiteral("x"));
            QCOMPARE(grille.CellFont(ligne, 1).bold(), marquee);
            QCOMPARE(grille.CellFont(ligne, 2).underline(), marquee);
            // No row bolds column 3, so any bold there would mean looks leaked across cells.
            QCOMPARE(grille.CellFont(ligne, 3).bold(), false);
            // A cell's own text colour, else its column's.
            QCOMPARE(grille.CellForeColor(ligne, 1), marquee ? QColor(Qt::red) : QColor(Qt::blue));
            // Column 3 has no text colour of its own, so it shows the palette's text colour.
            QCOMPARE(grille.CellForeColor(ligne, 3), grille.palette().color(QPalette::Text));
            // An unmarked row has no background of its own in column 1, which reads back as an
            // invalid QColor.
            QCOMPARE(grille.CellBackColor(ligne, 1), marquee ? QColor(Qt::yellow) : QColor());
            // The column's own background and alignment, as on any new cell,
            // unless the row gave its cell one.
            QCOMPARE(grille.CellBackColor(ligne, 2), QColor(1, 2, 3));
            QCOMPARE(grille.CellAlignment(ligne, 3), Qt::Alignment(marquee ? Qt::AlignHCenter : Qt::AlignRight));
            // Left is the default for a column with no alignment set.
            QCOMPARE(grille.CellAlignment(ligne, 1), Qt::Alignment(Qt::AlignLeft));
            QCOMPARE(grille.RowHeight(ligne - 1) > 450, marquee);
        }
    }

    // With sorting on, a new row takes its place (after equal keys) and the
    // selection stays on its row through a sort.
    void triEtSelection()
    {
        Grille grille;
        grille.SetColumnCount(3);
        grille.SetColumnKey(2, QStringLiteral("T2"));
        grille.SetSortKey(QStringLiteral("T2"));
        grille.AddRow(QStringLiteral("c\t3"));
        grille.AddRow(QStringLiteral("a\t1"));
        grille.AddRow(QStringLiteral("b\t2"));
        // List row 0 is c before the sort, and c is list row 2 after it.
        grille.SetSelectedRow(0);
        grille.SetSorted(true);
        QCOMPARE(Colonne(grille, 1), (QStringList{"a", "b", "c"}));
        QCOMPARE(grille.SelectedRow(), 2);
        // b2 shares key 2 with b and goes after it, at list row 2. That pushes c, and the
        // selection with it, down to list row 3.
        grille.AddRow(QStringLiteral("b2\t2"));
        QCOMPARE(grille.LastAddedRow(), 2);
        QCOMPARE(Colonne(grille, 1), (QStringList{"a", "b", "b2", "c"}));
        QCOMPARE(grille.SelectedRow(), 3);
        grille.SetSorted(false);
        // With sorting off, the row is appended at the end, list row 4.
        grille.AddRow(QStringLiteral("0\t0"));
        QCOMPARE(grille.LastAddedRow(), 4);
    }

    void selection()
    {
        Grille grille;
        grille.SetColumnCount(2);
        // RowChange is counted at least once per change, not exactly once.
        QSignalSpy changements(&grille, &Grille::RowChange);
        QCOMPARE(grille.SelectedRow(), -1);
        for (const char* texte : {"a", "b", "c"})
            grille.AddRow(QString::fromLatin1(texte));
        // Adding rows does not select any row.
        QCOMPARE(grille.SelectedRow(), -1);
        grille.SetSelectedRow(1);
        QCOMPARE(grille.SelectedRow(), 1);
        QVERIFY(changements.count() >= 1);
        changements.clear();
        // -1 clears the selection and also emits RowChange.
        grille.SetSelectedRow(-1);
        QCOMPARE(grille.SelectedRow(), -1);
        QVERIFY(changements.count() >= 1);

        grille.SetMultiSelect(true);
        grille.SetSelectedRow(0);
        // The model is selected directly with Select | Rows, so row 2 is added without dropping
        // row 0, and row 1 stays unselected.
        grille.selectionModel()->select(grille.model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(grille.IsRowSelected(0) && grille.IsRowSelected(2) && !grille.IsRowSelected(1));
    }

    void stylesDesCellules()
    {
        Grille grille;
        grille.SetColumnCount(3);
        grille.SetColumnBackColor(2, QColor(250, 249, 212));
        grille.SetColumnAlignment(2, Qt::AlignRight);
        grille.AddRow(QStringLiteral("a\tb"));
        // Column 1 has no background set, so an invalid QColor means none.
        QVERIFY(!grille.CellBackColor(1, 1).isValid());
        QCOMPARE(grille.CellBackColor(1, 2), QColor(250, 249, 212));
        QCOMPARE(grille.CellAlignment(1, 1), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(grille.CellAlignment(1, 2), Qt::Alignment(Qt::AlignRight));
        // A cell's own background replaces its column's.
        grille.SetCellBackColor(1, 2, QColor(252, 170, 184));
        QCOMPARE(grille.CellBackColor(1, 2), QColor(252, 170, 184));
        grille.SetCellFontBold(1, 1, true);
        grille.SetCellFontUnderline(1, 1, true);
        // Bold, underline and size are applied to the same cell and must all hold together.
        grille.SetCellFontSize(1, 1, 12);
        QVERIFY(grille.CellFont(1, 1).bold());
        QVERIFY(grille.CellFont(1, 1).underline());
        QCOMPARE(grille.CellFont(1, 1).pointSizeF(), 12.0);
        QVERIFY(!grille.CellFont(1, 2).bold());
        grille.SetCellForeColor(1, 1, QColor(1, 71, 107));
        QCOMPARE(grille.CellForeColor(1, 1), QColor(1, 71, 107));
    }

    // Redraw off during a fill really stops the painting.
    void redessin()
    {
        Grille grille;
        // SetRedraw is checked through Qt's updatesEnabled flag on the grid.
        grille.SetRedraw(false);
        QVERIFY(!grille.updatesEnabled());
        grille.SetRedraw(true);
        QVERIFY(grille.updatesEnabled());
    }

    // Rows shown, the row under a point, and the events of the mouse and
    // the keyboard with their codes and positions.
    void lignesAffichees()
    {
        Grille grille;
        grille.SetColumnCount(3);
        // The header and all 60 rows are given the same height, so only a few rows fit in the
        // small window shown next.
        grille.SetHeaderRowHeight(300);
        for (int i = 0; i < 60; ++i)
            grille.AddRow(QStringLiteral("ligne %1\t%1").arg(i));
        // SetRowHeight takes the list row.
        for (int i = 0; i < 60; ++i)
            grille.SetRowHeight(i, 300);
        grille.resize(300, 200);
        grille.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grille, 20000));
        // Waiting until the window is settled lets the layout end before TopRow and BottomRow are
        // read.
        QVERIFY(Essai::AttendreFenetreStable(&grille));
        QCOMPARE(grille.TopRow(), 0);
        // Both ends are counted. More than two rows rules out an empty view, and fewer than 60
        // proves the grid must scroll.
        const int visibles = grille.BottomRow() - grille.TopRow() + 1;
        QVERIFY(visibles > 2 && visibles < 60);
        QSignalSpy defilement(&grille, &Grille::GridScroll);
        QSignalSpy finDefilement(&grille, &Grille::GridScrollEnd);
        // Scrolling the top row to 20 emits both the scroll signal and the scroll-end signal.
        grille.SetTopRow(20);
        QCOMPARE(grille.TopRow(), 20);
        QVERIFY(defilement.count() >= 1);
        QVERIFY(finDefilement.count() >= 1);

        const QRect cellule = grille.visualRect(grille.model()->index(22, 0));
        // visualRect is relative to the viewport, but RowAtPoint takes coordinates in the grid
        // widget, so the point is mapped first.
        const QPoint dansGrille = grille.viewport()->mapTo(&grille, cellule.center());
        QCOMPARE(grille.RowAtPoint(dansGrille.x(), dansGrille.y()), 22);
        // A point a few pixels from the grid's top-left corner falls in the header row, which
        // gives -1.
        QCOMPARE(grille.RowAtPoint(5, 2), -1);   // the header row
    }

    void evenementsSouris()
    {
        Grille grille;
        grille.SetColumnCount(3);
        // The width of column 1 is widened so the cells clicked below are easy to hit.
        grille.SetColumnWidth(1, 1440);
        grille.AddRow(QStringLiteral("a\tb"));
        grille.AddRow(QStringLiteral("c\td"));
        grille.resize(400, 200);
        grille.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grille, 20000));
        QVERIFY(Essai::AttendreFenetreStable(&grille));
        QSignalSpy bas(&grille, &Grille::MouseDown);
        QSignalSpy clics(&grille, &Grille::CellClick);
        QSignalSpy doubles(&grille, &Grille::DoubleClick);
        // Model row 1, column 2 is the "d" cell of the second data row.
        const QPoint point = CentreCellule(grille, 1, 2);

        QTest::mouseClick(grille.viewport(), Qt::RightButton, Qt::ControlModifier, point);
        QCOMPARE(bas.count(), 1);
        QCOMPARE(bas[0][0].toInt(), 2);
        QCOMPARE(bas[0][1].toInt(), 2);
        const QPoint dansGrille = grille.viewport()->mapTo(&grille, point);
        // The position arguments are the click point in grid-widget pixels times twips per pixel,
        // checked to within 1e-6.
        QVERIFY(qAbs(bas[0][2].toDouble() - dansGrille.x() * grille.TwipsParPixelX()) < 1e-6);
        QVERIFY(qAbs(bas[0][3].toDouble() - dansGrille.y() * grille.TwipsParPixelY()) < 1e-6);
        // The right click also selects the clicked row, list row 1.
        QCOMPARE(grille.SelectedRow(), 1);

        // Model row 0 is the first data row, which CellClick reports as row 0 with the column from
        // 1.
        QTest::mouseClick(grille.viewport(), Qt::LeftButton, {}, CentreCellule(grille, 0, 2));
        QCOMPARE(clics.count(), 1);
        QCOMPARE(clics[0][0].toInt(), 0);
        QCOMPARE(clics[0][1].toInt(), 2);
        QTest::mouseDClick(grille.viewport(), Qt::LeftButton, {}, CentreCellule(grille, 0, 1));
        QCOMPARE(doubles.count(), 1);
    }

    // A handler that sets the code to 0 swallows the key; the typed
    // character arrives as its code-page code.
    void evenementsClavier()
    {
        Grille grille;
        grille.SetColumnCount(2);
        for (const char* texte : {"a", "b", "c"})
            grille.AddRow(QString::fromLatin1(texte));
        grille.SetSelectedRow(0);
        QList<QPair<int, int>> touches;
        QList<int> caracteres;
        bool avaler = false;
        // The code is passed by reference, so a handler that writes 0 into it stops the grid from
        // acting on the key.
        connect(&grille, &Grille::KeyDown, &grille, [&](int& code, int majuscules) {
            touches.append({code, majuscules});
            if (avaler)
                code = 0;
        });
        connect(&grille, &Grille::KeyPress, &grille, [&](int& caractere) { caracteres.append(caractere); });

        QTest::keyClick(&grille, Qt::Key_K, Qt::ControlModifier);
        // Ctrl+K arrives as 75 with 2 for Ctrl.
        QCOMPARE(touches.last(), qMakePair(75, 2));
        QTest::keyClick(&grille, Qt::Key_Down);
        // Down arrow is 40, and the grid moves the selection to list row 1.
        QCOMPARE(touches.last(), qMakePair(40, 0));
        QCOMPARE(grille.SelectedRow(), 1);
        avaler = true;
        // The handler swallows this Down, so the selection stays on list row 1.
        QTest::keyClick(&grille, Qt::Key_Down);
        QCOMPARE(grille.SelectedRow(), 1);
        avaler = false;
        caracteres.clear();
        // The key code is 0 so that only the event's text carries the character. KeyPress must
        // report é as 0xE9, its code in the code page, not as a Unicode string.
        QKeyEvent accent(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("é"));
        QApplication::sendEvent(&grille, &accent);
        QTest::keyClick(&grille, '+');
        QCOMPARE(caracteres, (QList<int>{0xE9, '+'}));
        // Return is 13 in both KeyDown and KeyPress.
        QTest::keyClick(&grille, Qt::Key_Return);
        QCOMPARE(touches.last().first, 13);
        QCOMPARE(caracteres.last(), 13);
    }
};

// QTEST_MAIN builds the application and runs every private slot. The generated moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGrille)
#include "test_grille.moc"
