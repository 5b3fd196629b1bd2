# mirto_test(nom source...): one Qt Test executable registered with CTest.
# Every test runs headless, in a French locale, with a timeout.
set(MIRTO_TESTS)
function(mirto_test nom)
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${nom} ${ARGN})
  target_link_libraries(${nom} PRIVATE mirto_support_tests)
  add_test(NAME ${nom} COMMAND ${nom} WORKING_DIRECTORY ${MIRTO_BIN})
  set_tests_properties(${nom} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=fr_FR.UTF-8;LC_ALL=fr_FR.UTF-8")
  set(MIRTO_TESTS ${MIRTO_TESTS} ${nom} PARENT_SCOPE)
endfunction()

# The logic library may include Qt Core headers only: checked before it links.
function(mirto_verifier_noyau cible sources)
  add_custom_command(TARGET ${cible} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DSOURCES="${sources}" -DQTCORE=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtCore
            -P ${CMAKE_SOURCE_DIR}/cmake/VerifierNoyau.cmake
    VERBATIM)
endfunction()

# mirto_catalogue(dossier fichier): writes a catalogue beside the program, in
# Windows-1252 with CR LF, from the UTF-8 sources under data/catalogues/<dossier>/.
function(mirto_catalogue dossier fichier)
  file(GLOB morceaux CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/catalogues/${dossier}/*.txt)
  add_custom_command(OUTPUT ${MIRTO_BIN}/${fichier}
    COMMAND generer_catalogue ${MIRTO_BIN}/${fichier} ${morceaux}
    DEPENDS generer_catalogue ${morceaux}
    COMMENT "Catalogue ${fichier}")
  set(MIRTO_FICHIERS_INSTALLES ${MIRTO_FICHIERS_INSTALLES} ${MIRTO_BIN}/${fichier} PARENT_SCOPE)
endfunction()

# mirto_fichier_installe(source nom): copies a file from data/ beside the program.
function(mirto_fichier_installe source nom)
  add_custom_command(OUTPUT ${MIRTO_BIN}/${nom}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${MIRTO_BIN}/${nom}
    DEPENDS ${source})
  set(MIRTO_FICHIERS_INSTALLES ${MIRTO_FICHIERS_INSTALLES} ${MIRTO_BIN}/${nom} PARENT_SCOPE)
endfunction()
