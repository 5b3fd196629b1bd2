# Stand-ins for the original platform, and the program's shared state.
list(APPEND MIRTO_NOYAU_SOURCES
  src/platform/Texte1252.cpp
  src/platform/Nombres.cpp
  src/platform/Dialogues.cpp
  src/platform/Horloge.cpp
  src/platform/Chemins.cpp
  src/platform/FichiersDurables.cpp
  src/common/Etat.cpp
  src/common/EtatDossier.cpp
  src/common/Catalogue.cpp)
list(APPEND MIRTO_FENETRES_SOURCES
  src/platform/DialoguesQt.cpp
  src/platform/Modal.cpp
  src/platform/FenetrePrincipale.cpp)
list(APPEND MIRTO_SUPPORT_TESTS_SOURCES
  tests/support/DialoguesScriptes.cpp)

mirto_test(test_plateforme tests/platform/test_plateforme.cpp)
mirto_test(test_catalogue tests/common/test_catalogue.cpp)

# Start-up, settings, output folders, entry filters, shut-down.
list(APPEND MIRTO_NOYAU_SOURCES
  src/common/Demarrage.cpp
  src/common/DossiersSortie.cpp
  src/common/Saisie.cpp)
list(APPEND MIRTO_FENETRES_SOURCES
  src/common/PlacementFenetres.cpp
  src/common/Arret.cpp
  src/shell/MDIFrmLesMenus.cpp)
mirto_test(test_demarrage tests/common/test_demarrage.cpp)
mirto_test(test_saisie tests/common/test_saisie.cpp)
