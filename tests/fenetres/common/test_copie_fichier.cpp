// File copy with its progress figures, and the progress bars.
#include "DialoguesScriptes.h"
#include "noyau/common/CopieFichier.h"
#include "fenetres/common/CopieFichierProgression.h"
#include "noyau/common/Etat.h"
#include "noyau/platform/FichiersDurables.h"
#include "OutilsEnregistrements.h"

#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Essai;

// Each test gets a fresh temporary folder and dialog script in init. cleanup turns fault injection
// off, so a failing test does not leave it on for the next one.
class TestCopieFichier : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<ScriptDialogues> script;
    QList<int> vues;

    QString Chemin(const QString& nom) const { return dossier->filePath(nom); }
    int Copier(const QString& source, const QString& destination)
    {
        // Cleared on each call, so `vues` holds only this copy's figures.
        vues.clear();
        return CopierFichierProgression(source, destination, [this](int v) { vues.append(v); });
    }
    QByteArray Contenu(int taille) const
    {
        QByteArray o(taille, '\0');
        // i*7 alone would repeat every 256 bytes. The i/251 term shifts it as i grows, so a block
        // copied to the wrong offset would not match.
        for (int i = 0; i < taille; ++i)
            o[i] = static_cast<char>(i * 7 + i / 251);
        return o;
    }

