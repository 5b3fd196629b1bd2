/*
 * Copies one file block by block through an EcritureRemplacement and turns each failure into an
 * error number and a French text. Copier handles the special cases first. A missing or empty
 * source only removes the destination, and a source that is not a regular file is refused.
 * Otherwise the new content is committed by Valider only after every byte is written.
 * CopierFichierSansMessage brackets the copy with a progress of 0, and CopierFichierProgression
 * adds the error box.
 */
#include "noyau/common/CopieFichier.h"

#include "noyau/common/Etat.h"
#include "noyau/platform/Dialogues.h"
#include "noyau/platform/FichiersDurables.h"

#include <QFile>
#include <QFileInfo>

namespace {

// 1024 bytes is the unit of the progress figure; reads are up to 1024 of these blocks at a time.
constexpr qint64 kBloc = 1024;
// Read and written by many blocks at a time; the progress still moves block
// by block.
constexpr qint64 kBlocsParLecture = 1024;

struct ErreurCopie {
    int numero;
    QString description;
};

// Numbers 53 and 57 get their own wording, and any other number gets the access text; the system's
// detail is added in brackets when there is one.
ErreurCopie Erreur(int numero, const QString& detail)
{
    QString texte;
    switch (numero) {
    case 53: texte = QStringLiteral("Fichier introuvable"); break;
    case 57: texte = QStringLiteral("Erreur d'entrée/sortie sur le périphérique"); break;
    default: texte = QStringLiteral("Erreur d'accès au chemin ou au fichier"); break;
    }
    if (!detail.isEmpty())
        texte += QStringLiteral(" (") + detail + QLatin1Char(')');
    return {numero, texte};
}

// Succeeds when the destination is absent or has been removed; a removal the system refuses is
// error 75.
bool SupprimerDestination(const QString& destination, ErreurCopie* e)
{
    QFile f(destination);
    if (!f.exists() || f.remove())
        return true;
    *e = Erreur(75, f.errorString());
    return false;
}

bool Copier(const QString& source, const QString& destination, const std::function<void(int)>& progression,
            ErreurCopie* e)
{
    const QFileInfo info(source);
    if (!info.exists())
        return SupprimerDestination(destination, e);
    // A pipe or a device would block the copy or never end it.
    if (!info.isFile()) {
        *e = Erreur(75, QStringLiteral("ce n'est pas un fichier ordinaire"));
        return false;
    }
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly)) {
        *e = Erreur(75, entree.errorString());
        return false;
    }
    const qint64 total = entree.size();
    if (total == 0)
        return SupprimerDestination(destination, e);
    EcritureRemplacement sortie(destination);
    if (!sortie.Ouvrir()) {
        *e = Erreur(75, sortie.Erreur());
        return false;
    }
    // Example: total 2500 bytes in one read. After the first block reste is 1476 and 100 -
    // 147600/2500 = 41; then 452 gives 82, and 0 gives 100, each figure reported once.
    qint64 reste = total;
    int montre = 0;
    while (reste > 0) {
        const QByteArray lu = entree.read(std::min(reste, kBloc * kBlocsParLecture));
        // An empty read while bytes remain, from an error or a file that shrank, is an
        // input/output error.
        if (lu.isEmpty()) {
            *e = Erreur(57, entree.errorString());
            return false;
        }
        if (!sortie.Ecrire(lu)) {
            *e = Erreur(57, sortie.Erreur());
            return false;
        }
        for (qint64 fait = 0; fait < lu.size(); fait += kBloc) {
            reste -= std::min(kBloc, lu.size() - fait);
            const int valeur = 100 - static_cast<int>(reste * 100 / total);
            if (valeur != montre) {
                montre = valeur;
                progression(valeur);
            }
        }
    }
    // The destination takes the new content only here; every earlier return skips this call.
    if (!sortie.Valider()) {
        *e = Erreur(57, sortie.Erreur());
        return false;
    }
    return true;
}

} // namespace

int CopierFichierSansMessage(const QString& Source, const QString& Destination,
                             const std::function<void(int)>& progression, QString* description)
{
    progression(0);
    // Starts at 0 with an empty text, so a success leaves `description` empty.
    ErreurCopie e{0, QString()};
    const bool ok = Copier(Source, Destination, progression, &e);
    progression(0);
    if (description)
        *description = e.description;
    return ok ? 0 : e.numero;
}

void AfficherEchecCopie(const QString& Source, const QString& Destination, const QString& description)
{
    LesDialogues().Message(LaSession().TitreApplication,
                           QStringLiteral("La copie du fichier ") + Source + QStringLiteral(" vers le fichier ")
                               + Destination + QStringLiteral(" s'est anormalement déroulée : ") + description,
                           IconeMessage::Critique);
}

int CopierFichierProgression(const QString& Source, const QString& Destination,
                             const std::function<void(int)>& progression)
{
    QString description;
    const int numero = CopierFichierSansMessage(Source, Destination, progression, &description);
    if (numero != 0)
        AfficherEchecCopie(Source, Destination, description);
    return numero;
}

// Works in 64 bits because (Valeur - Minimum) x 100 can exceed 32 bits. Example: Minimum 10,
// Maximum 30, Valeur 25 gives 15 x 100 / 20 = 75.
int ValeurProgression(qint32 Minimum, qint32 Maximum, qint32 Valeur)
{
    if (Maximum <= Minimum || Valeur < Minimum || Valeur > Maximum)
        return 0;
    return static_cast<int>((qint64(Valeur) - Minimum) * 100 / (qint64(Maximum) - Minimum));
}
