#pragma once
// The trace of a save of the employer settings: written durably beside the
// record files before the save's first write, it names every record the
// save changes with the bytes the record held and those it takes, so that a
// save stopped anywhere is finished exactly once. This unit holds the
// trace's format and its replay; what the clerk is told of it is the
// settings' business.
#include "noyau/platform/Dialogues.h"
#include "noyau/shell/Propagation.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The trace of a save under way: the legal values it carries over, whether
// it renames the dossier's output folder, and each record it changes (the
// employer's first) with the bytes the record held and those it takes.
struct TraceEnregistrement {
    ValeursLegales avant;
    ValeursLegales apres;
    // The name of the output folder to rename, "" when none; traces of
    // earlier runs hold its whole path. Only the last part counts, and only
    // as a check: the folder renamed is always this dossier's own, found in
    // the documents' folder under the name the employer's record before the
    // save gives.
    QString ancienDossierSortie;
    QList<ChangementEnregistrement> changements;
};
// The trace's table: its file lies beside the record files, named with the
// dossier's suffix, and goes with the dossier into its backups, restores
// and duplicates.
inline constexpr char kTableTraceEnregistrement[] = "PropagationEnCours.";
// Every record of the funds and line-type files twice over, in hex, and
// their numbers: no trace this program writes is longer.
inline constexpr qint64 kTailleMaxTraceEnregistrement = 80 * 1024 * 1024;
// The trace file of the open dossier, beside its record files.
QString CheminTraceEnregistrement();
QByteArray EncoderTrace(const TraceEnregistrement& trace);

// What reading a trace found. Only a trace cut short or not matching its
// digest is damaged: one that is whole but not of this program's format
// (a later version's, or a record this program does not write) is kept for
// whoever wrote it, as is one that cannot be read.
enum class DecodageTrace { Lue, Endommagee, AutreFormat, Illisible };
// Reads a trace as it comes from `source`, the digest computed on the way
// and the records decoded in place, so that finishing a trace takes little
// more memory than its records; anything but Lue comes with its reason.
DecodageTrace DecoderTrace(QIODevice& source, TraceEnregistrement* trace, QString* raison);
DecodageTrace DecoderTrace(const QByteArray& octets, TraceEnregistrement* trace, QString* raison);

// A failure to tell the clerk, with its catalogue text; `texte` 0 when
// there is none to tell (the record layer told it already).
struct IncidentTrace {
    int texte = 0;
    QString parametre1, parametre2;
    IconeMessage icone = IconeMessage::Exclamation;
};

// Writing the trace: in place and sure on disk, not written at all (the
// save has not begun), or in place without the disk's confirmation (the
// save has begun and stops there); `erreur` gives the system's cause.
enum class EcritureTrace { Ecrite, NonEcrite, NonConfirmee };
EcritureTrace EcrireTrace(const TraceEnregistrement& trace, QString* erreur);

// The record as its file holds it now; "" when it lies beyond the file's
// end. False when the file cannot be read (the record layer told why).
bool LireEnregistrementActuel(int fichier, qint64 numero, QByteArray* octets);

// Brings every record of the save to its new bytes, skipping those that
// hold them already and leaving those changed since (in `nonReportes`),
// renames the output folder, makes it all sure on disk and removes the
// trace file when `avecFichier`. False when stopped by a failure: the
// trace stays for the next attempt, and `incident` says what to tell.
// `avis` says what the clerk is to know of a save that went on all the
// same: an output folder kept under its old name, the new one being taken.
bool AppliquerTrace(const TraceEnregistrement& trace, bool avecFichier,
                    QList<ChangementEnregistrement>* nonReportes, IncidentTrace* incident, IncidentTrace* avis);

enum class FinTrace {
    SansTrace,
    Terminee,
    Endommagee,    // removed, nothing of it applied
    AutreFormat,   // kept, nothing of it applied
    Illisible,     // kept, nothing of it applied
    NonTerminee,   // stopped by a failure; the trace stays
};
struct TerminaisonTrace {
    FinTrace fin = FinTrace::SansTrace;
    TraceEnregistrement trace;
    QList<ChangementEnregistrement> nonReportes;
    QString raison;                // why the trace could not be used
    IncidentTrace incident;        // what stopped the pass, still to be told
    IncidentTrace avis;            // what the pass did otherwise than asked, still to be told
};
// Finishes the save whose trace is found in the open dossier's folder. A
// damaged trace is removed, since nothing can be done with it but check
// the records by hand; any other trace that cannot be used is kept, and
// the save stays unfinished.
TerminaisonTrace TerminerTrace();
// Whether the save stays unfinished after this pass: the dossier must not
// be used until it is finished.
bool EnregistrementInacheve(FinTrace fin);
