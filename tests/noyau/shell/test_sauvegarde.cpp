// Backup, restore and deletion of dossiers: archives byte-equal to the
// dossier, hostile or foreign archives refused with nothing written, and
// restores and deletions stopped at any write leaving the dossier as it was.
#include "noyau/common/Etat.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/platform/Horloge.h"
#include "noyau/shell/Sauvegarde.h"
#include "noyau/shell/VerrouDossier.h"

#include "ArchivesEssai.h"
#include "DialoguesScriptes.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Instantane = QMap<QString, QByteArray>;

Instantane Photographier(const QString& dossier)
{
    Instantane photo;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        photo.insert(QDir(dossier).relativeFilePath(chemin), f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
    }
    return photo;
}

// A record of `longueur` bytes starting with `texte`, blank-filled: dossier
// files are whole records, and a restore refuses anything else.
QByteArray Enr(const QByteArray& texte, int longueur = 397)
{
    return texte.leftJustified(longueur, ' ', true);
}

void EcrireFichier(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

// Answers every box without a script: for the runs whose path depends on
// where a fault stops them.
class DialoguesPermissifs final : public Dialogues {
public:
    explicit DialoguesPermissifs(QString archive) : archive_(std::move(archive)) {}
    void Message(const QString&, const QString& texte, IconeMessage) override { messages << texte; }
    bool Question(const QString&, const QString&, IconeMessage, bool) override { return true; }
    Reponse QuestionAvecAnnuler(const QString&, const QString&, IconeMessage, Reponse) override { return Reponse::Oui; }
    QString FichierEnregistrer(const DemandeFichier&) override { return archive_; }
    QString FichierOuvrir(const DemandeFichier&) override { return archive_; }
    QString ChoisirDossier(const QString&, const QString&) override { return {}; }
    QStringList messages;

private:
    QString archive_;
};

} // namespace

