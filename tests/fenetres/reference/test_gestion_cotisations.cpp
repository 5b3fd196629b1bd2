// The line-type editor on a small dossier: browse and edit modes, the
// fields that follow the type, saving, duplicating, deleting, the requests
// of its openers, and what it mends.
#include "FenetreStable.h"
#include "LocaleEssai.h"
#include "DossierLignes.h"
#include "SondeDestruction.h"
#include "fenetres/platform/FenetrePrincipale.h"
#include "fenetres/platform/Modal.h"
#include "fenetres/reference/Gestion_Caisses.h"
#include "fenetres/reference/Gestion_cotisations.h"
#include "fenetres/reference/GrilleLignes.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/reference/DrapeauxSaisie.h"
#include "noyau/common/Catalogue.h"
#include "noyau/platform/Nombres.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

using namespace Essai;

namespace {

QString Fichier(DossierDEssai& essai)
{
    return essai.Chemin("Cotisations 2004-0-1.");
}

QByteArray Enregistrement(DossierDEssai& essai, int numero)
{
    return Lire(Fichier(essai)).mid((numero - 1) * EnrCotisation::Longueur, EnrCotisation::Longueur);
}

char Drapeau()
{
    return LaSession().DrapeauxSaisie.at(3).toLatin1();
}

} // namespace

class TestGestionCotisations : public QObject {
    Q_OBJECT
    DossierDEssai essai;
    std::unique_ptr<Gestion_cotisations> fenetre;

    Gestion_cotisations& Ouvrir(const QString& code = QString(), const QString& action = "   ")
    {
        fenetre = std::make_unique<Gestion_cotisations>();
        fenetre->CodeCotisationAModifier = code;
        fenetre->ActionImportee = action;
        fenetre->show();
        return *fenetre;
    }

