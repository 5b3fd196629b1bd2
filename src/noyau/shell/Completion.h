#pragma once
// Standard funds, line types and templates reach every dossier: the model
// files installed beside the program are read at each opening, and each
// model record whose code the dossier lacks is appended to it.
#include "noyau/common/EnrCaisse.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Model files in the model folder, with the record layouts of the dossier's
// own files.
namespace FichiersModeles {
QString Caisses();       // "Caisses.QXM"
QString Cotisations();   // "Cotisations 2004-0-1.QXM"
QString Modeles();       // "Modele_82.QXM"
// The complete records of a model file, "" when it is absent.
QByteArray Lire(const QString& chemin, int longueur);
}

// Appends to the open dossier (funds, line types and templates files open)
// the model funds, then line types, then templates it lacks, and tells the
// user in one information box per kind what was created. A model line type
// is linked to the dossier's fund that has the code of its model fund; one
// whose model fund the dossier does not hold is left out. False when a
// record could not be written (the record layer has said why).
bool CompleterDepuisModeles();

// The model funds, in file order.
QList<EnrCaisse> LireCaissesModeles();
// The open dossier's fund that holds the code of model fund `numero`: 0 for
// a line type without fund, -1 when the dossier has no such fund (or the
// model none of that number).
int CaisseDuDossier(const QList<EnrCaisse>& caissesModeles, int numero);
