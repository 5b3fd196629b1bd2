# Dossier record files: layouts, file numbers, lookups, code lists,
# compaction and yearly cumuls, file copy.
list(APPEND MIRTO_NOYAU_SOURCES
  src/common/EnrChamps.cpp
  src/common/EnrAssociation.cpp
  src/common/EnrPersonne.cpp
  src/common/EnrCaisse.cpp
  src/common/EnrCotisation.cpp
  src/common/EnrModele.cpp
  src/payslips/EnrBulletin.cpp)

mirto_test(test_enregistrements tests/common/test_enregistrements.cpp)
