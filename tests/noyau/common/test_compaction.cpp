// The repair of the payslip lines and the yearly cumuls: the compaction
// against a dossier laid out independently, its refusal of a payslip whose
// lines are not in the file, its behaviour when stopped after any write,
// and the cumuls and the last-payslip test across years and employees.
#include "DialoguesScriptes.h"
#include "noyau/common/Compaction.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "OutilsEnregistrements.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

using namespace Essai;

namespace {

const QString kAvant = QStringLiteral(MIRTO_DONNEES_TESTS "/enregistrements/compaction/avant/");
const QString kApres = QStringLiteral(MIRTO_DONNEES_TESTS "/enregistrements/compaction/apres/");
const QString kBulletins = QStringLiteral("Bulletins 2003-0-3.");
const QString kLignes = QStringLiteral("LigneCotisations 2004-0-1.");

// Boxes are only recorded: how many a stopped run shows depends on where it
// stopped.
class BoitesNotees final : public Dialogues {
public:
    QStringList textes;
    void Message(const QString&, const QString& texte, IconeMessage) override { textes.append(texte); }
    bool Question(const QString&, const QString&, IconeMessage, bool o) override { return o; }
    Reponse QuestionAvecAnnuler(const QString&, const QString&, IconeMessage, Reponse r) override { return r; }
    QString FichierEnregistrer(const DemandeFichier&) override { return {}; }
    QString FichierOuvrir(const DemandeFichier&) override { return {}; }
    QString ChoisirDossier(const QString&, const QString&) override { return {}; }
};

// The codes of each payslip's lines, as a reader of the dossier finds them.
QStringList LignesDesBulletins()
{
    QStringList r;
    for (int i = 1; i <= LeDossier().NbBulletins; ++i) {
        EnrBulletin b;
        if (!LireEnr(kFichierBulletins, i, &b))
            return {"illisible"};
        QStringList codes;
        for (qint32 j = b.PremiereLigne; j <= b.DerniereLigne; ++j) {
            EnrCotisation l;
            if (j < 1 || j > LeDossier().NbLignesCotisations || !LireEnr(kFichierLignesCotisations, j, &l))
                return {QStringLiteral("bulletin %1 hors fichier").arg(i)};
            codes.append(ChampsEnr::SansBlancsFinals(l.Code));
        }
        r.append(codes.join(','));
    }
    return r;
}

} // namespace

class TestCompaction : public QObject {
    Q_OBJECT
    DossierDEssai essai;

    DialoguesScriptes& Boites() { return essai.Boites(); }
    QString Chemin(const QString& table) const { return essai.Chemin(table); }

