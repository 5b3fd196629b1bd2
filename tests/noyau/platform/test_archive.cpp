// Zip archives: what is written reads back byte for byte, with its progress,
// and an archive with a dangerous entry is refused before any file is made.
#include "noyau/platform/Archive.h"
#include "noyau/platform/FichiersDurables.h"

#include "ArchivesEssai.h"
#include "ZipsIncoherents.h"

#include <QDir>
#include <algorithm>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList FichiersSous(const QString& dossier)
{
    QStringList noms;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        noms << QDir(dossier).relativeFilePath(it.next());
    noms.sort();
    return noms;
}

QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Identite(const Archive::Entree& e)
{
    return e.nom;
}

// `nombre` files of `octets` bytes each in `dossier`, hard to compress, to
// be archived as "MIRTO-PC.AB1/Fichier<i>.AB1".
QList<Archive::FichierAArchiver> Sources(const QTemporaryDir& dossier, int nombre, quint32 octets)
{
    QList<Archive::FichierAArchiver> fichiers;
    for (int i = 0; i < nombre; ++i) {
        const QString chemin = dossier.filePath(QStringLiteral("source%1").arg(i));
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        for (quint32 n = 0; n < octets; ++n)
            f.putChar(static_cast<char>((n * 7919 + quint32(i)) % 251));
        fichiers.append({chemin, QStringLiteral("MIRTO-PC.AB1/Fichier%1.AB1").arg(i)});
    }
    return fichiers;
}

} // namespace

