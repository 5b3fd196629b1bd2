// The shell's rules without a window: the main window's layout in twips, the
// edit guard and the side menu, the dashboard's rows, options and guide, the
// mail link, the stored placement and the currency labels.
#include "OutilsEnregistrements.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/shell/CommandesMenus.h"
#include "noyau/shell/DispositionPrincipale.h"
#include "noyau/shell/LiensShell.h"
#include "noyau/common/PlacementParametres.h"
#include "noyau/shell/SymbolesMonnaie.h"
#include "noyau/shell/TableauDeBord.h"

#include <QTest>

Q_DECLARE_METATYPE(EtatMenuLateral::Visibilite)

class TestReglesShell : public QObject {
    Q_OBJECT

private slots:
    void hauteurLigneGrille_data()
    {
        QTest::addColumn<double>("hauteur");
        QTest::addColumn<int>("ligne");
        QTest::newRow("petite") << 0.0 << 300;
        QTest::newRow("juste sous 9000") << 8999.0 << 300;
        QTest::newRow("9000") << 9000.0 << 328;
        QTest::newRow("12000: 337,5 au pair") << 12000.0 << 338;
        QTest::newRow("11840: 337,0") << 11840.0 << 337;
        QTest::newRow("13120: 341,0") << 13120.0 << 341;
        QTest::newRow("16000") << 16000.0 << 350;
        QTest::newRow("au-dela") << 30000.0 << 350;
    }
    void hauteurLigneGrille()
    {
        QFETCH(double, hauteur);
        QFETCH(int, ligne);
        QCOMPARE(HauteurLigneGrillePour(hauteur), ligne);
    }

    void menuLateral_data()
    {
        QTest::addColumn<double>("largeur");
        QTest::addColumn<EtatMenuLateral::Visibilite>("visibilite");
        QTest::addColumn<int>("largeurMenu");
        using V = EtatMenuLateral::Visibilite;
        QTest::newRow("11800: un septieme sous 2000") << 11800.0 << V::Visible << 2000;
        QTest::newRow("15400") << 15400.0 << V::Visible << 2200;
        QTest::newRow("21000: plafonne") << 21000.0 << V::Visible << 2400;
        QTest::newRow("11799 masque") << 11799.0 << V::Masque << 0;
        QTest::newRow("9000 masque") << 9000.0 << V::Masque << 0;
        QTest::newRow("7500 inchange") << 7500.0 << V::Inchangee << 0;
    }
    void menuLateral()
    {
        QFETCH(double, largeur);
        QFETCH(EtatMenuLateral::Visibilite, visibilite);
        QFETCH(int, largeurMenu);
        const EtatMenuLateral etat = MenuLateralPour(largeur);
        QCOMPARE(etat.visibilite, visibilite);
        if (visibilite == EtatMenuLateral::Visibilite::Visible)
            QCOMPARE(etat.largeur, largeurMenu);
    }

    // A sizable child shrinks to the inner area, each way only while the
    // main window is above its minimum that way; a fixed one never does.
    void tailleFille_data()
    {
        QTest::addColumn<bool>("redimensionnable");
        QTest::addColumn<double>("principaleL");
        QTest::addColumn<double>("principaleH");
        QTest::addColumn<double>("largeur");
        QTest::addColumn<double>("hauteur");
        QTest::newRow("reduite des deux cotes") << true << 12000.0 << 9000.0 << 10000.0 << 7000.0;
        QTest::newRow("principale au minimum") << true << 11000.0 << 7500.0 << 14000.0 << 9000.0;
        QTest::newRow("largeur seule") << true << 12000.0 << 7500.0 << 10000.0 << 9000.0;
        QTest::newRow("taille fixe") << false << 12000.0 << 9000.0 << 14000.0 << 9000.0;
    }
    void tailleFille()
    {
        QFETCH(bool, redimensionnable);
        QFETCH(double, principaleL);
        QFETCH(double, principaleH);
        QFETCH(double, largeur);
        QFETCH(double, hauteur);
        const TailleTwips t = TailleFilleAjustee({14000, 9000}, redimensionnable, {10000, 7000}, {principaleL, principaleH});
        QCOMPARE(t.largeur, largeur);
        QCOMPARE(t.hauteur, hauteur);
    }