    void CopierAvant()
    {
        for (const QString& nom : QDir(kAvant).entryList(QDir::Files)) {
            QFile::remove(essai.Dossier() + '/' + nom);
            QVERIFY(QFile::copy(kAvant + nom, essai.Dossier() + '/' + nom));
            QFile(essai.Dossier() + '/' + nom).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void Rouvrir()
    {
        FermerFichiersDossier();
        QVERIFY(OuvrirFichier(kFichierBulletins));
        QVERIFY(OuvrirFichier(kFichierLignesCotisations));
    }

private slots:
    void init()
    {
        essai.Preparer();
    }
    void cleanup()
    {
        essai.Liberer();
    }

    // Lines left behind and lines of deleted payslips go, NUL flags become
    // blanks, a payslip without lines keeps first = last + 1, and a stale
    // temporary file of an earlier run leaves no trace.
    void compaction()
    {
        CopierAvant();
        Rouvrir();
        QCOMPARE(LignesDesBulletins(), (QStringList{"L04,L05,L06", "", "L08,L09", "L07"}));
        QVERIFY(CompacterLignesCotisations());
        QCOMPARE(Lire(Chemin(kLignes)), Lire(kApres + kLignes + kSuffixe));
        QCOMPARE(Lire(Chemin(kBulletins)), Lire(kApres + kBulletins + kSuffixe));
        QCOMPARE(LeDossier().NbLignesCotisations, 6);
        QCOMPARE(LeDossier().NbBulletins, 4);
        QCOMPARE(LignesDesBulletins(), (QStringList{"L04,L05,L06", "", "L08,L09", "L07"}));
        QCOMPARE(QDir(essai.Dossier()).entryList(QDir::Files), (QStringList{kBulletins + kSuffixe, kLignes + kSuffixe}));
        // Done again, it changes nothing.
        QVERIFY(CompacterLignesCotisations());
        QCOMPARE(Lire(Chemin(kLignes)), Lire(kApres + kLignes + kSuffixe));
    }

    void plagesDesBulletins_data()
    {
        QTest::addColumn<int>("premiere");
        QTest::addColumn<int>("derniere");
        QTest::addColumn<bool>("acceptee");
        QTest::newRow("avant le début") << 0 << 2 << false;
        QTest::newRow("après la fin") << 9 << 11 << false;
        QTest::newRow("dernière après la fin") << 5 << 11 << false;
        // First greater than last means no line, however far apart the two are.
        QTest::newRow("sans ligne, première loin après la dernière") << 8 << 6 << true;
        QTest::newRow("sans ligne, au-delà du fichier") << 40 << 2 << true;
        QTest::newRow("sans ligne, nulles et négatives") << 0 << -5 << true;
    }
    // A payslip pointing outside the lines file stops the compaction before
    // anything is changed; a payslip without lines is compacted like payslip
    // 2 of the reference dossier.
    void plagesDesBulletins()
    {
        QFETCH(int, premiere);
        QFETCH(int, derniere);
        QFETCH(bool, acceptee);
        CopierAvant();
        Rouvrir();
        EnrBulletin b;
        QVERIFY(LireEnr(kFichierBulletins, 2, &b));
        b.PremiereLigne = premiere;
        b.DerniereLigne = derniere;
        QVERIFY(EcrireEnr(kFichierBulletins, 2, b));
        if (acceptee) {
            QVERIFY(CompacterLignesCotisations());
            QCOMPARE(Lire(Chemin(kLignes)), Lire(kApres + kLignes + kSuffixe));
            QCOMPARE(Lire(Chemin(kBulletins)), Lire(kApres + kBulletins + kSuffixe));
            return;
        }
        const QByteArray bulletins = Lire(Chemin(kBulletins));
        Boites().AttendreMessage();
        QVERIFY(!CompacterLignesCotisations());
        QVERIFY(Boites().Affiches.last().texte.contains(QStringLiteral("n° 2")));
        QCOMPARE(Lire(Chemin(kBulletins)), bulletins);
        QCOMPARE(Lire(Chemin(kLignes)), Lire(kAvant + kLignes + kSuffixe));
        QCOMPARE(Lire(Chemin("TEMP_COT.")), Lire(kAvant + "TEMP_COT." + kSuffixe));
    }

    // Stopped after its k-th write, the compaction leaves a dossier whose
    // every payslip, once reopened, points at its own complete lines; the
    // next compaction then gives exactly the expected files.
    void compactionInterrompue()
    {
        essai.SansScript();
        auto boites = std::make_shared<BoitesNotees>();
        const auto ancien = InstallerDialogues(boites);
        const QStringList attendu{"L04,L05,L06", "", "L08,L09", "L07"};
        int k = 0;
        for (;; ++k) {
            QDir(essai.Dossier()).removeRecursively();
            QDir().mkpath(essai.Dossier());
            CopierAvant();
            Rouvrir();
            InjectionPannes::ArreterApres(k);
            const bool fini = CompacterLignesCotisations();
            InjectionPannes::Desactiver();
            Rouvrir();
            QVERIFY2(LignesDesBulletins() == attendu, qPrintable(QString::number(k)));
            if (fini)
                break;
            QVERIFY(CompacterLignesCotisations());
            QCOMPARE(Lire(Chemin(kLignes)), Lire(kApres + kLignes + kSuffixe));
            QCOMPARE(Lire(Chemin(kBulletins)), Lire(kApres + kBulletins + kSuffixe));
        }
        InstallerDialogues(ancien);
        QVERIFY2(k >= 4, "the two files, their names and the two renames are all writes");
    }

    // Element 5 runs over each employee's own payslips of a year, in file
    // order; a payslip whose employee is outside the file counts alone.
    void cumuls()
    {
        Ecrire(Chemin("Personne."), Personne("A") + Personne("B"));
        const QList<std::tuple<int, QString, double, double>> cas = {
            {1, "202511", 100, 100},  {2, "202511", 1000, 1000}, {1, "202512", 200, 300},
            {3, "202512", 50, 50},    {2, "202601", 2000, 2000}, {1, "202601", 400, 400},
            {-1, "202601", 70, 70},   {1, "202602", 10, 410},    {0, "202601", 5, 5},
            {0, "202601", 6, 11},     {2, "202601", 0.1, 2000.1}};
        QByteArray avant;
        for (const auto& [salarie, periode, mois, cumul] : cas)
            avant += Bulletin(static_cast<qint16>(salarie), periode, mois);
        Ecrire(Chemin(kBulletins), avant);
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        QVERIFY(OuvrirFichier(kFichierBulletins));
        QVERIFY(RecalculerCumuls());
        const QByteArray apres = Lire(Chemin(kBulletins));
        QCOMPARE(apres.size(), avant.size());
        for (int i = 0; i < cas.size(); ++i) {
            EnrBulletin b = EnrBulletin::Decoder(apres.mid(i * 1000, 1000));
            QCOMPARE(b.Totaux[5], std::get<3>(cas[i]));
            b.Totaux[5] = -1;
            QCOMPARE(b.Encoder(), avant.mid(i * 1000, 1000));   // nothing else changed
        }
        QCOMPARE(LeDossier().NbBulletins, cas.size());
    }

    void dernierBulletinAnnee_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("dernier");
        QTest::newRow("aucun") << 0 << false;
        QTest::newRow("suivi du même salarié, même année, après une autre année") << 1 << false;
        QTest::newRow("seul de son salarié") << 2 << true;
        QTest::newRow("suivi de l'année suivante") << 3 << true;
        QTest::newRow("dernier du fichier") << 4 << true;
        QTest::newRow("hors du fichier") << 5 << false;
    }
    void dernierBulletinAnnee()
    {
        QFETCH(int, numero);
        QFETCH(bool, dernier);
        Ecrire(Chemin(kBulletins), Bulletin(1, "202511", 0) + Bulletin(2, "202601", 0) + Bulletin(1, "202512", 0)
                                       + Bulletin(1, "202601", 0));
        QVERIFY(OuvrirFichier(kFichierBulletins));
        QCOMPARE(EstDernierBulletinAnnee(numero), dernier);
    }
};

QTEST_GUILESS_MAIN(TestCompaction)
#include "test_compaction.moc"
