# Grids, printed documents, the print preview, the font chooser and the
# shared resources (pictures and popup menus).
list(APPEND MIRTO_NOYAU_SOURCES
  src/common/ImpressionGrilleMiseEnPage.cpp)
list(APPEND MIRTO_FENETRES_SOURCES
  src/platform/GrilleClavier.cpp
  src/platform/Grille.cpp
  src/platform/Document.cpp
  src/platform/DocumentRendu.cpp
  src/platform/DocumentApercu.cpp
  src/platform/Shell.cpp
  src/common/RoutinesGrille.cpp
  src/common/FrmImages.cpp
  src/common/Documents.cpp
  src/common/PrintPreviewMDI.cpp
  src/common/ImpressionGrille.cpp
  src/common/FontDialog.cpp
  data/images/images.qrc)

mirto_test(test_document tests/platform/test_document.cpp)
mirto_test(test_grille tests/platform/test_grille.cpp)
mirto_test(test_routines_grille tests/common/test_routines_grille.cpp)
mirto_test(test_frm_images tests/common/test_frm_images.cpp)
mirto_test(test_documents tests/common/test_documents.cpp)
mirto_test(test_impression_grille tests/common/test_impression_grille.cpp)
mirto_test(test_font_dialog tests/common/test_font_dialog.cpp)