    void Choisir(QComboBox* liste, const QString& debut)
    {
        const int i = liste->findText(debut, Qt::MatchStartsWith);
        QVERIFY2(i >= 0, qPrintable(debut));
        liste->setCurrentIndex(i);
        emit liste->activated(i);
    }

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        PreparerDossierLignes(essai);
    }
    void cleanup()
    {
        fenetre.reset();
        DefinirFenetrePrincipale(nullptr, nullptr);
        LesOuvertures().DechargerRecapitulatif1 = nullptr;
        InstallerScriptModal({});
        essai.Liberer();
    }

    // Destroyed in the middle of an entry, with a box holding the focus
    // and a changed text, the editor runs none of its slots once its own
    // part is gone.
    void destructionEnSaisie()
    {
        Gestion_cotisations& f = Ouvrir();
        QVERIFY(QTest::qWaitForWindowExposed(&f, 20000));
        f.ComboCodesCotisations->setEditText("RETRAITE");
        f.Modifier->click();
        f.Libelle->setFocus();
        QTest::keyClicks(f.Libelle, "X");
        const SondeDestruction<Gestion_cotisations> sonde(fenetre.get());
        fenetre.reset();
        QCOMPARE(sonde.Tardifs(), 0);
    }

    void chargementEtConsultation()
    {
        Gestion_cotisations& f = Ouvrir();
        QCOMPARE(f.ComboCodesCotisations->count(), 10);
        QCOMPARE(f.ComboCaisseSS->count(), 2);   // fund codes only
        QCOMPARE(f.Combo_CategorieLignes->currentIndex(), 2);
        QCOMPARE(Drapeau(), 'N');
        QVERIFY(!f.Modifier->isEnabled() && f.AjouterCotisations->isEnabled());
        f.ComboCodesCotisations->setEditText("RETRAITE");
        QVERIFY(f.Modifier->isEnabled() && f.cmd_dupliquer->isEnabled());
        QCOMPARE(f.Libelle->text(), QString("Ligne RETRAITE"));
        QCOMPARE(f.ComboCaisseSS->currentText(), QString("AGIRC"));
        QVERIFY(f.ComboType_de_calcul->currentText().startsWith("11"));
        QVERIFY(f.ComboBase_cotisations->currentText().startsWith("03"));
        QCOMPARE(f.ComboTranches->currentText(), QString("T2 - T2"));
        QCOMPARE(f.TranchePlancher->text(), QString("4005,000"));
        QCOMPARE(f.TauxPatronal->text(), QString("4,720"));
        QVERIFY(f.Label_info_type_calcul->text().startsWith("11"));
        QVERIFY(!f.TauxSalarial->isEnabled());
        // A code that does not exist clears the fields.
        f.ComboCodesCotisations->setEditText("ABSENT");
        QVERIFY(!f.Modifier->isEnabled());
        QCOMPARE(f.Libelle->text(), QString());
    }

    // A code typed in lower case into the codes list, where the keys reach
    // the list itself, comes out in upper case and shows its line type.
    void codeTapeEnMinuscules()
    {
        Gestion_cotisations& f = Ouvrir();
        QTest::keyClicks(f.ComboCodesCotisations, "retraite");
        QCOMPARE(f.ComboCodesCotisations->currentText(), QString("RETRAITE"));
        QCOMPARE(f.Libelle->text(), QString("Ligne RETRAITE"));
    }

    // Saving a line type shown unchanged writes back the very same bytes,
    // whatever its calculation type.
    void modificationSansChangement_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("numero");
        const QStringList codes{"CSG", "", "RETRAITE", "FILLON", "VARIABLE", "DEGRESS", "TEPA", "HEURES", "PRIME", "FORFAIT", "UTILISEE"};
        for (int i = 0; i < codes.size(); ++i)
            if (!codes[i].isEmpty())
                QTest::newRow(qPrintable(codes[i])) << codes[i] << i + 1;
    }
    void modificationSansChangement()
    {
        QFETCH(QString, code);
        QFETCH(int, numero);
        const QByteArray avant = Lire(Fichier(essai));
        Gestion_cotisations& f = Ouvrir(code, "<M>");
        QCOMPARE(Drapeau(), 'O');
        QVERIFY(f.Valider->isEnabled());
        f.Valider_Click();
        QVERIFY(!f.isVisible());   // opened with a request: closed by the save
        QCOMPARE(LaSession().CodeChoisi, code);
        QCOMPARE(Drapeau(), 'N');
        QCOMPARE(Enregistrement(essai, numero).toHex(), avant.mid((numero - 1) * 250, 250).toHex());
        QCOMPARE(Lire(Fichier(essai)), avant);
    }

    // The standard line types installed for new dossiers come back byte for
    // byte when saved unchanged.
    void lignesStandardSansChangement()
    {
        const QString dossierProgramme = QCoreApplication::applicationDirPath() + '/';
        const QByteArray caisses = Lire(dossierProgramme + "Caisses.QXM");
        const QByteArray types = Lire(dossierProgramme + "Cotisations 2004-0-1.QXM");
        QVERIFY(types.size() > 0 && types.size() % EnrCotisation::Longueur == 0);
        Ecrire(essai.Chemin("Caisses."), caisses);
        Ecrire(Fichier(essai), types);
        Ecrire(essai.Chemin("Modele_82."), QByteArray());
        for (int n : {kFichierCaisses, kFichierCotisations, kFichierModeles})
            QVERIFY(OuvrirFichier(n));
        for (int i = 1; i <= LeDossier().NbCotisations; ++i) {
            const EnrCotisation e = EnrCotisation::Decoder(Enregistrement(essai, i));
            Gestion_cotisations& f = Ouvrir(ChampsEnr::SansBlancsFinals(e.Code), "<M>");
            f.Valider_Click();
            QVERIFY2(!f.isVisible(), qPrintable(e.Code));
            QVERIFY2(Enregistrement(essai, i) == e.Brut, qPrintable(e.Code));
        }
        QCOMPARE(Lire(Fichier(essai)), types);
    }

    // An amount is shown in its own format, however many decimals a
    // computation left in it (a base propagated from the SMIC), and saving
    // the line type stores what was shown.
    void montantAuFormat()
    {
        EnrCotisation forfait = TypesDuDossier()[9];
        forfait.MontantBase = 2008.92893067279;
        QByteArray types = Lire(Fichier(essai));
        types.replace(9 * EnrCotisation::Longueur, EnrCotisation::Longueur, forfait.Encoder());
        Ecrire(Fichier(essai), types);
        QVERIFY(OuvrirFichier(kFichierCotisations));
        Gestion_cotisations& f = Ouvrir("FORFAIT", "<M>");
        QCOMPARE(f.MontantBase->text(), QString("2008,93"));
        f.Valider_Click();
        const EnrCotisation relu = EnrCotisation::Decoder(Enregistrement(essai, 10));
        QCOMPARE(QString::number(relu.MontantBase, 'g', 17), QString::number(2008.93, 'g', 17));
    }

    // A new line type starts as a contribution on a tranche, takes the free
    // slot and closes a window opened with "<A>".
    void ajout()
    {
        Gestion_cotisations& f = Ouvrir(QString(), "<A>");
        QCOMPARE(Drapeau(), 'O');
        QCOMPARE(f.Combo_CategorieLignes->currentIndex(), 2);
        QVERIFY(f.ComboType_de_calcul->currentText().startsWith("11"));
        QCOMPARE(f.ComboCaisseSS->currentText(), QString("URSSAF"));   // the employer's fund
        QVERIFY(f.ComboTranches->isEnabled() && f.TauxSalarial->isEnabled());
        QCOMPARE(f.OptionImpression->currentIndex(), 1);
        QVERIFY(f.CodeCotisation->isEnabled() && !f.Cmd_Supprimer->isEnabled());
        Choisir(f.ComboTranches, "T1");
        QCOMPARE(f.TranchePlafond->text(), QString("4005,00"));
        QVERIFY(!f.TranchePlafond->isEnabled());
        Choisir(f.ComboTranches, "S0");
        QCOMPARE(f.TranchePlafond->text(), FormaterNombre(151.67 * 12, "##0.00"));
        QCOMPARE(f.TranchePlancher->text(), QString("0,00"));
        f.CodeCotisation->setText("NOUVELLE");
        f.Libelle->setText("Nouvelle ligne");
        f.TauxSalarial->setText("0,5");
        f.Valider_Click();
        QVERIFY(!f.isVisible());
        QCOMPARE(LaSession().CodeChoisi, QString("NOUVELLE"));
        const EnrCotisation e = EnrCotisation::Decoder(Enregistrement(essai, 2));
        QCOMPARE(e.Code, QString("NOUVELLE"));
        QCOMPARE(e.TypeCalcul, qint16(11));
        QCOMPARE(e.Tranche, qint16(4));
        QCOMPARE(e.Caisse, qint16(1));
        QCOMPARE(e.TauxSalarial, 0.005);
        QCOMPARE(LeDossier().NbCotisations, 11);
    }

    // Edit mode: the close box is refused, Escape abandons, "+" is an
    // ordinary key; in browse mode "+" starts a new line type.
    void modes()
    {
        Gestion_cotisations& f = Ouvrir();
        QTest::keyClick(f.ComboCodesCotisations, '+');
        QCOMPARE(Drapeau(), 'O');
        QVERIFY(!f.Quitter->isEnabled());
        QCOMPARE(f.BoutonParDefaut(), f.Valider);
        QVERIFY(f.Form_QueryUnload(true));    // the close box
        QVERIFY(!f.Form_QueryUnload(false));  // closing by code
        f.CodeCotisation->setFocus();
        QTest::keyClick(f.TauxSalarial, '+');
        QCOMPARE(f.TauxSalarial->text().right(1), QString("+"));
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(Drapeau(), 'N');
        QVERIFY(f.isVisible());
        QVERIFY(f.Quitter->isEnabled());
        QCOMPARE(f.SSTab1->currentIndex(), 0);
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // Abandoning clears the request: a later save leaves the window open.
    void abandonPuisAjout()
    {
        Gestion_cotisations& f = Ouvrir(QString(), "<A>");
        f.Abandonner_Click();
        QCOMPARE(f.ActionImportee, QString());
        f.AjouterCotisations_Click();
        f.CodeCotisation->setText("AUTRE");
        f.Valider_Click();
        QVERIFY(f.isVisible());
        QCOMPARE(LaSession().CodeChoisi, QString("AUTRE"));
        QCOMPARE(f.ComboCodesCotisations->count(), 11);
    }

    // After Valider the editor browses with nothing chosen, however the
    // line type was opened: the codes list refilled and empty, the fields
    // cleared, nothing to modify or duplicate until a code is chosen.
    void etatApresValidation_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("modifier") << "Modifier";
        QTest::newRow("ajouter") << "Ajouter";
        QTest::newRow("dupliquer") << "Dupliquer";
    }
    void etatApresValidation()
    {
        QFETCH(QString, commande);
        Gestion_cotisations& f = Ouvrir();   // to browse: the save leaves it open
        f.ComboCodesCotisations->setEditText("RETRAITE");
        QPushButton* bouton = commande == "Modifier" ? f.Modifier
                              : commande == "Ajouter" ? f.AjouterCotisations
                                                      : f.cmd_dupliquer;
        bouton->click();
        QCOMPARE(Drapeau(), 'O');
        if (bouton != f.Modifier)
            f.CodeCotisation->setText("NOUVELLE");
        f.Libelle->setText("Ligne revue");
        f.Valider_Click();
        QVERIFY(f.isVisible());
        QCOMPARE(LaSession().CodeChoisi, bouton == f.Modifier ? QString("RETRAITE") : QString("NOUVELLE"));

        QCOMPARE(Drapeau(), 'N');
        QVERIFY(!f.Valider->isEnabled() && f.Quitter->isEnabled());
        QVERIFY(f.ComboCodesCotisations->isEnabled());
        QCOMPARE(f.ComboCodesCotisations->count(), bouton == f.Modifier ? 10 : 11);
        QCOMPARE(f.ComboCodesCotisations->currentIndex(), -1);
        QCOMPARE(f.ComboCodesCotisations->currentText(), QString());
        QVERIFY(!f.Modifier->isEnabled());
        QVERIFY(!f.cmd_dupliquer->isEnabled());
        QVERIFY(f.AjouterCotisations->isEnabled());
        QCOMPARE(f.BoutonParDefaut(), f.AjouterCotisations);
        QCOMPARE(f.NumeroCotisationCourante, 0);
        QCOMPARE(f.CodeCotisation->text(), QString());
        QCOMPARE(f.Libelle->text(), QString());
        QCOMPARE(f.ComboCaisseSS->currentText(), QString("URSSAF"));
        QCOMPARE(f.Combo_CategorieLignes->currentIndex(), 2);
        QVERIFY(f.ComboType_de_calcul->currentText().startsWith("11"));

        // A code chosen is offered again.
        f.ComboCodesCotisations->setEditText("RETRAITE");
        QVERIFY(f.Modifier->isEnabled() && f.cmd_dupliquer->isEnabled());
        QCOMPARE(f.Libelle->text(), bouton == f.Modifier ? QString("Ligne revue") : QString("Ligne RETRAITE"));
    }

    // Duplicate shows the source's values again after the type's resets.
    void duplication()
    {
        Gestion_cotisations& f = Ouvrir("CSG", "<D>");
        QCOMPARE(f.CodeCotisation->text(), QString("CSG"));
        QVERIFY(f.Check_CotisSalarialeSS->isChecked());
        QVERIFY(f.PartPatronale_BaseCSG->isChecked());
        QVERIFY(f.Regularisation->isChecked());
        QVERIFY(f.ComboBase_cotisations->currentText().startsWith("02"));
        QCOMPARE(f.TauxSalarial->text(), QString("6,800"));
        // Its code is the source's until changed.
        essai.Boites().AttendreMessage();
        f.Valider_Click();
        QCOMPARE(essai.Boites().Affiches.last().texte, PreparerBoiteMessage(9).texte);
        QVERIFY(f.CodeCotisation->hasFocus() || !QApplication::focusWidget());
        f.CodeCotisation->setText("CSG2");
        f.Valider_Click();
        const EnrCotisation copie = EnrCotisation::Decoder(Enregistrement(essai, 2));
        EnrCotisation source = EnrCotisation::Decoder(Enregistrement(essai, 1));
        source.Code = "CSG2";
        QCOMPARE(copie.Encoder().toHex(), source.Encoder().toHex());
    }

    // A code used by a payslip line or a template can be modified but
    // neither renamed nor deleted; a free code is deleted after the question.
    void codeUtiliseEtSuppression_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("libre");
        QTest::newRow("modèle") << "UTILISEE" << false;
        QTest::newRow("ligne de bulletin") << "HEURES" << false;
        QTest::newRow("libre") << "PRIME" << true;
    }
    void codeUtiliseEtSuppression()
    {
        QFETCH(QString, code);
        QFETCH(bool, libre);
        Gestion_cotisations& f = Ouvrir(code, "<M>");
        QCOMPARE(f.CodeCotisation->isEnabled(), libre);
        QCOMPARE(f.Cmd_Supprimer->isEnabled(), libre);
        if (!libre)
            return;
        essai.Boites().AttendreQuestion(false);
        f.Cmd_Supprimer_Click();
        QCOMPARE(Drapeau(), 'O');
        essai.Boites().AttendreQuestion(true);
        f.Cmd_Supprimer_Click();
        QVERIFY(essai.Boites().Affiches.last().texte.contains("« Ligne PRIME »"));
        QCOMPARE(Drapeau(), 'N');
        const EnrCotisation e = EnrCotisation::Decoder(Enregistrement(essai, 9));
        QCOMPARE(e.Code, QString(8, ' '));
        QCOMPARE(e.MontantSalarial, 150.0);
        QVERIFY(f.ComboCodesCotisations->findText("PRIME") < 0);
    }

    // Refusals show their box and keep the entry.
    void refus()
    {
        Gestion_cotisations& f = Ouvrir("CSG", "<M>");
        f.TauxSalarial->setText("100");
        essai.Boites().AttendreMessage();
        f.Valider_Click();
        QCOMPARE(essai.Boites().Affiches.last().texte, PreparerBoiteMessage(10).texte);
        QCOMPARE(Drapeau(), 'O');
        QVERIFY(f.isVisible());
        f.TauxSalarial->setText("abc");
        essai.Boites().AttendreMessage();
        f.Valider_Click();
        QCOMPARE(essai.Boites().Affiches.last().texte, LireMessage(26));
    }

    // A refused field is brought into view with its tab, whatever tab the
    // clerk was looking at when he pressed Valider.
    void refusSurUnAutreOnglet_data()
    {
        QTest::addColumn<int>("ongletMontre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("boite");
        QTest::newRow("calcul, pas un nombre") << 0 << "1,234,50" << 200;
        QTest::newRow("options, pas un nombre") << 2 << "1 5" << 200;
        QTest::newRow("calcul, hors limites") << 0 << "100" << 10;
    }
    void refusSurUnAutreOnglet()
    {
        QFETCH(int, ongletMontre);
        QFETCH(QString, texte);
        QFETCH(int, boite);
        Gestion_cotisations& f = Ouvrir("CSG", "<M>");
        // The focus asked below goes only to a widget of the active window.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f, 20000));
        f.TauxSalarial->setText(texte);
        f.SSTab1->setCurrentIndex(ongletMontre);
        essai.Boites().AttendreMessage();
        f.Valider_Click();
        QCOMPARE(essai.Boites().Affiches.last().texte, PreparerBoiteMessage(boite).texte);
        QVERIFY(f.SSTab1->currentWidget()->isAncestorOf(f.TauxSalarial));
        QVERIFY(f.TauxSalarial->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.TauxSalarial));
    }

    // The fields follow the category and the type chosen.
    void champsSelonLeType()
    {
        Gestion_cotisations& f = Ouvrir(QString(), "<A>");
        Choisir(f.Combo_CategorieLignes, LireMessage(169));
        QVERIFY(f.ComboType_de_calcul->currentText().startsWith("23"));
        QVERIFY(!f.MontantMini->isEnabled());
        QCOMPARE(f.MontantMini->text(), QString("0,0000"));
        QCOMPARE(f.LabelMontantMini->text(), QString("Limite mini = SMIC x"));
        QCOMPARE(f.Label_ComboBaseCotisations->text(), LireMessage(181));
        QVERIFY(f.Regularisation_reduction->isEnabled());
        Choisir(f.ComboType_de_calcul, "24");
        QVERIFY(f.ComboCaisseSS->isEnabled() && !f.InterroCaisse->isEnabled());
        QVERIFY(!f.PartPatronale_BaseCSG->isEnabled());
        QVERIFY(f.Label_base_cotisation->text() == LireMessage(86));
        Choisir(f.Combo_CategorieLignes, LireMessage(167));
        Choisir(f.ComboType_de_calcul, "60");
        QCOMPARE(f.ComboCaisseSS->currentIndex(), -1);
        QVERIFY(f.Check_Inclus_Base_CSG->isChecked() && f.Check_Inclus_Base_CSGAbattue->isChecked());
        QVERIFY(!f.FiscalDeductible->isChecked());
        QCOMPARE(f.FiscalDeductible->text(), QString("Rémunération imposable"));
        QCOMPARE(f.OptionImpression->currentIndex(), 0);
        Choisir(f.ComboType_de_calcul, "58");
        QCOMPARE(f.ComboBase_cotisations->count(), 1);
        QVERIFY(f.FiscalDeductible->isChecked());
        // The companion box follows its main box.
        f.Check_Inclus_Base_CSG->click();
        QVERIFY(!f.Check_Inclus_Base_CSGAbattue->isChecked() && !f.Check_Inclus_Base_CSGAbattue->isEnabled());
        f.Check_Inclus_Base_CSG->click();
        QVERIFY(f.Check_Inclus_Base_CSGAbattue->isEnabled());
        Choisir(f.Combo_CategorieLignes, LireMessage(166));
        QCOMPARE(f.ComboType_de_calcul->currentIndex(), -1);
        QCOMPARE(f.Label_info_type_calcul->text(), QString());
    }

    // A type without tranche takes the line off its fund tranche: the bounds
    // the tranche showed go back to zero and are stored so, instead of
    // capping the base of every payslip line of that type.
    void typeSansTrancheRemetLesBornesAZero_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<QString>("type");
        QTest::newRow("00 cotisation forfaitaire") << 168 << "00";
        QTest::newRow("01 montants forfaitaires") << 168 << "01";
        QTest::newRow("31 assiette formateur") << 168 << "31";
        QTest::newRow("15 cotisation horaire") << 169 << "15";
        QTest::newRow("24 cotisation plafonnée") << 169 << "24";
        QTest::newRow("50 rémunération") << 167 << "50";
    }
    void typeSansTrancheRemetLesBornesAZero()
    {
        QFETCH(int, categorie);
        QFETCH(QString, type);
        Gestion_cotisations& f = Ouvrir("RETRAITE", "<M>");
        QCOMPARE(f.ComboTranches->currentText(), QString("T2 - T2"));
        QCOMPARE(f.TranchePlafond->text(), QString("16020,000"));
        Choisir(f.Combo_CategorieLignes, LireMessage(categorie));
        Choisir(f.ComboType_de_calcul, type);
        QCOMPARE(f.ComboTranches->currentIndex(), -1);
        QCOMPARE(f.TranchePlancher->text(), QString("0,00"));
        QCOMPARE(f.TranchePlafond->text(), QString("0,00"));
        QVERIFY(!f.TranchePlancher->isEnabled() && !f.TranchePlafond->isEnabled());
        f.Valider_Click();
        QVERIFY(!f.isVisible());
        const EnrCotisation e = EnrCotisation::Decoder(Enregistrement(essai, 3));
        QCOMPARE(e.TypeCalcul, qint16(type.toInt()));
        QCOMPARE(e.Tranche, qint16(0));
        QCOMPARE(e.Plancher, 0.0);
        QCOMPARE(e.Plafond, 0.0);
    }

    // Only remunerations enter the CSG base by default; a line that is no
    // remuneration, or has no type at all, is stored outside it.
    void inclusionCSGHorsRemunerations_data()
    {
        QTest::addColumn<int>("categorie");
        QTest::addColumn<QString>("type");
        QTest::newRow("cotisations, aucun type") << 168 << "";
        QTest::newRow("toutes les lignes, aucun type") << 166 << "";
        QTest::newRow("cotisation 00") << 168 << "00";
        QTest::newRow("réduction 23") << 169 << "23";
    }
    void inclusionCSGHorsRemunerations()
    {
        QFETCH(int, categorie);
        QFETCH(QString, type);
        Gestion_cotisations& f = Ouvrir("PRIME", "<M>");
        QVERIFY(f.Check_Inclus_Base_CSG->isChecked() && f.Check_Inclus_Base_CSG->isEnabled());
        Choisir(f.Combo_CategorieLignes, LireMessage(categorie));
        if (!type.isEmpty())
            Choisir(f.ComboType_de_calcul, type);
        QCOMPARE(f.ComboType_de_calcul->currentIndex() >= 0, !type.isEmpty() || categorie == 169);
        QVERIFY(!f.Check_Inclus_Base_CSG->isChecked() && !f.Check_Inclus_Base_CSG->isEnabled());
        QVERIFY(!f.Check_Inclus_Base_CSGAbattue->isChecked() && !f.Check_Inclus_Base_CSGAbattue->isEnabled());
        f.Valider_Click();
        QVERIFY(!f.isVisible());
        QCOMPARE(EnrCotisation::Decoder(Enregistrement(essai, 9)).InclusBaseCSG, QString("N"));
    }

    // Clearing leaves no base and no explanation of a base beside it; both
    // explanations wear the line types' yellow.
    void effacementEtExplications()
    {
        Gestion_cotisations& f = Ouvrir();
        f.ComboCodesCotisations->setEditText("TEPA");
        QCOMPARE(f.Label_base_cotisation->text(), LireMessage(86));
        f.ComboCodesCotisations->setEditText("ABSENT");
        QCOMPARE(f.ComboBase_cotisations->currentIndex(), -1);
        QCOMPARE(f.Label_base_cotisation->text(), QString());
        for (QLabel* l : {f.Label_info_type_calcul, f.Label_base_cotisation}) {
            QCOMPARE(l->palette().color(QPalette::Window), QColor(247, 242, 181));
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(1, 71, 107));
        }
        QCOMPARE(CouleurSections(), QColor(247, 242, 181));
    }

    // Back from the funds editor, the tranche chosen stays and its bounds
    // follow the fund's new figures.
    void retourDeLEditeurDesCaisses()
    {
        Gestion_cotisations& f = Ouvrir("RETRAITE", "<M>");
        QCOMPARE(f.ComboTranches->currentIndex(), 2);
        InstallerScriptModal([](QDialog& d) {
            auto* caisses = qobject_cast<Gestion_Caisses*>(&d);
            QVERIFY(caisses);
            QCOMPARE(caisses->CodeCaisseAModifier, QString("AGIRC"));
            EnrCaisse c;
            QVERIFY(LireEnr(kFichierCaisses, 2, &c));
            c.PlafondTranche[1] = 3;
            c.CodesTranches = "X1 X2 X3 ";
            QVERIFY(EcrireEnr(kFichierCaisses, 2, c));
            d.reject();
        });
        f.InterroCaisse_Click();
        QCOMPARE(f.ComboCaisseSS->currentText(), QString("AGIRC"));
        QCOMPARE(f.ComboTranches->currentText(), QString("T2 - X2"));
        QCOMPARE(f.TranchePlafond->text(), QString("12015,00"));
    }

    // The summary is closed once control is back in the main loop, not from
    // inside the editor's loading.
    void fermetureDuRecapitulatif()
    {
        int fermetures = 0;
        LesOuvertures().DechargerRecapitulatif1 = [&fermetures] { ++fermetures; };
        Ouvrir();
        QCOMPARE(fermetures, 0);
        QTRY_COMPARE_WITH_TIMEOUT(fermetures, 1, 20000);
    }

    void capture()
    {
        const QString dossier = qEnvironmentVariable("MIRTO_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("MIRTO_CAPTURES names no folder");
        Gestion_cotisations& f = Ouvrir("RETRAITE", "<M>");
        f.resize(900, 560);
        QVERIFY(AttendreFenetreStable(&f));
        QVERIFY(f.grab().save(QDir(dossier).filePath("lignes-bulletin.png")));
    }
};

QTEST_MAIN(TestGestionCotisations)
#include "test_gestion_cotisations.moc"
