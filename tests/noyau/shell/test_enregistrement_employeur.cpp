// Saving the employer settings of the sample dossier with a new monthly
// ceiling and a new SMIC: the save is finished exactly once, whatever stops
// it. A write that fails partway and OK again, a run stopped after any of
// its writes and the dossier opened again, a record changed meanwhile, a
// trace damaged: every fund and line type is carried over once, or the
// clerk is told which were not.
#include "ExempleEssai.h"
#include "LocaleEssai.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/CopieFichier.h"
#include "noyau/common/DossiersSortie.h"
#include "noyau/platform/FichiersDurables.h"
#include "noyau/shell/CopieDossier.h"
#include "noyau/shell/OuvertureDossier.h"
#include "noyau/shell/ParametresEmployeur.h"
#include "noyau/shell/Sauvegarde.h"
#include "noyau/shell/VerrouDossier.h"

#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace Essai;

namespace {

using Fichiers = QMap<QString, QByteArray>;

// Where the sample's clerk kept a document: the output folder of the
// employer's name as the dossier holds it.
const QString kDocument = QStringLiteral("/garde.pdf");

bool Ouvrir()
{
    return OuvrirDossier(true) == ResultatOuverture::Ouvert;
}

void Fermer()
{
    FermerFichiersDossier();
    VerrouDossierOuvert().Liberer();
}

bool Enregistrer(const SaisieEmployeur& s)
{
    QString sortie = DossierSortieExistant();
    ValeursLegales ouverture = ValeursLegalesDossier();
    return EnregistrerParametresEmployeur(s, &sortie, &ouverture);
}

// The suffix the sample is duplicated to.
const QString kSuffixeCopie = QStringLiteral("DUP");

// The same files named with `suffixe`.
Fichiers SousLeSuffixe(const Fichiers& fichiers, const QString& suffixe)
{
    Fichiers renommes;
    for (auto it = fichiers.cbegin(); it != fichiers.cend(); ++it)
        renommes.insert(it.key().chopped(kSuffixeExemple.size()) + suffixe, it.value());
    return renommes;
}

int CopierSansMessage(const QString& source, const QString& destination)
{
    QString description;
    return CopierFichierSansMessage(source, destination, [](int) {}, &description);
}

// What the clerk is told when the next opening finishes the save.
QString TexteTermine()
{
    return LireMessage(TextesEnregistrementEmployeur::TermineALOuverture, ValeursDeLaSaisie());
}

// A run of the program that opens the sample and saves `s`, stopped after
// `k` writes as if the machine had stopped there. 1 when it stopped, 0 when
// the save ended first, anything else when the run did not get that far.
int EnregistrerEtArreter(int k, const SaisieEmployeur& s)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        InstallerDialogues(std::make_shared<BoitesNoteesOui>());
        if (!Ouvrir())
            ::_exit(3);
        InjectionPannes::ArreterApres(k);
        const bool fini = Enregistrer(s);
        ::_exit(InjectionPannes::Declenchee() ? 1 : fini ? 0 : 2);
    }
    int statut = 0;
    if (::waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut))
        return -1;
    return WEXITSTATUS(statut);
}

} // namespace

class TestEnregistrementEmployeur : public QObject {
    Q_OBJECT
    DonneesDEssai essai;
    std::shared_ptr<BoitesNoteesOui> boites;
    std::shared_ptr<Dialogues> script;

    QString Dossier() const { return DossierExemple(essai); }

    // The sample unpacked and opened once, as the clerk finds it, with a
    // document in its output folder.
    Fichiers Preparer()
    {
        DeballerExemple(essai);
        [&] { QVERIFY(Ouvrir()); }();
        Essai::Ecrire(CheminDossierSortie(NomDossierSortie()) + kDocument, "pdf");
        Fermer();
        return FichiersDossier(Dossier());
    }

