#pragma once
// Copy of one file with a progress figure from 0 to 100, as the dossier
// duplication copies a dossier's files one after the other.
#include <QString>
#include <functional>

// Copies `Source` over `Destination` and gives the progress after every
// 1024-byte block, 100 - the whole part of (bytes left x 100 / total), each
// figure once; 0 before and after. A missing or empty source leaves no
// destination; a source that is not a regular file (a pipe, a device) is
// refused with error 75. The source is never changed; the destination is replaced
// only once the copy is complete, so a failure leaves no partial file. 0 on
// success; otherwise, after a box that names both files and the cause, the
// number of the error (53 file not found, 57 input/output error, 75 access
// to the path or file refused).
int CopierFichierProgression(const QString& Source, const QString& Destination,
                             const std::function<void(int)>& progression);

// The same copy without the box: 0, or the error number with `description`.
int CopierFichierSansMessage(const QString& Source, const QString& Destination,
                             const std::function<void(int)>& progression, QString* description);
// The box of a failed copy.
void AfficherEchecCopie(const QString& Source, const QString& Destination, const QString& description);

// The value a progress bar shows for Valeur between Minimum and Maximum:
// (Valeur - Minimum) x 100 / (Maximum - Minimum), truncated; 0 when Maximum
// is not above Minimum or Valeur lies outside.
int ValeurProgression(qint32 Minimum, qint32 Maximum, qint32 Valeur);
