#pragma once
// Walks over the stored payslips by number, reading the payslips file in
// blocks: the yearly scans and the searches for an employee's next payslip
// run over files of up to 32,767 records.
#include <QString>
#include <functional>

// The fields of a stored payslip that the walks compare, read from its raw
// record.
struct ApercuBulletin {
    int Numero = 0;
    int NumeroSalarie = 0;
    QString Periode;                  // "YYYYMM"
    const char* Octets = nullptr;     // the whole record, valid during the call
};

enum class SensParcours { Montant, Descendant };

// Visits payslips from `depuis` on, up or down to the end of the file;
// `visiter` returns false to stop. Numbers outside the file are not
// visited. False when a read fails (after its message).
bool ParcourirBulletins(int depuis, SensParcours sens, const std::function<bool(const ApercuBulletin&)>& visiter);

// The first payslip after `numero` of employee `numeroSalarie`, 0 when none.
int BulletinSuivantSalarie(int numero, int numeroSalarie, QString* periode = nullptr);