class TestArchive : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        Archive::DefinirTailleMaximaleEntree(0);
        InjectionPannes::Desactiver();
    }

    void creerPuisExtraire()
    {
        QTemporaryDir dossier;
        QByteArray gros;
        for (quint32 i = 0; i < 300000; ++i)
            gros.append(static_cast<char>((i * 7919) % 251));
        const QList<QPair<QString, QByteArray>> fichiers = {
            {QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), QByteArray("employeur\0\x01\xFF", 13)},
            {QStringLiteral("MIRTO-PC.AB1/Cotisations 2004-0-1.AB1"), gros},
            {QStringLiteral("MIRTO-PC.AB1/Vide.AB1"), QByteArray()},
        };
        QList<Archive::FichierAArchiver> aArchiver;
        for (int i = 0; i < fichiers.size(); ++i) {
            const QString chemin = dossier.filePath(QString::number(i));
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fichiers[i].second);
            aArchiver.append({chemin, fichiers[i].first});
        }
        const QString archive = dossier.filePath(QStringLiteral("essai.zip"));
        QList<int> etapes;
        QString erreur;
        QVERIFY2(Archive::Creer(archive, aArchiver, [&](int p) { etapes << p; }, &erreur), qPrintable(erreur));
        QVERIFY(!etapes.isEmpty());
        QCOMPARE(etapes.last(), 100);
        QVERIFY(std::is_sorted(etapes.begin(), etapes.end()));
        QCOMPARE(QDir(dossier.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files), QStringList());

        const QList<Essai::EntreeZip> lues = Essai::LireZip(archive);
        QCOMPARE(lues.size(), fichiers.size());
        for (int i = 0; i < fichiers.size(); ++i) {
            QCOMPARE(lues[i].nom, fichiers[i].first);
            QCOMPARE(lues[i].contenu, fichiers[i].second);
        }

        QTemporaryDir sortie;
        bool refusee = true;
        etapes.clear();
        QVERIFY2(Archive::Extraire(archive, sortie.path(), Identite, [&](int p) { etapes << p; }, &refusee, &erreur),
                 qPrintable(erreur));
        QVERIFY(!refusee);
        QCOMPARE(etapes.first(), 0);
        QCOMPARE(etapes.last(), 100);
        for (const auto& f : fichiers) {
            QFile relu(sortie.filePath(f.first));
            QVERIFY(relu.open(QIODevice::ReadOnly));
            QCOMPARE(relu.readAll(), f.second);
        }
    }

    void remplaceSeulementUneFoisComplete()
    {
        QTemporaryDir dossier;
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("ancien"), "ancien"}}));
        const QString source = dossier.filePath(QStringLiteral("nouveau"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nouveau");
        f.close();
        QFile a(archive);
        QVERIFY(a.open(QIODevice::ReadOnly));
        const QByteArray avant = a.readAll();
        a.close();
        QString erreur;
        InjectionPannes::ArreterApres(0);
        QVERIFY(!Archive::Creer(archive, {{source, QStringLiteral("nouveau")}}, {}, &erreur));
        InjectionPannes::Desactiver();
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), avant);
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList({QStringLiteral("a.zip"), QStringLiteral("nouveau")}));
    }

    void refusees_data()
    {
        QTest::addColumn<QList<Essai::EntreeZip>>("entrees");
        const Essai::EntreeZip bon{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), "employeur"};
        QTest::newRow("remontee") << QList<Essai::EntreeZip>{bon, {QStringLiteral("../hors.txt"), "x"}};
        QTest::newRow("remontee au milieu") << QList<Essai::EntreeZip>{bon, {QStringLiteral("MIRTO-PC.AB1/../../x"), "x"}};
        QTest::newRow("remontee avec barres inverses") << QList<Essai::EntreeZip>{bon, {QStringLiteral("..\\x"), "x"}};
        QTest::newRow("chemin absolu") << QList<Essai::EntreeZip>{bon, {QStringLiteral("/tmp/x"), "x"}};
        QTest::newRow("lecteur") << QList<Essai::EntreeZip>{bon, {QStringLiteral("C:/x"), "x"}};
        QTest::newRow("composant vide") << QList<Essai::EntreeZip>{bon, {QStringLiteral("a//x"), "x"}};
        QTest::newRow("lien") << QList<Essai::EntreeZip>{bon, {QStringLiteral("MIRTO-PC.AB1/lien"), "/etc/passwd", S_IFLNK | 0777}};
        QTest::newRow("peripherique") << QList<Essai::EntreeZip>{bon, {QStringLiteral("fifo"), "", S_IFIFO | 0644}};
        QTest::newRow("trop grande") << QList<Essai::EntreeZip>{bon, {QStringLiteral("gros"), QByteArray(5000, 'a')}};
    }
    void refusees()
    {
        QFETCH(QList<Essai::EntreeZip>, entrees);
        Archive::DefinirTailleMaximaleEntree(4096);
        QTemporaryDir dossier;
        const QString archive = dossier.filePath(QStringLiteral("hostile.zip"));
        QVERIFY(Essai::EcrireZip(archive, entrees));
        QList<Archive::Entree> liste;
        bool refusee = false;
        QString erreur;
        QVERIFY(!Archive::Lister(archive, &liste, &refusee, &erreur));
        QVERIFY(refusee);
        QTemporaryDir sortie;
        refusee = false;
        QVERIFY(!Archive::Extraire(archive, sortie.path(), Identite, {}, &refusee, &erreur));
        QVERIFY(refusee);
        QCOMPARE(FichiersSous(sortie.path()), QStringList());
        QCOMPARE(QDir(sortie.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Names that only a patched archive holds, and entries sharing one body:
    // refused with what is wrong, before anything is written.
    void incoherentes_data()
    {
        QTest::addColumn<int>("cas");
        QTest::addColumn<QString>("cause");
        QTest::newRow("meme nom") << 0 << QStringLiteral("deux entrées portent le même nom : MIRTO-PC.AB1/Associat.AB1");
        QTest::newRow("casse") << 1 << QStringLiteral("ne diffèrent que par la casse : MIRTO-PC.AB1/Associat.AB1 et "
                                                      "MIRTO-PC.AB1/ASSOCIAT.AB1");
        QTest::newRow("chevauchement") << 2 << QStringLiteral("incohérente");
    }
    void incoherentes()
    {
        QFETCH(int, cas);
        QFETCH(QString, cause);
        QTemporaryDir dossier;
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        const QByteArray corps(100000, 'z');
        if (cas == 0)
            QVERIFY(Essai::EcrireZipRenomme(archive, {{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), "un"},
                                                      {QStringLiteral("MIRTO-PC.AB1/Associat.AB2"), "deux"}},
                                            "Associat.AB2", "Associat.AB1"));
        else if (cas == 1)
            QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), "un"},
                                               {QStringLiteral("MIRTO-PC.AB1/ASSOCIAT.AB1"), "deux"}}));
        else
            QVERIFY(Essai::EcrireZipChevauchant(archive, {{QStringLiteral("a"), corps},
                                                          {QStringLiteral("b"), corps},
                                                          {QStringLiteral("c"), corps}}));
        QList<Archive::Entree> liste;
        bool refusee = false;
        QString erreur;
        QVERIFY(!Archive::Lister(archive, &liste, &refusee, &erreur));
        QVERIFY(refusee);
        QVERIFY2(erreur.contains(cause), qPrintable(erreur));
        QTemporaryDir sortie;
        refusee = false;
        QVERIFY(!Archive::Extraire(archive, sortie.path(), Identite, {}, &refusee, &erreur));
        QVERIFY(refusee);
        QCOMPARE(QDir(sortie.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Archives and extracted files hold pay and names: their owner's only.
    void fichiersPrives()
    {
        QTemporaryDir dossier;
        const QString source = dossier.filePath(QStringLiteral("source"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("salaires");
        f.close();
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        QString erreur;
        QVERIFY2(Archive::Creer(archive, {{source, QStringLiteral("MIRTO-PC.AB1/Associat.AB1")}}, {}, &erreur),
                 qPrintable(erreur));
        const auto prive = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QCOMPARE(QFile::permissions(archive), prive);
        QTemporaryDir sortie;
        bool refusee = false;
        QVERIFY2(Archive::Extraire(archive, sortie.path(), Identite, {}, &refusee, &erreur), qPrintable(erreur));
        QCOMPARE(QFile::permissions(sortie.filePath(QStringLiteral("MIRTO-PC.AB1/Associat.AB1"))), prive);
    }

    // Under the usual mask, where a plain new file is readable by everyone:
    // what stands beside the archive under a temporary name while it is
    // written is its owner's only, and a write refused at any point leaves
    // nothing of it, an earlier archive of that name as it was.
    void temporairePrive()
    {
        QTemporaryDir dossier;
        const QList<Archive::FichierAArchiver> fichiers = Sources(dossier, 3, 100000);
        QCOMPARE(fichiers.size(), 3);
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("ancien"), "ancien"}}));
        const QByteArray avant = Lire(archive);
        const QStringList temporaires{QStringLiteral("a.zip.tmp-*")};
        const mode_t masque = ::umask(022);
        for (int k = 0;; ++k) {
            QVERIFY2(k < 10, "the archive was never written");
            int vus = 0;
            QStringList ouverts;
            const auto regarder = [&](int) {
                for (const QFileInfo& f : QDir(dossier.path()).entryInfoList(temporaires, QDir::Files | QDir::Hidden)) {
                    ++vus;
                    struct stat etat {};
                    if (::stat(QFile::encodeName(f.filePath()).constData(), &etat) != 0 || (etat.st_mode & 0777) != 0600)
                        ouverts << QStringLiteral("%1 %2").arg(f.fileName()).arg(etat.st_mode & 0777, 0, 8);
                }
            };
            QString erreur;
            InjectionPannes::ArreterApres(k);
            const bool cree = Archive::Creer(archive, fichiers, regarder, &erreur);
            InjectionPannes::Desactiver();
            const QString ici = QStringLiteral("arrêt après %1 écritures").arg(k);
            QVERIFY2(ouverts.isEmpty(), qPrintable(ici + QStringLiteral(" : ") + ouverts.join(QStringLiteral(", "))));
            QVERIFY2(QDir(dossier.path()).entryList(temporaires, QDir::Files | QDir::Hidden).isEmpty(), qPrintable(ici));
            if (cree) {
                QVERIFY2(vus > 0, "the temporary archive was never seen while written");
                QCOMPARE(int(QFile::permissions(archive) & 0x7777), 0x6600);
                QCOMPARE(Essai::LireZip(archive).size(), fichiers.size());
                break;
            }
            QVERIFY2(Lire(archive) == avant, qPrintable(ici));
        }
        ::umask(masque);
    }

    // What stands under the temporary name once written is read back
    // before the archive takes its name: damaged, cut or gone (another
    // program removed it), it never becomes the archive, the earlier one
    // stays as it was, and a temporary file removed is not made again.
    void verifieeAvantSonNom_data()
    {
        QTest::addColumn<int>("atteinte");
        QTest::newRow("octets altérés") << 0;
        QTest::newRow("tronquée") << 1;
        QTest::newRow("retirée") << 2;
    }
    void verifieeAvantSonNom()
    {
        QFETCH(int, atteinte);
        QTemporaryDir dossier;
        const QList<Archive::FichierAArchiver> fichiers = Sources(dossier, 2, 200000);
        QCOMPARE(fichiers.size(), 2);
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("ancien"), "ancien"}}));
        const QByteArray avant = Lire(archive);
        const QStringList temporaires{QStringLiteral("a.zip.tmp-*")};
        QStringList atteints;
        const auto atteindre = [&](int pourcentage) {
            if (pourcentage < 99 || !atteints.isEmpty())
                return;
            for (const QFileInfo& t : QDir(dossier.path()).entryInfoList(temporaires, QDir::Files | QDir::Hidden)) {
                atteints << t.fileName();
                const QByteArray chemin = QFile::encodeName(t.filePath());
                if (atteinte == 2) {
                    QVERIFY(::unlink(chemin.constData()) == 0);
                    continue;
                }
                const int fd = ::open(chemin.constData(), O_WRONLY);
                QVERIFY(fd >= 0);
                if (atteinte == 1)
                    QVERIFY(::ftruncate(fd, t.size() / 2) == 0);
                else
                    QVERIFY(::pwrite(fd, QByteArray(64, 'X').constData(), 64, t.size() / 3) == 64);
                ::close(fd);
            }
        };
        QString erreur;
        QVERIFY(!Archive::Creer(archive, fichiers, atteindre, &erreur));
        QVERIFY(!atteints.isEmpty());
        QVERIFY(!erreur.isEmpty());
        QCOMPARE(Lire(archive), avant);
        QCOMPARE(QDir(dossier.path()).entryList(temporaires, QDir::Files | QDir::Hidden), QStringList());
    }

    // A destination removed while the archive is extracted into it (another
    // program tidying it away) is not made again: the extraction stops.
    void destinationRetireeEnCours()
    {
        QTemporaryDir dossier;
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("Associat.AB1"), QByteArray(5000, 'a')},
                                           {QStringLiteral("Caisses.AB1"), QByteArray(5000, 'c')},
                                           {QStringLiteral("Modele_82.AB1"), QByteArray(5000, 'm')}}));
        const QString destination = dossier.filePath(QStringLiteral("extraction"));
        QVERIFY(QDir().mkpath(destination));
        bool retiree = false;
        const auto retirer = [&](int pourcentage) {
            if (pourcentage > 0 && !retiree)
                retiree = QDir(destination).removeRecursively();
        };
        bool refusee = false;
        QString erreur;
        QVERIFY(!Archive::Extraire(archive, destination, Identite, retirer, &refusee, &erreur));
        QVERIFY(retiree);
        QVERIFY(!refusee);
        QVERIFY2(erreur.contains(QStringLiteral("disparu")), qPrintable(erreur));
        QVERIFY(!QFileInfo::exists(destination));
    }

    // Every flush of an extraction counts: each file's, then each folder's
    // that received names. The first one refused stops it with its cause.
    void extractionSansVidage_data()
    {
        QTest::addColumn<int>("vidages");   // flushes let through
        // Three files, in the destination and in a folder below it: three
        // flushes of files, then two of folders.
        QTest::newRow("premier fichier") << 0;
        QTest::newRow("dernier fichier") << 2;
        QTest::newRow("premier dossier") << 3;
        QTest::newRow("dernier dossier") << 4;
        QTest::newRow("aucun refusé") << 5;
    }
    void extractionSansVidage()
    {
        QFETCH(int, vidages);
        QTemporaryDir dossier;
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("Associat.AB1"), "employeur"},
                                           {QStringLiteral("MIRTO-PC.AB1/Caisses.AB1"), "caisses"},
                                           {QStringLiteral("MIRTO-PC.AB1/Modele_82.AB1"), "modeles"}}));
        QTemporaryDir sortie;
        bool refusee = true;
        QString erreur;
        InjectionPannes::EchouerSynchronisationsApres(vidages);
        const bool extraite = Archive::Extraire(archive, sortie.path(), Identite, {}, &refusee, &erreur);
        const bool refus = InjectionPannes::SynchronisationRefusee();
        InjectionPannes::Desactiver();
        QVERIFY(!refusee);
        QCOMPARE(refus, vidages < 5);
        QCOMPARE(extraite, !refus);
        if (refus)
            QCOMPARE(erreur, TexteErreurSysteme(EIO));
    }

    void illisible()
    {
        QTemporaryDir dossier;
        const QString archive = dossier.filePath(QStringLiteral("faux.zip"));
        QFile f(archive);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ceci n'est pas une archive");
        f.close();
        QList<Archive::Entree> liste;
        bool refusee = true;
        QString erreur;
        QVERIFY(!Archive::Lister(archive, &liste, &refusee, &erreur));
        QVERIFY(!refusee);
        QVERIFY(!erreur.isEmpty());
    }

    void entreesChoisiesEtDossiersIgnores()
    {
        QTemporaryDir dossier;
        const QString archive = dossier.filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("MIRTO-PC.AB1/"), "", S_IFDIR | 0755},
                                           {QStringLiteral("MIRTO-PC.AB1\\Associat.AB1"), "employeur"},
                                           {QStringLiteral("autre.txt"), "autre"}}));
        QTemporaryDir sortie;
        bool refusee = false;
        QString erreur;
        const auto aPlat = [](const Archive::Entree& e) {
            return e.nom.startsWith(QLatin1String("MIRTO-PC.AB1/")) ? e.nom.mid(13) : QString();
        };
        QVERIFY2(Archive::Extraire(archive, sortie.path(), aPlat, {}, &refusee, &erreur), qPrintable(erreur));
        QCOMPARE(FichiersSous(sortie.path()), QStringList{QStringLiteral("Associat.AB1")});
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "test_archive.moc"
