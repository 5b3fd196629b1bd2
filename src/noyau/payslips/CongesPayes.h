#pragma once
// The paid-leave counters of a payslip: defaults of a new payslip, roll
// forward from the previous payslip, and the closing of the leave year.
#include "noyau/payslips/BulletinEnCours.h"

#include <optional>

// Days the closing keeps as the previous year's remainder when it is undone.
constexpr double PlafondCongesRestants = 30;

CompteursConges CongesParDefaut();

// A continued payslip's counters: the days taken last month are charged to
// the previous year's remainder first, then to the current year, and last
// month's acquisition joins the current year.
CompteursConges ReporterConges(const CompteursConges& precedent);

// The counters of a stored payslip `stocke` opened again to be validated
// after the employee's previous payslip was stored again: `precedent` is
// that payslip as it now stands, `avant` as it stood before. The days the
// clerk added to or took from the two computed counters stay: each becomes
// the roll-forward of `precedent` plus what the stored counter differed
// from the roll-forward of `avant` (nothing for a payslip never adjusted),
// then both are closed when `stocke` is closed. Its own days acquired and
// taken in the month and its closing mark stay as stored.
CompteursConges ReporterCongesSurBulletin(const CompteursConges& precedent, const CompteursConges& avant,
                                          const CompteursConges& stocke);

// The closing box changed. `restant` and `acquisN` are the numbers the two
// boxes show (empty when not a number); both are rewritten, to the tenth of
// a day, only when both are numbers. Returns whether they were.
bool AppliquerClotureConges(bool cloture, std::optional<double>& restant, std::optional<double>& acquisN);