private slots:
    void init()
    {
        ReinitialiserEtat();
        dossier = std::make_unique<QTemporaryDir>();
        script = std::make_unique<ScriptDialogues>();
    }
    void cleanup()
    {
        InjectionPannes::Desactiver();
        script.reset();
        dossier.reset();
    }

    void progression_data()
    {
        QTest::addColumn<int>("taille");
        QTest::addColumn<QList<int>>("attendues");
        // The expected list holds an opening 0, the figure after each 1024-byte block, 100, and a
        // closing 0. For 2500 bytes, 1024 of 2500 is 40.96, shown as 41, and 2048 is 81.92, shown
        // as 82.
        QTest::newRow("trois blocs") << 2500 << QList<int>{0, 41, 82, 100, 0};
        // A source of a single block, or less, gives no figure between 0 and 100.
        QTest::newRow("un bloc") << 1024 << QList<int>{0, 100, 0};
        QTest::newRow("un octet") << 1 << QList<int>{0, 100, 0};
    }
    void progression()
    {
        QFETCH(int, taille);
        QFETCH(QList<int>, attendues);
        Ecrire(Chemin("source"), Contenu(taille));
        QCOMPARE(Copier(Chemin("source"), Chemin("copie")), 0);
        QCOMPARE(vues, attendues);
        QCOMPARE(Lire(Chemin("copie")), Contenu(taille));
        QCOMPARE(Lire(Chemin("source")), Contenu(taille));
    }

    // Past the reads of many blocks at once, the figures still climb block
    // by block to 100.
    void grandFichier()
    {
        const int taille = 3 * 1024 * 1024 + 5;
        Ecrire(Chemin("source"), Contenu(taille));
        // The old copy is 999 bytes longer than the source, so leftover tail bytes would show in
        // the comparison below.
        Ecrire(Chemin("copie"), QByteArray(taille + 999, 'x'));   // replaced, never appended to
        QCOMPARE(Copier(Chemin("source"), Chemin("copie")), 0);
        QCOMPARE(Lire(Chemin("copie")), Contenu(taille));
        // The 102 figures are the opening 0, each of 1 to 100 once, and the closing 0; the loop
        // checks indexes 1 to 100.
        QCOMPARE(vues.size(), 102);
        for (int i = 1; i <= 100; ++i)
            QCOMPARE(vues[i], i);
    }

    void sourceVideOuAbsente()
    {
        Ecrire(Chemin("vide"), QByteArray());
        Ecrire(Chemin("copie"), "ancienne");
        // An empty source answers 0 and leaves no destination at all, rather than an empty file or
        // the old content.
        QCOMPARE(Copier(Chemin("vide"), Chemin("copie")), 0);
        QVERIFY(!QFile::exists(Chemin("copie")));
        QVERIFY(QFile::exists(Chemin("vide")));   // the source is never removed
        Ecrire(Chemin("copie"), "ancienne");
        // A missing source is handled the same way: it answers 0 and the old destination is gone.
        QCOMPARE(Copier(Chemin("absente"), Chemin("copie")), 0);
        QVERIFY(!QFile::exists(Chemin("copie")));
    }

    // A failed copy says so, names both files, and leaves no partial file.
    void echec()
    {
        Ecrire(Chemin("source"), Contenu(5000));
        (*script)->AttendreMessage();
        // The folder "manque" does not exist, so the destination cannot be created.
        QVERIFY(Copier(Chemin("source"), Chemin("manque/copie")) != 0);
        const DialogueAffiche boite = (*script)->Affiches.last();
        QCOMPARE(boite.icone, IconeMessage::Critique);
        QCOMPARE(boite.titre, QStringLiteral("MIRTO Duvu"));
        QVERIFY(boite.texte.startsWith(QStringLiteral("La copie du fichier ") + Chemin("source") + " vers le fichier "
                                       + Chemin("manque/copie") + " s'est anormalement déroulée : "));
        // The progress is reset to 0 even when the copy fails.
        QCOMPARE(vues.last(), 0);

        // The copy is stopped before its first write completes, and it answers 57 for that stop.
        InjectionPannes::ArreterApres(0);
        (*script)->AttendreMessage();
        QCOMPARE(Copier(Chemin("source"), Chemin("copie")), 57);
        InjectionPannes::Desactiver();
        QVERIFY(!QFile::exists(Chemin("copie")));   // stopped midway, nothing under its name
        QCOMPARE(Lire(Chemin("source")), Contenu(5000));
    }

    // Stopped after any of its writes, a copy over an existing file leaves
    // the old file or the new one, whole, and nothing else.
    void copieInterrompue()
    {
        const QByteArray ancienne(3000, 'a');
        Ecrire(Chemin("source"), Contenu(3 * 1024 * 1024 + 5));
        // k grows until a copy gets through. Each round first puts the old copy back and stops the
        // copy after k writes.
        for (int k = 0;; ++k) {
            Ecrire(Chemin("copie"), ancienne);
            InjectionPannes::ArreterApres(k);
            QString description;
            const int numero = CopierFichierSansMessage(Chemin("source"), Chemin("copie"), [](int) {}, &description);
            InjectionPannes::Desactiver();
            // The listing is taken after SupprimerRestesEcriture, so only a leftover that call
            // does not remove would show as a third file.
            SupprimerRestesEcriture(Chemin("copie"));
            QCOMPARE(QDir(dossier->path()).entryList(QDir::Files), (QStringList{"copie", "source"}));
            if (numero == 0) {
                QCOMPARE(Lire(Chemin("copie")), Contenu(3 * 1024 * 1024 + 5));
                // Getting through with k < 4 would mean fewer writes than the blocks plus the
                // rename.
                QVERIFY2(k >= 4, "several blocks and a rename are written");
                break;
            }
            QCOMPARE(Lire(Chemin("copie")), ancienne);
        }
    }

    // A source that is not a regular file (a named pipe would block the
    // copy until some other program writes to it) is refused at once.
    void sourceNonReguliere()
    {
        const QString tube = Chemin("tube");
        QVERIFY(::mkfifo(QFile::encodeName(tube).constData(), 0600) == 0);
        // With SIGPIPE ignored, a write to a pipe with no reader fails with an error instead of
        // ending the test process.
        std::signal(SIGPIPE, SIG_IGN);
        std::atomic<bool> fini{false};
        // Should the copy wait on the pipe, a writer lets it go on.
        std::thread ecrivain([&] {
            // Up to 300 tries, 10 ms apart. A non-blocking open for writing fails while no reader
            // has the pipe open, so the writer gets through only if the copy opened it.
            for (int essai = 0; essai < 300 && !fini; ++essai) {
                const int fd = ::open(QFile::encodeName(tube).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    (void)!::write(fd, "abc", 3);
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        (*script)->AttendreMessage();
        const int numero = Copier(tube, Chemin("copie"));
        // Stops the writer's tries once the copy has answered, so join does not wait out all 300.
        fini = true;
        ecrivain.join();
        // A non-regular source is refused with the number 75 and leaves no destination.
        QCOMPARE(numero, 75);
        QVERIFY(!QFile::exists(Chemin("copie")));
    }

    void valeurs_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("attendue");
        // 1 of 0 to 3 is 33.3, shown as 33: the figure is truncated.
        QTest::newRow("tiers tronqué") << 0 << 3 << 1 << 33;
        QTest::newRow("décalé") << 10 << 20 << 15 << 50;
        QTest::newRow("maximum") << 10 << 20 << 20 << 100;
        // Values outside the bounds, and equal bounds, give 0, so an empty range causes no
        // division by zero.
        QTest::newRow("au-dessous") << 10 << 20 << 9 << 0;
        QTest::newRow("au-dessus") << 10 << 20 << 21 << 0;
        QTest::newRow("bornes égales") << 5 << 5 << 5 << 0;
        // 1999999999 * 100 does not fit in an int, so 99 can only come from a computation that
        // does not overflow.
        QTest::newRow("grands nombres") << 0 << 2000000000 << 1999999999 << 99;
    }
    void valeurs()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, valeur);
        QFETCH(int, attendue);
        QCOMPARE(ValeurProgression(minimum, maximum, valeur), attendue);
        QProgressBar barre;
        // A bar set up this way is hidden with a 0 to 100 range, and AfficherProgression shows it.
        InitialiserProgression(&barre);
        QCOMPARE(barre.isHidden(), true);
        QCOMPARE(barre.minimum(), 0);
        QCOMPARE(barre.maximum(), 100);
        AfficherProgression(minimum, maximum, valeur, &barre);
        QCOMPARE(barre.isHidden(), false);
        QCOMPARE(barre.value(), attendue);
    }

    void barreDeLaCopie()
    {
        Ecrire(Chemin("source"), Contenu(2500));
        QProgressBar barre;
        InitialiserProgression(&barre);
        QList<int> vuesBarre;
        // valueChanged is emitted only on a change of value.
        connect(&barre, &QProgressBar::valueChanged, this, [&](int v) { vuesBarre.append(v); });
        QCOMPARE(CopierFichierProgression(Chemin("source"), Chemin("copie"), &barre), 0);
        // Unlike the figures Copier records, the bar's list has no opening 0.
        QCOMPARE(vuesBarre, (QList<int>{41, 82, 100, 0}));
    }
};

QTEST_MAIN(TestCopieFichier)
#include "test_copie_fichier.moc"
