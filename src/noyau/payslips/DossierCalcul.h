#pragma once
// What the payslip computation reads of the open dossier: line types by
// code, funds by record number, the employer, and the stored payslips with
// their lines. The computation never touches files itself; the program gives
// it the dossier's record files, tests an in-memory dossier.
#include "noyau/common/EnrAssociation.h"
#include "noyau/common/EnrCaisse.h"
#include "noyau/common/EnrCotisation.h"
#include "noyau/common/EnrBulletin.h"

#include <QString>
#include <QVector>
#include <functional>

class DossierCalcul {
public:
    virtual ~DossierCalcul() = default;

    // Record number of the line type whose code equals `code` filled out to
    // 8 characters, 0 when there is none (or the code is blank).
    virtual int IndexCotisation(const QString& code) const = 0;
    // Line type `numero`, cleaned of the NULs of never-set flags.
    virtual bool LireCotisation(int numero, EnrCotisation& cotisation) const = 0;
    virtual bool LireCaisse(int numero, EnrCaisse& caisse) const = 0;
    // The employer record of the open dossier (its legal values).
    virtual const EnrAssociation& Association() const = 0;

    virtual int NbBulletins() const = 0;
    virtual bool LireBulletin(int numero, EnrBulletin& bulletin) const = 0;
    virtual qint32 NbLignesCotisations() const = 0;
    // Hands stored payslip lines `premiere` to `derniere` (all within the
    // file) to `lire`, in order, as stored; false when one of them cannot be
    // read.
    virtual bool ParcourirLignesCotisations(qint32 premiere, qint32 derniere,
                                            const std::function<void(const EnrCotisation&)>& lire) const = 0;
};

// Two codes compared as the files compare them: on 8 characters, a NUL of a
// never-written code counting as a blank.
bool MemeCode(const QString& a, const QString& b);

namespace TextesLignesBulletin {
constexpr int HorsFichier = 60;   // p1 the payslip number
}

// The stored lines of payslip `numero` (its record `bulletin`), in order,
// as stored. A range that runs past the lines file would take in other
// payslips' lines or none at all: it gives no line, and the user is told
// (text HorsFichier). False only when the file could not be read.
bool LireLignesBulletin(const DossierCalcul& dossier, int numero, const EnrBulletin& bulletin,
                        QVector<EnrCotisation>& lignes);
