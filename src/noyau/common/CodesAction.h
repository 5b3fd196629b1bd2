#pragma once
// Action codes: what a popup menu item answers, read by the window that
// showed the menu; editors receive the same codes as requests.
#include <QLatin1String>

namespace CodesAction {
constexpr QLatin1String Ajouter("<A>");            // a line, a line type, a payslip for the employee
constexpr QLatin1String Modifier("<M>");           // the selected element
constexpr QLatin1String Supprimer("<S>");          // the selected element
constexpr QLatin1String Dupliquer("<D>");          // the selected line type
constexpr QLatin1String InsererOuImprimer("<I>");  // a new payslip line; elsewhere view or print
constexpr QLatin1String Recalculer("<C>");         // recompute and reorder the payslip
constexpr QLatin1String Forcer("<F>");             // the selected line's values
constexpr QLatin1String Verrouiller("<V>");        // the selected line
constexpr QLatin1String VerrouillerTout("<VTL>");  // every line
constexpr QLatin1String Actualiser("<AL>");        // the selected line, from its line type
constexpr QLatin1String ActualiserTout("<ATL>");   // every line
constexpr QLatin1String ExporterPdf("<P>");        // the shown document
constexpr QLatin1String AjouterSalarie("<AS>");
} // namespace CodesAction