    void garde()
    {
        QVERIFY(SaisieLibre(QStringLiteral("NNNNNN")));
        QVERIFY(!SaisieLibre(QStringLiteral("NNNNON")));
        QVERIFY(!SaisieLibre(QStringLiteral("ONNNNN")));
        QVERIFY(!SaisieLibre(QStringLiteral("nnnnnn")));
        // The list windows, the dashboard, the about box, the help and the
        // trainers' table act in any case; what changes windows waits.
        const QList<Commande> libres{Commande::StatistiquesDossier, Commande::Liste_personnel_remunere,
                                     Commande::Liste_Lignes_Bulletins, Commande::Mnu_Assiette_Formateurs,
                                     Commande::Liste_des_Bulletins, Commande::Recapitulatifs, Commande::EnCascade,
                                     Commande::ToutFermer, Commande::Aide_MIRTO_PAYE, Commande::Mnu_AideInternet,
                                     Commande::A_propos_de};
        for (int c = 0; c <= static_cast<int>(Commande::Gestion_Modeles_Lien); ++c) {
            const auto commande = static_cast<Commande>(c);
            QCOMPARE(CommandeGardee(commande), !libres.contains(commande));
        }
    }

    void menuLateralContenu()
    {
        QStringList lignes;
        for (const ElementMenuLateral& e : ElementsMenuLateral())
            lignes << (e.EstTitre() ? "[" + e.libelle + "]" : e.libelle + "=" + e.cle + (e.effacerAvant ? "*" : ""));
        QCOMPARE(lignes.join('|'), QString::fromUtf8("[Données]|Personnel rémunéré=^p*|Liste du personnel={F2}|Caisses=^c*|"
                                                     "Gérer les lignes de bulletins=^l*|[Bulletins]|Gérer les bulletins=^b|"
                                                     "Liste des bulletins={F5}|[Récapitulatif]|Récapitulatif=^r|[Divers]|"
                                                     "Gérer les dossiers=GD*"));
        QVERIFY(ElementDeCle(QString()) == nullptr);
        QVERIFY(ElementDeCle("^x") == nullptr);
        QCOMPARE(ElementDeCle("^b")->commande, Commande::Gestion_des_bulletins);
    }