    // The sample as the clerk finds it, the settings window's fields with
    // the new legal values (and the name `nom`, "" keeping it), and what
    // the sample becomes once they are saved without a hitch; the sample
    // is then put back as the clerk found it.
    struct Depart {
        Fichiers ouvert;
        SaisieEmployeur saisie;
        Fichiers controle;
    };
    Depart Demarrer(const QString& nom = QString())
    {
        Depart d;
        d.ouvert = Preparer();
        [&] { QVERIFY(Ouvrir()); }();
        d.saisie = SaisieDuDossier(nom);
        [&] { QVERIFY(Enregistrer(d.saisie)); }();
        Fermer();
        d.controle = FichiersDossier(Dossier());
        RetablirSortie(d.ouvert);
        RetablirDossier(Dossier(), d.ouvert);
        boites->messages.clear();
        boites->questions.clear();
        return d;
    }

    // The output folders as `fichiers` name them: the employer's only, with
    // its document.
    void RetablirSortie(const Fichiers& fichiers)
    {
        const EnrAssociation e =
            EnrAssociation::Decoder(fichiers.value(NomTableFichier(kFichierAssociation) + kSuffixeExemple));
        QVERIFY(QDir(DossierGestion()).removeRecursively());
        QVERIFY(QDir().mkpath(DossierGestion() + QStringLiteral("Corbeille")));
        const QString sortie = CheminDossierSortie(NomDossierSortie(e.Nom, e.CodePostal, kSuffixeExemple));
        QVERIFY(QDir().mkpath(sortie));
        Essai::Ecrire(sortie + kDocument, "pdf");
    }

