#pragma once
// Printed payslips shown in the print preview, from where the user prints
// them or saves them as PDF.
#include <QString>
#include <QVector>

// Payslips by number, each on its own page, under caption `titre` (the name
// proposed for the PDF file).
void AfficherBulletinsImprimes(const QVector<int>& numeros, const QString& titre);
// One payslip, captioned "Bulletin_", its employee's code and its period.
void AfficherBulletinImprime(int numero);