    void courriel_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("sujet");
        QTest::addColumn<QString>("url");
        QTest::newRow("titre") << "contact@mirto-duvu.fr" << "MIRTO Duvu"
                               << "mailto:contact@mirto-duvu.fr?subject=MIRTO%20Duvu";
        QTest::newRow("adresse vide") << "" << "MIRTO Duvu" << "mailto:?subject=MIRTO%20Duvu";
        QTest::newRow("blancs, accents et signes") << " a+b@x.fr " << QString::fromUtf8("Paie & congés ?")
                                                   << "mailto:a+b@x.fr?subject=Paie%20%26%20cong%C3%A9s%20%3F";
    }
    void courriel()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, sujet);
        QFETCH(QString, url);
        QCOMPARE(AdresseCourriel(adresse, sujet), url);
    }

    void placement()
    {
        const PlacementFenetre avant{100, 200, 12000, 9000};
        const PlacementFenetre normale{300, 400, 15000, 10000};
        QCOMPARE(PlacementAMemoriser(normale, avant).largeur, 15000.0);
        QCOMPARE(PlacementAMemoriser({0, 0, 0, 0}, avant).gauche, 100.0);
        QCOMPARE(PlacementAMemoriser({50, 50, 0, 9000}, avant).largeur, 12000.0);
    }

    void symboles()
    {
        QCOMPARE(SymbolesDepuisSaisie("EUROS", "", QString::fromUtf8("€")), QString::fromUtf8("EUR   €  "));
        // A symbol pasted with its accent as a separate mark keeps its slot.
        QCOMPARE(SymbolesDepuisSaisie(QString::fromUtf8("E\u0301c"), "F", "EUR"), QString::fromUtf8("Éc F  EUR"));
        const QString s = QString::fromUtf8("€  F  EUR");
        QCOMPARE(SymboleMonnaie(s, 1), QString::fromUtf8("€"));
        QCOMPARE(SymboleMonnaie(s, 2), QString("F"));
        QCOMPARE(SymboleMonnaie(s, 3), QString("EUR"));
        QCOMPARE(SymboleMonnaie("         ", 2), QString());
    }

    void options()
    {
        QVERIFY(!OptionActive("NO", 1));
        QVERIFY(OptionActive("NO", 2));
        QVERIFY(OptionActive("xN", 1));
        QVERIFY(OptionActive("", 2));
        QCOMPARE(OptionModifiee("OO", 2, false), QString("ON"));
        QCOMPARE(OptionModifiee("ON", 2, true), QString("OO"));
        QCOMPARE(OptionModifiee("  ", 1, false), QString("N "));
    }

    // 8.64 s of blinking, then everything shows; at 12.96 s the timer stops.
    void topGuide_data()
    {
        QTest::addColumn<double>("secondes");
        QTest::addColumn<bool>("clignoter");
        QTest::addColumn<bool>("arreter");
        QTest::newRow("debut") << 0.0 << true << false;
        QTest::newRow("8,64 s") << 8.64 << true << false;
        QTest::newRow("9 s") << 9.0 << false << false;
        QTest::newRow("12,9 s") << 12.9 << false << false;
        QTest::newRow("13 s") << 13.0 << false << true;
    }
    void topGuide()
    {
        QFETCH(double, secondes);
        QFETCH(bool, clignoter);
        QFETCH(bool, arreter);
        const TopGuide top = TopGuidePour(secondes / 86400.0);
        QCOMPARE(top.clignoter, clignoter);
        QCOMPARE(top.toutAfficher, !clignoter);
        QCOMPARE(top.arreter, arreter);
    }

    void etapesGuide()
    {
        for (int etape = 1; etape <= 4; ++etape) {
            const EtapeGuide e = TexteEtapeGuide(etape);
            QVERIFY2(e.intro.startsWith(QStringLiteral("Etape %1").arg(etape)), qPrintable(e.intro));
            QVERIFY(!e.info.isEmpty());
            QVERIFY(!e.info.contains('|'));
        }
    }

    // The counts of a small dossier, in the list's order, each on its row.
    void comptesTableauDeBord()
    {
        Essai::DossierDEssai essai;
        essai.Preparer();
        const struct {
            int fichier;
            int nombre;
        } fichiers[] = {{kFichierPersonnes, 0}, {kFichierCaisses, 3}, {kFichierCotisations, 12},
                        {kFichierBulletins, 2}, {kFichierLignesCotisations, 25}, {kFichierModeles, 4}};
        for (const auto& f : fichiers) {
            Essai::Ecrire(CheminFichierDossier(f.fichier), QByteArray(f.nombre * LongueurEnregistrement(f.fichier), ' '));
            QVERIFY(OuvrirFichier(f.fichier));
        }
        const QVector<LigneTableauDeBord> lignes = LignesTableauDeBord(LeDossier());
        QStringList textes;
        for (const LigneTableauDeBord& l : lignes)
            textes << TexteLigne(l).replace('\t', '/') + QStringLiteral("@%1").arg(l.hauteur) + (l.lienSurLibelle ? "*" : "");
        QCOMPARE(textes.join(" | "),
                 QString::fromUtf8("/Statistiques du dossier@0 | 0/personnes rémunérées@420 | 3/caisses de recouvrement@420 | "
                                   "12/types de lignes de bulletins@420 | 2/bulletins de rémunération@350 | "
                                   "25/lignes de bulletins de rémunération@420 | "
                                   "4/modèles de bulletins de rémunération/GMB@500* | /Compléments sur Internet@0 | "
                                   "/Taux et cotisations en vigueur/TC@350* | /Aide et compléments sur Internet/QX@350*"));
        essai.Liberer();
    }
};

QTEST_GUILESS_MAIN(TestReglesShell)
#include "test_regles_shell.moc"