    // The document lies in the output folder of the name the employer's
    // record holds, and nowhere else.
    void VerifierDocument()
    {
        const QString sortie = CheminDossierSortie(NomDossierSortie());
        QVERIFY2(QFileInfo::exists(sortie + kDocument), qPrintable(sortie));
        int documents = 0;
        for (const QString& d : QDir(DossierGestion()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            documents += QFileInfo::exists(DossierGestion() + d + kDocument);
        QCOMPARE(documents, 1);
    }

    void CompterChanges(const Fichiers& avant, const Fichiers& apres, int employeur, int caisses, int lignes)
    {
        QCOMPARE(EnregistrementsChanges(avant, apres, kFichierAssociation), employeur);
        QCOMPARE(EnregistrementsChanges(avant, apres, kFichierCaisses), caisses);
        QCOMPARE(EnregistrementsChanges(avant, apres, kFichierCotisations), lignes);
    }

private slots:
    void initTestCase() { FixerLocaleFrancaise(); }
    void init()
    {
        essai.Preparer();
        boites = std::make_shared<BoitesNoteesOui>();
        script = InstallerDialogues(boites);
    }
    void cleanup()
    {
        InjectionPannes::Desactiver();
        Fermer();
        InstallerDialogues(script);
        essai.Liberer();
    }

    // A save without a hitch: the employer, the three funds of the monthly
    // ceiling and eleven line types change; two line types are asked about;
    // nothing is told and no trace is left.
    void controle()
    {
        const Fichiers ouvert = Preparer();
        QVERIFY(Ouvrir());
        QVERIFY(Enregistrer(SaisieDuDossier()));
        QCOMPARE(boites->questions.size(), 2);
        QCOMPARE(boites->messages, QStringList());
        QVERIFY(!EnregistrementEmployeurEnAttente());
        Fermer();
        const Fichiers apres = FichiersDossier(Dossier());
        CompterChanges(ouvert, apres, 1, 3, 11);
        QCOMPARE(apres.keys(), ouvert.keys());
    }

    // A write that fails partway, then OK again once the disk answers: the
    // save is finished from where it stopped, every record carried over
    // once, and the questions are not asked again. Writes: the trace (its
    // content, its name), the employer, the 14 funds and line types, the
    // trace's removal.
    void echecPuisNouvelOK_data()
    {
        QTest::addColumn<int>("ecritures");
        QTest::addColumn<QString>("table");   // of the file the clerk is told could not be written
        const QString trace = QStringLiteral("PropagationEnCours.");
        const QString caisses = NomTableFichier(kFichierCaisses);
        const QString lignes = NomTableFichier(kFichierCotisations);
        QTest::newRow("trace refusee") << 0 << trace;
        QTest::newRow("trace sans son nom") << 1 << trace;
        QTest::newRow("employeur refuse") << 2 << NomTableFichier(kFichierAssociation);
        QTest::newRow("premiere caisse refusee") << 3 << caisses;
        QTest::newRow("apres une caisse") << 4 << caisses;
        QTest::newRow("apres les caisses et une ligne") << 7 << lignes;
        QTest::newRow("apres six lignes") << 12 << lignes;
        QTest::newRow("derniere ligne refusee") << 16 << lignes;
        QTest::newRow("trace non retiree") << 17 << trace;
    }
    void echecPuisNouvelOK()
    {
        QFETCH(int, ecritures);
        QFETCH(QString, table);
        const auto [ouvert, s, controle] = Demarrer();

        QVERIFY(Ouvrir());
        QString sortie = DossierSortieExistant();
        ValeursLegales ouverture = ValeursLegalesDossier();
        InjectionPannes::ArreterApres(ecritures);
        QVERIFY(!EnregistrerParametresEmployeur(s, &sortie, &ouverture));
        const QStringList questions = boites->questions;
        InjectionPannes::Desactiver();
        QVERIFY(EnregistrerParametresEmployeur(s, &sortie, &ouverture));
        Fermer();
        QCOMPARE(FichiersDossier(Dossier()), controle);
        VerifierDocument();
        QVERIFY(!EnregistrementEmployeurEnAttente());
        QCOMPARE(boites->messages.size(), 1);   // the write that failed
        QVERIFY2(boites->messages.first().contains(QLatin1Char('"') + table + kSuffixeExemple + QLatin1Char('"')),
                 qPrintable(boites->messages.first()));
        // Answered once: a save begun keeps its answers; one that wrote
        // nothing is asked again.
        QCOMPARE(questions.size(), 2);
        QCOMPARE(boites->questions.size(), ecritures < 2 ? 4 : 2);
    }

    // A flush the disk does not confirm, then OK again once it does: the
    // save stops at the first flush that fails and is finished from there.
    // Flushes: the trace (the file, its folder), the employer, the funds,
    // the line types, the folder once the trace is removed.
    void synchronisationRefuseePuisNouvelOK_data()
    {
        QTest::addColumn<int>("synchronisations");
        QTest::addColumn<int>("texte");       // told on the first OK, 0 for none
        QTest::addColumn<QString>("table");
        const QString trace = QStringLiteral("PropagationEnCours.");
        const int nonConfirme = TextesFichiers::EcritureNonConfirmee;
        QTest::newRow("trace") << 0 << int(TextesEnregistrementEmployeur::TraceNonEcrite) << trace;
        QTest::newRow("nom de la trace") << 1 << nonConfirme << trace;
        QTest::newRow("employeur") << 2 << nonConfirme << NomTableFichier(kFichierAssociation);
        QTest::newRow("caisses") << 3 << nonConfirme << NomTableFichier(kFichierCaisses);
        QTest::newRow("lignes") << 4 << nonConfirme << NomTableFichier(kFichierCotisations);
        // A trace that a power cut would bring back finds every record done.
        QTest::newRow("trace retiree") << 5 << 0 << QString();
    }
    void synchronisationRefuseePuisNouvelOK()
    {
        QFETCH(int, synchronisations);
        QFETCH(int, texte);
        QFETCH(QString, table);
        const auto [ouvert, s, controle] = Demarrer();
        QVERIFY(Ouvrir());
        QString sortie = DossierSortieExistant();
        ValeursLegales ouverture = ValeursLegalesDossier();
        InjectionPannes::EchouerSynchronisationsApres(synchronisations);
        QCOMPARE(EnregistrerParametresEmployeur(s, &sortie, &ouverture), texte == 0);
        QVERIFY(InjectionPannes::SynchronisationRefusee());
        InjectionPannes::Desactiver();
        if (texte != 0) {
            QCOMPARE(boites->messages,
                     QStringList{LireMessage(texte, table + kSuffixeExemple, QString::fromLocal8Bit(std::strerror(EIO)))});
            QVERIFY(EnregistrerParametresEmployeur(s, &sortie, &ouverture));
        }
        Fermer();
        QCOMPARE(FichiersDossier(Dossier()), controle);
        QCOMPARE(boites->messages.size(), texte == 0 ? 0 : 1);
        QCOMPARE(boites->questions.size(), synchronisations == 0 ? 4 : 2);
    }

    // The run stopped after each write of the save in turn, then the dossier
    // opened again: every record is carried over once, the clerk told so,
    // or nothing of the save was written. With a new name, the output
    // folder follows it once the save is done.
    void arretsPendantLEnregistrement_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("valeurs legales") << QString();
        QTest::newRow("valeurs legales et nom") << QStringLiteral("JARDINS DU FAUBOURG");
    }
    void arretsPendantLEnregistrement()
    {
        QFETCH(QString, nom);
        const auto [ouvert, s, controle] = Demarrer(nom);
        QVERIFY(controle != ouvert);

        int arrets = 0, termines = 0;
        for (int k = 0;; ++k) {
            QVERIFY2(k < 100, "the save never ended");
            RetablirSortie(ouvert);
            RetablirDossier(Dossier(), ouvert);
            const int statut = EnregistrerEtArreter(k, s);
            if (statut == 0)
                break;
            QCOMPARE(statut, 1);
            ++arrets;
            const bool commence = QFileInfo::exists(CheminTraceEnregistrement());
            boites->messages.clear();
            QVERIFY(Ouvrir());
            QCOMPARE(boites->questions, QStringList());
            VerifierDocument();
            Fermer();
            const Fichiers apres = FichiersDossier(Dossier());
            if (commence) {
                ++termines;
                QCOMPARE(boites->messages, QStringList{TexteTermine()});
                QCOMPARE(apres, controle);
            } else {
                QCOMPARE(boites->messages, QStringList());
                QCOMPARE(apres, ouvert);
            }
        }
        // Every write of the funds and line types was a place to stop.
        QVERIFY2(termines > 14, qPrintable(QString::number(termines)));
        qInfo("%d kill points, %d finished at the next opening", arrets, termines);
        // The run that was not stopped left the save done, and the next
        // opening has nothing to tell.
        boites->messages.clear();
        QVERIFY(Ouvrir());
        Fermer();
        QCOMPARE(boites->messages, QStringList());
        QCOMPARE(FichiersDossier(Dossier()), controle);
    }

    // A save stopped once its trace was written, and a disk that refuses
    // every write at the next opening: the clerk is told which values are
    // not carried over yet and the dossier is not opened half done; the
    // opening after that finishes the save.
    void repriseImpossibleALOuverture()
    {
        const auto [ouvert, s, controle] = Demarrer();
        QCOMPARE(EnregistrerEtArreter(2, s), 1);   // the trace in place, the employer refused

        InjectionPannes::ArreterApres(0);
        QCOMPARE(OuvrirDossier(true), ResultatOuverture::Refuse);
        QVERIFY(!VerrouDossierOuvert().EstPris());
        InjectionPannes::Desactiver();
        QCOMPARE(boites->messages.size(), 2);   // the write refused, then what is left to do
        QCOMPARE(boites->messages.last(),
                 LireMessage(TextesEnregistrementEmployeur::NonTermine, ValeursDeLaSaisie()));
        QVERIFY(QFileInfo::exists(CheminTraceEnregistrement()));

        boites->messages.clear();
        QVERIFY(Ouvrir());
        Fermer();
        QCOMPARE(boites->messages, QStringList{TexteTermine()});
        QCOMPARE(FichiersDossier(Dossier()), controle);
    }

    // Stopped partway, then a line type not yet carried over is changed by
    // hand before the next opening: the save is finished on the others, and
    // the clerk told that this one did not get the new values.
    void enregistrementModifieDepuis()
    {
        const auto [ouvert, s, controle] = Demarrer();
        QCOMPARE(EnregistrerEtArreter(8, s), 1);   // the funds and two line types carried over

        const QString table = NomTableFichier(kFichierCotisations) + kSuffixeExemple;
        const QByteArray lignes = ouvert.value(table);
        int dernier = -1;   // the last line type the save changes
        for (int n = 0; n * EnrCotisation::Longueur < lignes.size(); ++n)
            if (lignes.mid(n * EnrCotisation::Longueur, EnrCotisation::Longueur)
                != controle.value(table).mid(n * EnrCotisation::Longueur, EnrCotisation::Longueur))
                dernier = n;
        QVERIFY(dernier >= 0);
        EnrCotisation modifiee = EnrCotisation::Decoder(lignes.mid(dernier * EnrCotisation::Longueur));
        modifiee.Libelle = QStringLiteral("Changée à la main");
        QByteArray fichier = Lire(Dossier() + QLatin1Char('/') + table);
        fichier.replace(dernier * EnrCotisation::Longueur, EnrCotisation::Longueur, modifiee.Encoder());
        Essai::Ecrire(Dossier() + QLatin1Char('/') + table, fichier);

        QVERIFY(Ouvrir());
        Fermer();
        QCOMPARE(boites->messages.size(), 1);
        const QString code = ChampsEnr::SansBlancsFinals(modifiee.Code);
        QCOMPARE(boites->messages.first(),
                 LireMessage(TextesEnregistrementEmployeur::NonReportes, QStringLiteral("- la ligne de bulletins ") + code,
                             ValeursDeLaSaisie()));
        Fichiers attendu = controle;
        attendu[table].replace(dernier * EnrCotisation::Longueur, EnrCotisation::Longueur, modifiee.Encoder());
        QCOMPARE(FichiersDossier(Dossier()), attendu);
        QVERIFY(!QFileInfo::exists(CheminTraceEnregistrement()));
    }

    // A save stopped partway, then the dossier backed up and restored, or
    // duplicated: the trace goes along, and opening the restored dossier or
    // the copy finishes the save as a save without a hitch makes it. The
    // copy gets an output folder of its own; the source's keeps its name and
    // its documents. Writes before the stop: the trace (its content, its
    // name), the employer, with a new name the output folder, then the
    // funds and line types.
    void arretPuisRestaurationOuDuplication_data()
    {
        QTest::addColumn<bool>("duplication");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("ecritures");
        const QString nom = QStringLiteral("JARDINS DU FAUBOURG");
        QTest::newRow("restauree, caisses et deux lignes reportees") << false << QString() << 8;
        QTest::newRow("restauree, nouveau nom, employeur seul") << false << nom << 3;
        QTest::newRow("dupliquee, caisses et deux lignes reportees") << true << QString() << 8;
        QTest::newRow("dupliquee, nouveau nom, employeur seul") << true << nom << 3;
    }
    void arretPuisRestaurationOuDuplication()
    {
        QFETCH(bool, duplication);
        QFETCH(QString, nom);
        QFETCH(int, ecritures);
        const auto [ouvert, s, controle] = Demarrer(nom);
        QCOMPARE(EnregistrerEtArreter(ecritures, s), 1);
        const Fichiers arrete = FichiersDossier(Dossier());
        Fichiers sansTrace = arrete;
        QCOMPARE(sansTrace.remove(QFileInfo(CheminTraceEnregistrement()).fileName()), 1);
        QVERIFY(sansTrace != ouvert && sansTrace != controle);   // half carried over

        const EnrAssociation source =
            EnrAssociation::Decoder(ouvert.value(NomTableFichier(kFichierAssociation) + kSuffixeExemple));
        const QString sortieSource =
            CheminDossierSortie(NomDossierSortie(source.Nom, source.CodePostal, kSuffixeExemple));
        QString suffixe = kSuffixeExemple;
        if (duplication) {
            VerrouDossier verrou;
            QVERIFY(PrendreVerrouDossier(verrou));
            QCOMPARE(DupliquerDossier(kSuffixeCopie, verrou, CopierSansMessage), ResultatDuplication::Duplique);
            suffixe = kSuffixeCopie;
        } else {
            DossierChoisi choisi;
            choisi.suffixe = kSuffixeExemple;
            choisi.existe = true;
            boites->fichier = SauvegarderDossierZip(choisi, essai.Documents() + QStringLiteral("/archives"), QString(),
                                                    QStringLiteral("essai"));
            QVERIFY(!boites->fichier.isEmpty());
            RetablirDossier(Dossier(), ouvert);
            boites->messages.clear();
            QVERIFY(Restaurer(choisi));
            // The backup made first and the restore done: no file left out.
            QCOMPARE(boites->messages.size(), 2);
            QCOMPARE(FichiersDossier(Dossier()), arrete);
        }

        boites->messages.clear();
        QVERIFY(Ouvrir());
        Fermer();
        QCOMPARE(boites->questions, QStringList());
        QCOMPARE(boites->messages, QStringList{TexteTermine()});
        QCOMPARE(FichiersDossier(essai.Dossier(QStringLiteral("MIRTO-PC.") + suffixe)),
                 SousLeSuffixe(controle, suffixe));
        if (!duplication) {
            VerifierDocument();
            return;
        }
        QVERIFY(QFileInfo::exists(sortieSource + kDocument));
        QVERIFY(QFileInfo(CheminDossierSortie(NomDossierSortie())).isDir());
        QCOMPARE(FichiersDossier(Dossier()), arrete);
    }

    // A trace cut short anywhere is never taken for a whole one.
    void traceTronquee()
    {
        Preparer();
        QVERIFY(Ouvrir());
        InjectionPannes::ArreterApres(2);   // the trace in place, the employer refused
        QVERIFY(!Enregistrer(SaisieDuDossier()));
        InjectionPannes::Desactiver();
        const QByteArray octets = Lire(CheminTraceEnregistrement());
        TraceEnregistrement trace;
        QString raison;
        QVERIFY(DecoderTrace(octets, &trace, &raison));
        QCOMPARE(trace.changements.size(), 15);
        QCOMPARE(EncoderTrace(trace), octets);
        for (qsizetype n = 0; n < octets.size(); ++n)
            QVERIFY2(!DecoderTrace(octets.left(n), &trace, &raison), qPrintable(QString::number(n)));
    }

    // A damaged trace is told and removed at the next opening; no record is
    // touched, nothing is carried over twice, and the dossier opens.
    void traceEndommagee_data()
    {
        QTest::addColumn<int>("cas");
        QTest::newRow("vide") << 0;
        QTest::newRow("coupee en deux") << 1;
        QTest::newRow("un octet change") << 2;
        QTest::newRow("n'importe quoi") << 3;
        QTest::newRow("fichier inconnu") << 4;
        QTest::newRow("enregistrement trop court") << 5;
        QTest::newRow("employeur absent") << 6;
        QTest::newRow("enregistrement 0") << 7;
        QTest::newRow("deux fois le meme") << 8;
        QTest::newRow("valeur non finie") << 9;
    }
    void traceEndommagee()
    {
        QFETCH(int, cas);
        Preparer();
        QVERIFY(Ouvrir());
        InjectionPannes::ArreterApres(2);
        QVERIFY(!Enregistrer(SaisieDuDossier()));
        InjectionPannes::Desactiver();
        Fermer();
        const QString chemin = CheminTraceEnregistrement();
        Fichiers avant = FichiersDossier(Dossier());
        QVERIFY(avant.remove(QFileInfo(chemin).fileName()) == 1);
        QByteArray octets = Lire(chemin);
        TraceEnregistrement trace;
        QString raison;
        QVERIFY(DecoderTrace(octets, &trace, &raison));
        switch (cas) {
        case 0: octets.clear(); break;
        case 1: octets.truncate(octets.size() / 2); break;
        case 2: octets[octets.size() / 2] = octets[octets.size() / 2] == '0' ? '1' : '0'; break;
        case 3:
            octets = QByteArray(4096, '\0');
            for (int i = 0; i < octets.size(); ++i)
                octets[i] = static_cast<char>((i * 7919) % 251);
            break;
        case 4: trace.changements[1].fichier = kFichierBulletins; break;
        case 5: trace.changements[1].apres.chop(1); break;
        case 6: trace.changements.removeFirst(); break;
        case 7: trace.changements[2].numero = 0; break;
        case 8: trace.changements[2] = trace.changements[1]; break;
        case 9: trace.apres.SMICHoraire = std::numeric_limits<double>::infinity(); break;
        }
        // Written whole, with a digest that matches: only what it holds is wrong.
        if (cas >= 4)
            octets = EncoderTrace(trace);
        Essai::Ecrire(chemin, octets);
        boites->messages.clear();
        QVERIFY(Ouvrir());
        Fermer();
        QCOMPARE(boites->messages.size(), 1);
        QVERIFY2(boites->messages.first().startsWith(LireMessage(TextesEnregistrementEmployeur::TraceIllisible,
                                                                 QFileInfo(chemin).fileName())
                                                         .section(QLatin1Char('('), 0, 0)),
                 qPrintable(boites->messages.first()));
        QVERIFY(!QFileInfo::exists(chemin));
        QCOMPARE(FichiersDossier(Dossier()), avant);
    }
};

QTEST_GUILESS_MAIN(TestEnregistrementEmployeur)
#include "test_enregistrement_employeur.moc"