class TestSauvegarde : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ReinitialiserEtat();
        racine_ = std::make_unique<QTemporaryDir>();
        LesParametres().CheminDonnees = racine_->filePath(QStringLiteral("OBRIN6_Data"));
        LesParametres().EmplacementExportations = racine_->filePath(QStringLiteral("docs/"));
        QDir().mkpath(LesParametres().EmplacementExportations + QStringLiteral("Gestion/Corbeille"));
        horloge_ = InstallerHorloge(std::make_shared<HorlogeFixe>(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 31))));
        dossier_ = CheminDossierDonnees(QStringLiteral("AB1"));
        QByteArray gros;
        for (int i = 0; i < 20000; ++i)
            gros += QByteArray::number(i * 37);
        gros.truncate(gros.size() / 250 * 250);
        EcrireFichier(dossier_ + QStringLiteral("/Associat.AB1"), Enr(QByteArray("EMPLOYEUR\0\x80\xFF", 12)));
        EcrireFichier(dossier_ + QStringLiteral("/Caisses.AB1"), QByteArray(444, 'c'));
        EcrireFichier(dossier_ + QStringLiteral("/Cotisations 2004-0-1.AB1"), gros);
        EcrireFichier(dossier_ + QStringLiteral("/Personne.AB1"), QByteArray());
        archives_ = Photographier(dossier_);
        EcrireFichier(dossier_ + QStringLiteral("/ancienne sauvegarde.ZIP"), "zip");
        EcrireFichier(dossier_ + QStringLiteral("/access.dnd"), "");
        avant_ = Photographier(dossier_);
        choisi_ = DossierChoisi{};
        choisi_.suffixe = QStringLiteral("AB1");
        choisi_.existe = true;
        choisi_.nom = QStringLiteral("ASSOCIATION   ");
        choisi_.codePostal = QStringLiteral("75001");
    }
    void cleanup()
    {
        InjectionPannes::Desactiver();
        Archive::DefinirTailleMaximaleEntree(0);
        InstallerHorloge(horloge_);
        racine_.reset();
    }

    void nomsDesArchives()
    {
        const QDateTime t(QDate(2026, 3, 5), QTime(14, 7));
        QCOMPARE(NomArchive(QStringLiteral("AB1"), t), QStringLiteral("MIRTO-PC.AB1 [2026-03-05 14h07].zip"));
        QCOMPARE(NomArchive(QStringLiteral("AB1"), t, QStringLiteral("suppression")),
                 QStringLiteral("MIRTO-PC.AB1 [2026-03-05 14h07 avant suppression].zip"));
    }

    void sauvegardeAMain()
    {
        const QString sortie = LesParametres().EmplacementExportations + QStringLiteral("Gestion/ASSOCIATION-AB1-75001");
        const QString archive = sortie + QStringLiteral("/copie.zip");
        ScriptDialogues boites;
        boites->AttendreEnregistrer(archive).AttendreMessage();
        QList<int> progression;
        choisi_.progression = [&](int p) { progression << p; };
        QCOMPARE(Sauvegarder(choisi_), archive);
        const DemandeFichier& demande = boites->Affiches.at(0).demande;
        QCOMPARE(demande.titre, QStringLiteral("Enregistrer sous..."));
        QCOMPARE(demande.dossier, sortie);
        QCOMPARE(demande.nom, QStringLiteral("MIRTO-PC.AB1 [2026-03-05 14h07].zip"));
        QCOMPARE(demande.extension, QStringLiteral("zip"));
        QVERIFY(boites->Affiches.at(1).texte.contains(archive));
        QCOMPARE(progression.last(), 100);

        const QList<Essai::EntreeZip> entrees = Essai::LireZip(archive);
        Instantane contenu;
        for (const Essai::EntreeZip& e : entrees) {
            QVERIFY2(e.nom.startsWith(QLatin1String("MIRTO-PC.AB1/")), qPrintable(e.nom));
            contenu.insert(e.nom.mid(13), e.contenu);
        }
        QCOMPARE(contenu, archives_);
        QCOMPARE(Photographier(dossier_), avant_);
    }

    void sauvegardeAnnulee()
    {
        ScriptDialogues boites;
        boites->AttendreEnregistrer(QString());
        QCOMPARE(Sauvegarder(choisi_), QString());
    }

    void sauvegardeAutomatiqueSansEcraser()
    {
        ScriptDialogues boites;
        boites->AttendreMessage().AttendreMessage();
        const QString corbeille = LesParametres().EmplacementExportations + QStringLiteral("Gestion/Corbeille");
        const QString a = SauvegarderDossierZip(choisi_, corbeille, QString(), QStringLiteral("suppression"));
        const QString b = SauvegarderDossierZip(choisi_, corbeille, QString(), QStringLiteral("suppression"));
        QCOMPARE(QFileInfo(a).fileName(), QStringLiteral("MIRTO-PC.AB1 [2026-03-05 14h07 avant suppression].zip"));
        QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("MIRTO-PC.AB1 [2026-03-05 14h07 avant suppression] (2).zip"));
        QVERIFY(boites->Affiches.at(0).texte.contains(QStringLiteral("suppression")));
        QVERIFY(boites->Affiches.at(0).texte.contains(corbeille));
    }

    void restaurationAllerRetour()
    {
        const QString archive = racine_->filePath(QStringLiteral("sauvegarde.zip"));
        {
            ScriptDialogues boites;
            boites->AttendreEnregistrer(archive).AttendreMessage();
            QCOMPARE(Sauvegarder(choisi_), archive);
        }
        EcrireFichier(dossier_ + QStringLiteral("/Associat.AB1"), "MODIFIE");
        EcrireFichier(dossier_ + QStringLiteral("/Nouveau.AB1"), "nouveau");
        ScriptDialogues boites;
        boites->AttendreOuvrir(archive).AttendreMessage().AttendreMessage();
        QVERIFY(Restaurer(choisi_));
        QCOMPARE(Photographier(dossier_), archives_);
        QCOMPARE(boites->Affiches.at(0).demande.titre, QStringLiteral("Restaurer le fichier de sauvegarde"));
        QCOMPARE(boites->Affiches.at(0).demande.nom, QStringLiteral("MIRTO-PC.AB1*.zip"));
        QVERIFY(QFileInfo::exists(LesParametres().EmplacementExportations
                                  + QStringLiteral("Gestion/MIRTO-PC.AB1 [2026-03-05 14h07 avant restauration].zip")));
        QCOMPARE(QDir(LesParametres().CheminDonnees).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("MIRTO-PC.AB1")});
    }

    void restaurationAuPlatDansUnNouveauDossier()
    {
        const QString archive = racine_->filePath(QStringLiteral("plat.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("Associat.AB2"), Enr("employeur")},
                                           {QStringLiteral("Caisses.AB2"), Enr("caisses", 222)}}));
        DossierChoisi nouveau = choisi_;
        nouveau.suffixe = QStringLiteral("AB2");
        nouveau.existe = false;
        ScriptDialogues boites;
        boites->AttendreOuvrir(archive).AttendreMessage();
        QVERIFY(Restaurer(nouveau));
        QCOMPARE(Photographier(CheminDossierDonnees(QStringLiteral("AB2"))),
                 Instantane({{QStringLiteral("Associat.AB2"), Enr("employeur")}, {QStringLiteral("Caisses.AB2"), Enr("caisses", 222)}}));
    }

    // A folder the list did not show is backed up all the same.
    void dossierHorsListeSauvegardeAvant()
    {
        const QString archive = racine_->filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), Enr("restaure")}}));
        choisi_.existe = false;
        ScriptDialogues boites;
        boites->AttendreOuvrir(archive).AttendreMessage().AttendreMessage();
        QVERIFY(Restaurer(choisi_));
        QVERIFY(QFileInfo::exists(LesParametres().EmplacementExportations
                                  + QStringLiteral("Gestion/MIRTO-PC.AB1 [2026-03-05 14h07 avant restauration].zip")));
    }

    void archivesRefusees_data()
    {
        QTest::addColumn<QList<Essai::EntreeZip>>("entrees");
        QTest::addColumn<bool>("refusee");   // box 57; otherwise the failure box
        const Essai::EntreeZip employeur{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), Enr("employeur")};
        QTest::newRow("autre suffixe") << QList<Essai::EntreeZip>{{QStringLiteral("MIRTO-PC.AB2/Associat.AB2"), "x"}} << true;
        QTest::newRow("sans employeur") << QList<Essai::EntreeZip>{{QStringLiteral("MIRTO-PC.AB1/Caisses.AB1"), "x"}} << true;
        QTest::newRow("remontee") << QList<Essai::EntreeZip>{employeur, {QStringLiteral("../../evil.AB1"), "x"}} << true;
        QTest::newRow("remontee dans le dossier")
            << QList<Essai::EntreeZip>{employeur, {QStringLiteral("MIRTO-PC.AB1/../MIRTO-PC.XYZ/Associat.XYZ"), "x"}} << true;
        QTest::newRow("chemin absolu") << QList<Essai::EntreeZip>{employeur, {QStringLiteral("/tmp/evil.AB1"), "x"}} << true;
        QTest::newRow("lien") << QList<Essai::EntreeZip>{employeur, {QStringLiteral("MIRTO-PC.AB1/Caisses.AB1"), "/etc/passwd", S_IFLNK | 0777}} << true;
        QTest::newRow("trop grande") << QList<Essai::EntreeZip>{employeur, {QStringLiteral("MIRTO-PC.AB1/Gros.AB1"), QByteArray(5000, 'z')}} << true;
        QTest::newRow("sous-dossier") << QList<Essai::EntreeZip>{employeur, {QStringLiteral("MIRTO-PC.AB1/sous/x"), "x"}} << true;
        QTest::newRow("employeur vide") << QList<Essai::EntreeZip>{{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), ""}} << false;
    }
    void archivesRefusees()
    {
        QFETCH(QList<Essai::EntreeZip>, entrees);
        QFETCH(bool, refusee);
        Archive::DefinirTailleMaximaleEntree(4096);
        const QString archive = racine_->filePath(QStringLiteral("hostile.zip"));
        QVERIFY(Essai::EcrireZip(archive, entrees));
        const Instantane racineAvant = Photographier(racine_->path());
        ScriptDialogues boites;
        boites->AttendreOuvrir(archive).AttendreMessage().AttendreMessage();
        QVERIFY(!Restaurer(choisi_));
        QCOMPARE(Photographier(dossier_), avant_);
        Instantane racineApres = Photographier(racine_->path());
        // Only the automatic backup was added.
        const QStringList ajoutes = QSet<QString>(racineApres.keyBegin(), racineApres.keyEnd())
                                        .subtract(QSet<QString>(racineAvant.keyBegin(), racineAvant.keyEnd()))
                                        .values();
        QCOMPARE(ajoutes, QStringList{QStringLiteral("docs/Gestion/MIRTO-PC.AB1 [2026-03-05 14h07 avant restauration].zip")});
        QCOMPARE(QDir(LesParametres().CheminDonnees).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("MIRTO-PC.AB1")});
        const DialogueAffiche& boite = boites->Affiches.at(2);
        QCOMPARE(boite.icone, refusee ? IconeMessage::Exclamation : IconeMessage::Critique);
    }

    void sauvegardePrealableEchouee()
    {
        const QString archive = racine_->filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), Enr("autre")}}));
        ScriptDialogues boites;
        boites->AttendreOuvrir(archive).AttendreMessage();
        InjectionPannes::ArreterApres(0);
        QVERIFY(!Restaurer(choisi_));
        InjectionPannes::Desactiver();
        QCOMPARE(Photographier(dossier_), avant_);
        QCOMPARE(boites->Affiches.at(1).icone, IconeMessage::Critique);   // box 65
    }

    void restaurationInterrompue()
    {
        const QString archive = racine_->filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), Enr("restaure")},
                                           {QStringLiteral("MIRTO-PC.AB1/Caisses.AB1"), Enr("caisses", 222)},
                                           {QStringLiteral("MIRTO-PC.AB1/Modele_82.AB1"), Enr("modeles", 365)}}));
        bool reussie = false;
        for (int k = 0; k < 30 && !reussie; ++k) {
            auto boites = std::make_shared<DialoguesPermissifs>(archive);
            auto ancien = InstallerDialogues(boites);
            InjectionPannes::ArreterApres(k);
            reussie = Restaurer(choisi_);
            InjectionPannes::Desactiver();
            InstallerDialogues(ancien);
            if (!reussie) {
                QVERIFY2(Photographier(dossier_) == avant_, qPrintable(QStringLiteral("arrêt après %1 écritures").arg(k)));
                QCOMPARE(QDir(LesParametres().CheminDonnees).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                         QStringList{QStringLiteral("MIRTO-PC.AB1")});
            }
        }
        QVERIFY(reussie);
        QCOMPARE(Photographier(dossier_).value(QStringLiteral("Associat.AB1")), Enr("restaure"));
    }

    void suppression()
    {
        ScriptDialogues boites;
        boites->AttendreQuestion(true).AttendreMessage();
        QVERIFY(Supprimer(choisi_));
        QVERIFY(!QFileInfo::exists(dossier_));
        QCOMPARE(QDir(LesParametres().CheminDonnees).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        const DialogueAffiche& question = boites->Affiches.at(0);
        QCOMPARE(question.texte, QStringLiteral("Voulez-vous supprimer le dossier de suffixe AB1 ?"));
        QCOMPARE(question.icone, IconeMessage::Critique);
        QVERIFY(!question.ouiParDefaut);
        const QString archive = LesParametres().EmplacementExportations
            + QStringLiteral("Gestion/Corbeille/MIRTO-PC.AB1 [2026-03-05 14h07 avant suppression].zip");
        Instantane contenu;
        for (const Essai::EntreeZip& e : Essai::LireZip(archive))
            contenu.insert(e.nom.mid(13), e.contenu);
        QCOMPARE(contenu, archives_);
    }

    void suppressionRefusee()
    {
        ScriptDialogues boites;
        boites->AttendreQuestion(false);
        QVERIFY(!Supprimer(choisi_));
        QCOMPARE(Photographier(dossier_), avant_);
    }

    void suppressionInterrompue()
    {
        bool reussie = false;
        for (int k = 0; k < 10 && !reussie; ++k) {
            auto boites = std::make_shared<DialoguesPermissifs>(QString());
            auto ancien = InstallerDialogues(boites);
            InjectionPannes::ArreterApres(k);
            reussie = Supprimer(choisi_);
            InjectionPannes::Desactiver();
            InstallerDialogues(ancien);
            if (!reussie) {
                QVERIFY(Photographier(dossier_) == avant_);
                QVERIFY(!boites->messages.isEmpty());
            }
        }
        QVERIFY(reussie);
        QVERIFY(!QFileInfo::exists(dossier_));
    }

    // A caller that holds the dossier's lock hands it over: a restore and a
    // deletion go through under it.
    void sousLeVerrouDuChoix()
    {
        const QString archive = racine_->filePath(QStringLiteral("a.zip"));
        QVERIFY(Essai::EcrireZip(archive, {{QStringLiteral("MIRTO-PC.AB1/Associat.AB1"), Enr("restaure")}}));
        {
            VerrouDossier verrou;
            QCOMPARE(verrou.Prendre(dossier_), VerrouDossier::Etat::Pris);
            choisi_.verrou = &verrou;
            ScriptDialogues boites;
            boites->AttendreOuvrir(archive).AttendreMessage().AttendreMessage();
            QVERIFY(Restaurer(choisi_));
        }
        QCOMPARE(Photographier(dossier_), Instantane({{QStringLiteral("Associat.AB1"), Enr("restaure")}}));
        VerrouDossier verrou;
        QCOMPARE(verrou.Prendre(dossier_), VerrouDossier::Etat::Pris);
        choisi_.verrou = &verrou;
        ScriptDialogues boites;
        boites->AttendreQuestion(true).AttendreMessage();
        QVERIFY(Supprimer(choisi_));
        QVERIFY(!QFileInfo::exists(dossier_));
    }

private:
    std::unique_ptr<QTemporaryDir> racine_;
    std::shared_ptr<Horloge> horloge_;
    QString dossier_;
    Instantane avant_;
    Instantane archives_;
    DossierChoisi choisi_;
};

QTEST_GUILESS_MAIN(TestSauvegarde)
#include "test_sauvegarde.moc"
