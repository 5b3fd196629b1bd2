// The sample dossier installed beside the tests, unpacked into a data
// folder of EssaiDossiers.h: its files as bytes, how many records of each
// differ between two states, and boxes that answer every question as the
// program proposes and note what they show.
#pragma once
#include "EssaiDossiers.h"
#include "noyau/common/Catalogue.h"
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/shell/ListeDossiers.h"
#include "noyau/shell/ParametresEmployeur.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>

#include <cerrno>
#include <cstring>

namespace Essai {

inline const QString kSuffixeExemple = QStringLiteral("EXE");

// Unpacks the sample as the first run does and names it the dossier to open.
inline void DeballerExemple(DonneesDEssai& essai)
{
    const QString archive = essai.Programme() + QStringLiteral("/MIRTO-PC.EXE.zip");
    QFile::remove(archive);
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/MIRTO-PC.EXE.zip"), archive));
    QVERIFY(DeballerDossierExemple(kSuffixeExemple));
    DesignerDossier(kSuffixeExemple);
}

inline QString DossierExemple(const DonneesDEssai& essai)
{
    return essai.Dossier(QStringLiteral("MIRTO-PC.") + kSuffixeExemple);
}

// Every file of the dossier folder by name, but its lock and the temporary
// files a stopped run leaves (the next reading of the dossier list removes
// them).
inline QMap<QString, QByteArray> FichiersDossier(const QString& dossier)
{
    QMap<QString, QByteArray> fichiers;
    for (const QFileInfo& f : QDir(dossier).entryInfoList(QDir::Files | QDir::Hidden))
        if (f.fileName() != QLatin1String("access.dnd") && !f.fileName().contains(QLatin1String(".tmp-")))
            fichiers.insert(f.fileName(), Lire(f.absoluteFilePath()));
    return fichiers;
}

// Puts the dossier folder back to `fichiers`, removing any other file.
inline void RetablirDossier(const QString& dossier, const QMap<QString, QByteArray>& fichiers)
{
    for (const QFileInfo& f : QDir(dossier).entryInfoList(QDir::Files | QDir::Hidden))
        if (f.fileName() != QLatin1String("access.dnd") && !fichiers.contains(f.fileName()))
            QVERIFY(QFile::remove(f.absoluteFilePath()));
    for (auto it = fichiers.cbegin(); it != fichiers.cend(); ++it)
        Ecrire(dossier + QLatin1Char('/') + it.key(), it.value());
}

// How many records of the table `table` differ between two states of the
// dossier's files.
inline int EnregistrementsChanges(const QMap<QString, QByteArray>& avant, const QMap<QString, QByteArray>& apres,
                                  int numeroFichier)
{
    const QString nom = NomTableFichier(numeroFichier) + kSuffixeExemple;
    const int longueur = LongueurEnregistrement(numeroFichier);
    const QByteArray a = avant.value(nom);
    const QByteArray b = apres.value(nom);
    int changes = 0;
    for (qsizetype n = 0; n < std::max(a.size(), b.size()); n += longueur)
        changes += a.mid(n, longueur) != b.mid(n, longueur);
    return changes;
}

// The settings window's fields for the open dossier, with the monthly
// ceiling and the hourly SMIC of the sample's year moved (both are carried
// over to its funds and line types) and the name `nom` ("" keeps it).
inline SaisieEmployeur SaisieDuDossier(const QString& nom = QString(), const QString& plafond = QStringLiteral("4100"),
                                      const QString& smic = QStringLiteral("12,31"))
{
    const EnrAssociation& d = LeDossier().DossierCourant;
    SaisieEmployeur s;
    s.Nom = nom.isEmpty() ? ChampsEnr::SansBlancsFinals(d.Nom) : nom;
    s.Adresse1 = ChampsEnr::SansBlancsFinals(d.Adresse1);
    s.Adresse2 = ChampsEnr::SansBlancsFinals(d.Adresse2);
    s.CodePostal = ChampsEnr::SansBlancsFinals(d.CodePostal);
    s.Ville = ChampsEnr::SansBlancsFinals(d.Ville);
    s.SIRET = ChampsEnr::SansBlancsFinals(d.SIRET);
    s.CodeAPE = ChampsEnr::SansBlancsFinals(d.CodeAPE);
    s.CaisseSS = CodeCaisse(d.CaisseSS);
    s.HoraireMensuel = QStringLiteral("151,67");
    s.PlafondSS = plafond;
    s.PlafondSSJour = QStringLiteral("220");
    s.SMICHoraire = smic;
    return s;
}

// What the record layer tells of the sample's file `table` written but
// whose flush to disk failed.
inline QString NonConfirmeExemple(const QString& table)
{
    return LireMessage(TextesFichiers::EcritureNonConfirmee, table + kSuffixeExemple,
                       QString::fromLocal8Bit(std::strerror(EIO)));
}

// How the clerk is told of the legal values SaisieDuDossier() moves, after
// a line break, as the texts about the save put them.
inline QString ValeursDeLaSaisie()
{
    return QStringLiteral("\r\n")
        + LireMessage(TextesEnregistrementEmployeur::ValeursConcernees,
                      QStringLiteral("plafond mensuel de sécurité sociale de 4\u00A0005,00 à 4\u00A0100,00, "
                                     "SMIC horaire de 12,02 à 12,31"));
}

// Answers each question as the program proposes (Oui for the propagation's)
// and each file dialog with `fichier`, and notes the texts of the boxes and
// of the questions.
class BoitesNoteesOui final : public Dialogues {
public:
    QStringList messages;
    QStringList questions;
    QString fichier;
    void Message(const QString&, const QString& texte, IconeMessage) override { messages.append(texte); }
    bool Question(const QString&, const QString& texte, IconeMessage, bool oui) override
    {
        questions.append(texte);
        return oui;
    }
    Reponse QuestionAvecAnnuler(const QString&, const QString&, IconeMessage, Reponse r) override { return r; }
    QString FichierEnregistrer(const DemandeFichier&) override { return fichier; }
    QString FichierOuvrir(const DemandeFichier&) override { return fichier; }
    QString ChoisirDossier(const QString&, const QString&) override { return {}; }
};

} // namespace Essai
