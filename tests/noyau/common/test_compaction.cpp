// The repair of the payslip lines and the yearly cumuls: the compaction
// against a dossier laid out independently, its refusal of a payslip whose
// lines are not in the file, its behaviour when stopped after any write,
// and the cumuls and the last-payslip test across years and employees.
#include "DialoguesScriptes.h"
#include "noyau/common/CodesCalcul.h"
#include "noyau/common/Compaction.h"
#include "noyau/common/Cumuls.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/platform/FichiersDurables.h"
#include "OutilsEnregistrements.h"
#include "VidagesRefuses.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <memory>

using namespace Essai;

namespace {

const QString kAvant = QStringLiteral(MIRTO_DONNEES_TESTS "/enregistrements/compaction/avant/");
const QString kApres = QStringLiteral(MIRTO_DONNEES_TESTS "/enregistrements/compaction/apres/");
const QString kBulletins = QStringLiteral("Bulletins 2003-0-3.");
const QString kLignes = QStringLiteral("LigneCotisations 2004-0-1.");

struct BulletinLu {
    EnrBulletin bulletin;
    QList<EnrCotisation> lignes;   // cleaned as every reader cleans them
};

// Each payslip with its lines, as a reader of the dossier finds them; what
// stopped the reading in `erreur`.
QList<BulletinLu> BulletinsLus(QString* erreur)
{
    QList<BulletinLu> r;
    for (int i = 1; i <= LeDossier().NbBulletins; ++i) {
        BulletinLu lu;
        if (!LireEnr(kFichierBulletins, i, &lu.bulletin)) {
            *erreur = QStringLiteral("bulletin %1 illisible").arg(i);
            return {};
        }
        for (qint32 j = lu.bulletin.PremiereLigne; j <= lu.bulletin.DerniereLigne; ++j) {
            EnrCotisation l;
            if (j < 1 || j > LeDossier().NbLignesCotisations || !LireEnr(kFichierLignesCotisations, j, &l)) {
                *erreur = QStringLiteral("bulletin %1 hors fichier").arg(i);
                return {};
            }
            NettoyerLigneCotisation(l);
            lu.lignes.append(l);
        }
        r.append(lu);
    }
    return r;
}

// The codes of each payslip's lines.
QStringList LignesDesBulletins()
{
    QString erreur;
    QStringList r;
    for (const BulletinLu& lu : BulletinsLus(&erreur)) {
        QStringList codes;
        for (const EnrCotisation& l : lu.lignes)
            codes.append(ChampsEnr::SansBlancsFinals(l.Code));
        r.append(codes.join(','));
    }
    return erreur.isEmpty() ? r : QStringList{erreur};
}

// Each payslip whole: its record without its line numbers, then its lines.
QList<QByteArray> ContenuDesBulletins()
{
    QString erreur;
    QList<QByteArray> r;
    for (BulletinLu lu : BulletinsLus(&erreur)) {
        lu.bulletin.PremiereLigne = 0;
        lu.bulletin.DerniereLigne = 0;
        QByteArray contenu = lu.bulletin.Encoder();
        for (const EnrCotisation& l : lu.lignes)
            contenu += l.Encoder();
        r.append(contenu);
    }
    return erreur.isEmpty() ? r : QList<QByteArray>{erreur.toUtf8()};
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> Photographier(const QString& dossier)
{
    QMap<QString, QByteArray> r;
    for (const QString& nom : QDir(dossier).entryList(QDir::Files))
        r.insert(nom, Lire(dossier + '/' + nom));
    return r;
}

void Restaurer(const QString& dossier, const QMap<QString, QByteArray>& photo)
{
    FermerFichiersDossier();
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    for (auto it = photo.begin(); it != photo.end(); ++it)
        Ecrire(dossier + '/' + it.key(), it.value());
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
    }

    // Stopped after its k-th write, the compaction leaves a dossier whose
    // every payslip, once reopened, is whole and points at its own complete
    // lines; the recovery that reopening runs may itself be stopped after
    // any of its writes; the next compaction then gives exactly the
    // expected files.
    void compactionInterrompue()
    {
        essai.SansScript();
        auto boites = std::make_shared<Essai::BoitesNotees>();
        const auto ancien = InstallerDialogues(boites);
        Restaurer(essai.Dossier(), Photographier(kApres));
        Rouvrir();
        const QList<QByteArray> attendu = ContenuDesBulletins();
        QCOMPARE(attendu.size(), 4);
        int k = 0;
        for (;; ++k) {
            QDir(essai.Dossier()).removeRecursively();
            QDir().mkpath(essai.Dossier());
            CopierAvant();
            Rouvrir();
            InjectionPannes::ArreterApres(k);
            const bool fini = CompacterLignesCotisations();
            InjectionPannes::Desactiver();
            const auto arrete = Photographier(essai.Dossier());
            for (int j = 0;; ++j) {
                Restaurer(essai.Dossier(), arrete);
                InjectionPannes::ArreterApres(j);
                const bool repris = OuvrirFichier(kFichierBulletins) && OuvrirFichier(kFichierLignesCotisations);
                const bool reprisSansArret = repris && !InjectionPannes::Declenchee();
                InjectionPannes::Desactiver();
                Rouvrir();
                QVERIFY2(ContenuDesBulletins() == attendu, qPrintable(QStringLiteral("%1, %2").arg(k).arg(j)));
                if (reprisSansArret)
                    break;
            }
            if (fini)
                break;
            QVERIFY(CompacterLignesCotisations());
            QCOMPARE(Lire(Chemin(kLignes)), Lire(kApres + kLignes + kSuffixe));
            QCOMPARE(Lire(Chemin(kBulletins)), Lire(kApres + kBulletins + kSuffixe));
        }
        InstallerDialogues(ancien);
        QVERIFY2(k >= 4, "the two files, their names and the two renames are all writes");
    }

    // Whichever flush fails, of a new file or of the folder after a rename,
    // the compaction says so; it says it succeeded only when every flush
    // did. The files then in use hold the dossier's payslips whole, and a
    // payslip written afterwards is still there at the next opening.
    void compactionSansVidage()
    {
        essai.SansScript();
        auto boites = std::make_shared<Essai::BoitesNotees>();
        const auto ancien = InstallerDialogues(boites);
        Restaurer(essai.Dossier(), Photographier(kApres));
        Rouvrir();
        const QList<QByteArray> attendu = ContenuDesBulletins();
        const QString periode = QStringLiteral("209912");
        int vidages = 0;
        ParVidageRefuse(
            [&] {
                QDir(essai.Dossier()).removeRecursively();
                QDir().mkpath(essai.Dossier());
                CopierAvant();
                Rouvrir();
                boites->textes.clear();
            },
            [] { return CompacterLignesCotisations(); },
            [&](bool fini, const QString& ici) {
                QVERIFY2(fini || !boites->textes.isEmpty(), qPrintable(ici));
                QVERIFY2(ContenuDesBulletins() == attendu, qPrintable(ici));
                // The program goes on with the files it holds open.
                EnrBulletin b;
                QVERIFY(LireEnr(kFichierBulletins, 4, &b));
                b.Periode = periode;
                QVERIFY2(EcrireEnr(kFichierBulletins, 4, b), qPrintable(ici));
                Rouvrir();
                QVERIFY(LireEnr(kFichierBulletins, 4, &b));
                QVERIFY2(b.Periode == periode, qPrintable(ici));
            },
            &vidages);
        InstallerDialogues(ancien);
        QVERIFY2(vidages >= 4, "two new files, each flushed, and the folder after each rename");
    }

    // The same for the cumuls: a replaced payslips file whose folder could
    // not be flushed is in use all the same, and the user is told.
    void cumulsSansVidage()
    {
        essai.SansScript();
        auto boites = std::make_shared<Essai::BoitesNotees>();
        const auto ancien = InstallerDialogues(boites);
        Ecrire(Chemin("Personne."), Personne("A"));
        const QByteArray avant = Bulletin(1, "202601", 100) + Bulletin(1, "202602", 50);
        int vidages = 0;
        ParVidageRefuse(
            [&] {
                FermerFichiersDossier();
                Ecrire(Chemin(kBulletins), avant);
                QVERIFY(OuvrirFichier(kFichierPersonnes));
                QVERIFY(OuvrirFichier(kFichierBulletins));
                boites->textes.clear();
            },
            [] { return RecalculerCumuls(); },
            [&](bool fini, const QString& ici) {
                QVERIFY2(fini || !boites->textes.isEmpty(), qPrintable(ici));
                // The program goes on with the file it holds open.
                EnrBulletin b;
                QVERIFY(LireEnr(kFichierBulletins, 2, &b));
                b.NumeroSalarie = 7;
                QVERIFY2(EcrireEnr(kFichierBulletins, 2, b), qPrintable(ici));
                FermerFichiersDossier();
                QCOMPARE(EnrBulletin::Decoder(Lire(Chemin(kBulletins)).mid(1000)).NumeroSalarie, qint16(7));
            },
            &vidages);
        InstallerDialogues(ancien);
        QVERIFY2(vidages >= 2, "the new file and the folder after its rename are flushed");
    }

    void repriseVerifiee_data()
    {
        QTest::addColumn<QByteArray>("nouveauxBulletins");
        QTest::addColumn<bool>("acceptee");
        const QByteArray deux = Bulletin(1, "202601", 10, 1, 2) + Bulletin(1, "202602", 20, 3, 3);
        QTest::newRow("complète") << deux << true;
        QTest::newRow("vide") << QByteArray() << false;
        QTest::newRow("un bulletin de moins") << deux.left(1000) << false;
        QTest::newRow("bulletin tronqué") << deux + QByteArray(500, 'x') << false;
        QTest::newRow("lignes hors du nouveau fichier")
            << Bulletin(1, "202601", 10, 1, 2) + Bulletin(1, "202602", 20, 3, 5) << false;
        QTest::newRow("sans ligne") << Bulletin(1, "202601", 10, 1, 3) + Bulletin(1, "202602", 20, 9, 2) << true;
    }
    // A compaction is finished only from a payslips file it could have
    // written: whole records, as many payslips as the dossier holds, every
    // range inside the new lines; otherwise nothing is renamed and the
    // payslips are refused with a message.
    void repriseVerifiee()
    {
        QFETCH(QByteArray, nouveauxBulletins);
        QFETCH(bool, acceptee);
        const QByteArray bulletins = Bulletin(1, "202601", 10, 1, 2) + Bulletin(1, "202602", 20, 4, 4);
        const QByteArray lignes = Ligne("A") + Ligne("B") + Ligne("VIEILLE") + Ligne("C");
        const QByteArray nouvellesLignes = Ligne("A") + Ligne("B") + Ligne("C");
        Ecrire(Chemin(kBulletins), bulletins);
        Ecrire(Chemin(kLignes), lignes);
        Ecrire(Chemin("TEMP_COT."), nouvellesLignes);
        Ecrire(Chemin("TEMP_BCO."), nouveauxBulletins);
        if (acceptee) {
            QVERIFY(OuvrirFichier(kFichierBulletins));
            QCOMPARE(Lire(Chemin(kBulletins)), nouveauxBulletins);
            QCOMPARE(Lire(Chemin(kLignes)), nouvellesLignes);
            QCOMPARE(LeDossier().NbBulletins, 2);
            return;
        }
        Boites().AttendreMessage();
        QVERIFY(!OuvrirFichier(kFichierBulletins));
        QCOMPARE(LeDossier().NbBulletins, 0);
        QCOMPARE(Lire(Chemin(kBulletins)), bulletins);
        QCOMPARE(Lire(Chemin(kLignes)), lignes);
        QCOMPARE(Lire(Chemin("TEMP_COT.")), nouvellesLignes);
        QCOMPARE(Lire(Chemin("TEMP_BCO.")), nouveauxBulletins);
    }

    // Opening the payslips removes what no recovery can use: the lines of
    // a compaction stopped before its new state was decided, and the
    // temporary files of stopped replacements.
    void temporairesInutilisables()
    {
        const QByteArray bulletins = Bulletin(1, "202601", 10, 1, 1);
        Ecrire(Chemin(kBulletins), bulletins);
        Ecrire(Chemin(kLignes), Ligne("A"));
        const QStringList restes{"TEMP_COT." + QString(kSuffixe), kBulletins + kSuffixe + ".tmp-123456",
                                 kLignes + kSuffixe + ".tmp-000001", "TEMP_BCO." + QString(kSuffixe) + ".tmp-654321",
                                 "Caisses." + QString(kSuffixe) + ".tmp-000002"};
        for (const QString& nom : restes)
            Ecrire(essai.Dossier() + '/' + nom, QByteArray(250, 'x'));
        Ecrire(essai.Dossier() + "/notes.txt", "à garder");
        QVERIFY(OuvrirFichier(kFichierBulletins));
        QCOMPARE(QDir(essai.Dossier()).entryList(QDir::Files),
                 (QStringList{kBulletins + kSuffixe, kLignes + kSuffixe, "notes.txt"}));
        QCOMPARE(Lire(Chemin(kBulletins)), bulletins);
    }

    // The compacted files keep the modes of the files they replace, and a
    // file that is a symbolic link stays one, its target rewritten.
    void droitsEtLiens()
    {
        CopierAvant();
        QTemporaryDir ailleurs;
        const QString cible = ailleurs.filePath("bulletins.dat");
        QVERIFY(QFile::rename(Chemin(kBulletins), cible));
        QVERIFY(QFile::link(cible, Chemin(kBulletins)));
        QVERIFY(::chmod(QFile::encodeName(cible).constData(), 0640) == 0);
        QVERIFY(::chmod(QFile::encodeName(Chemin(kLignes)).constData(), 0640) == 0);
        Rouvrir();
        QVERIFY(CompacterLignesCotisations());
        QVERIFY(QFileInfo(Chemin(kBulletins)).isSymLink());
        QCOMPARE(Lire(cible), Lire(kApres + kBulletins + kSuffixe));
        QCOMPARE(Lire(Chemin(kLignes)), Lire(kApres + kLignes + kSuffixe));
        QCOMPARE(Droits(cible), mode_t(0640));
        QCOMPARE(Droits(Chemin(kLignes)), mode_t(0640));
    }

    // Stopped after any of its writes, the recomputation leaves the
    // payslips as they were or wholly recomputed.
    void cumulsInterrompus()
    {
        essai.SansScript();
        auto boites = std::make_shared<Essai::BoitesNotees>();
        const auto ancien = InstallerDialogues(boites);
        Ecrire(Chemin("Personne."), Personne("A"));
        const QByteArray avant = Bulletin(1, "202601", 100) + Bulletin(1, "202602", 50);
        for (int k = 0;; ++k) {
            Ecrire(Chemin(kBulletins), avant);
            QVERIFY(OuvrirFichier(kFichierPersonnes));
            QVERIFY(OuvrirFichier(kFichierBulletins));
            InjectionPannes::ArreterApres(k);
            const bool fini = RecalculerCumuls();
            InjectionPannes::Desactiver();
            FermerFichiersDossier();
            const QByteArray apres = Lire(Chemin(kBulletins));
            QVERIFY(OuvrirFichier(kFichierPersonnes));
            QVERIFY(OuvrirFichier(kFichierBulletins));
            if (!fini)
                QCOMPARE(apres, avant);
            QVERIFY(RecalculerCumuls());
            QCOMPARE(EnrBulletin::Decoder(Lire(Chemin(kBulletins)).mid(1000)).Totaux[5], 150.0);
            if (fini) {
                QVERIFY2(k >= 2, "the file and its rename are writes");
                break;
            }
        }
        InstallerDialogues(ancien);
    }

    // A taxable amount that is no number counts as 0: the year's cumul
    // goes on from the payslips before it.
    void cumulsNonFinis()
    {
        Ecrire(Chemin("Personne."), Personne("A"));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QList<QPair<double, double>> cas = {{100, 100}, {nan, 100}, {inf, 100}, {-inf, 100}, {50, 150}};
        QByteArray avant;
        for (const auto& [mois, cumul] : cas)
            avant += Bulletin(1, "202601", mois);
        Ecrire(Chemin(kBulletins), avant);
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        QVERIFY(OuvrirFichier(kFichierBulletins));
        QVERIFY(RecalculerCumuls());
        const QByteArray apres = Lire(Chemin(kBulletins));
        for (int i = 0; i < cas.size(); ++i) {
            double cumul;
            std::memcpy(&cumul, apres.constData() + i * 1000 + EnrBulletin::PositionTotaux + 5 * 8, sizeof cumul);
            QCOMPARE(cumul, cas[i].second);
        }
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

    // The repair rounds each cumul to the cent as it sums: the float sum of
    // these three months is 13599.999999999998.
    void cumulsAuCentime()
    {
        Ecrire(Chemin("Personne."), Personne("A"));
        Ecrire(Chemin(kBulletins),
               Bulletin(1, "202601", 4000.24) + Bulletin(1, "202602", 4599.86) + Bulletin(1, "202603", 4999.9));
        QVERIFY(OuvrirFichier(kFichierPersonnes));
        QVERIFY(OuvrirFichier(kFichierBulletins));
        QVERIFY(RecalculerCumuls());
        // All the digits: a fuzzy comparison would let the noise through.
        auto chiffres = [](double v) { return QString::number(v, 'g', 17); };
        QStringList cumuls;
        for (int i = 1; i <= 3; ++i) {
            EnrBulletin b;
            QVERIFY(LireEnr(kFichierBulletins, i, &b));
            cumuls << chiffres(b.Totaux[ElementsTotaux::ImposableCumule]);
        }
        QCOMPARE(cumuls, (QStringList{chiffres(4000.24), chiffres(8600.1), chiffres(13600)}));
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
