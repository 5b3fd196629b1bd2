#pragma once
// The standard funds, line types and templates of the model files that an
// opened dossier lacks.

// Adds them to the open dossier and tells the user which were created. For
// now the dossier is left as it is.
void CompleterDepuisModeles();
