# Dossier record files: layouts, file numbers, lookups, code lists,
# compaction and yearly cumuls, file copy.
list(APPEND MIRTO_NOYAU_SOURCES
  src/common/EnrChamps.cpp
  src/common/EnrAssociation.cpp
  src/common/EnrPersonne.cpp
  src/common/EnrCaisse.cpp
  src/common/EnrCotisation.cpp
  src/common/EnrModele.cpp
  src/payslips/EnrBulletin.cpp
  src/common/EnrFichier.cpp
  src/common/FichiersDossier.cpp
  src/common/FichiersDossierConversion.cpp
  src/common/ListesCodes.cpp
  src/common/Compaction.cpp
  src/common/Cumuls.cpp
  src/common/CopieFichier.cpp)
list(APPEND MIRTO_FENETRES_SOURCES
  src/common/ListesCodesCombos.cpp
  src/common/CopieFichierProgression.cpp)

mirto_test(test_enregistrements tests/common/test_enregistrements.cpp)
mirto_test(test_fichiers_dossier tests/common/test_fichiers_dossier.cpp)
mirto_test(test_listes_codes tests/common/test_listes_codes.cpp)
mirto_test(test_compaction tests/common/test_compaction.cpp)
mirto_test(test_copie_fichier tests/common/test_copie_fichier.cpp)
