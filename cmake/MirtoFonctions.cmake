# mirto_test_noyau(nom source...): a Qt Test executable of the logic library,
# linked without any widget library: it proves the logic runs without a screen.
# mirto_test_fenetres(nom source...): a Qt Test executable of the windows.
# Every test runs headless, with a timeout, twice: in a French locale, as
# the clerks run the program, and in C.UTF-8 (${nom}_locale_C), which proves
# the test sets the number format it asserts on itself (tests/support/
# LocaleEssai.h) and passes however it is started. The two runs of one
# program never overlap: they share its temporary names. Every test program
# keeps its temporary files on a memory file system when the machine has
# one (tests/support/TemporairesEnMemoire.cpp).
# Under the sanitizers, any report fails the test: UBSan and ASan halt, and
# LeakSanitizer runs at exit, with only the leaks of the system's own
# libraries (fontconfig, the Qt platform plugins) suppressed by name.
set(MIRTO_DELAI_TEST 300)
set(MIRTO_ENV_TEST "QT_QPA_PLATFORM=offscreen")
if(MIRTO_SANITISEURS)
  list(APPEND MIRTO_ENV_TEST
    "ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  set(MIRTO_DELAI_TEST 900)
endif()
function(mirto_enregistrer_test nom)
  add_test(NAME ${nom} COMMAND ${nom} WORKING_DIRECTORY ${MIRTO_BIN})
  add_test(NAME ${nom}_locale_C COMMAND ${nom} WORKING_DIRECTORY ${MIRTO_BIN})
  set_tests_properties(${nom} PROPERTIES
    TIMEOUT ${MIRTO_DELAI_TEST}
    RESOURCE_LOCK ${nom}
    ENVIRONMENT "${MIRTO_ENV_TEST};LANG=fr_FR.UTF-8;LC_ALL=fr_FR.UTF-8")
  set_tests_properties(${nom}_locale_C PROPERTIES
    TIMEOUT ${MIRTO_DELAI_TEST}
    RESOURCE_LOCK ${nom}
    ENVIRONMENT "${MIRTO_ENV_TEST};LANG=C.UTF-8;LC_ALL=C.UTF-8")
  add_dependencies(${nom} fichiers_installes)
endfunction()

function(mirto_test_noyau nom)
  add_executable(${nom} ${ARGN})
  target_link_libraries(${nom} PRIVATE mirto_support_noyau mirto_temporaires_essai)
  mirto_enregistrer_test(${nom})
endfunction()

function(mirto_test_fenetres nom)
  add_executable(${nom} ${ARGN})
  target_link_libraries(${nom} PRIVATE mirto_support_fenetres mirto_temporaires_essai)
  mirto_enregistrer_test(${nom})
endfunction()

# The logic library may include Qt Core headers only: every source of the
# target and every header under its folder is checked before it links.
function(mirto_verifier_noyau cible dossier)
  file(GLOB_RECURSE entetes CONFIGURE_DEPENDS ${dossier}/*.h)
  get_target_property(sources ${cible} SOURCES)
  set(fichiers)
  foreach(source IN LISTS sources entetes)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dossier} NORMALIZE)
    list(APPEND fichiers ${source})
  endforeach()
  list(REMOVE_DUPLICATES fichiers)
  set(liste ${CMAKE_BINARY_DIR}/genere/${cible}-sources.txt)
  string(REPLACE ";" "\n" texte "${fichiers}")
  file(WRITE ${liste} "${texte}\n")
  add_custom_command(TARGET ${cible} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DLISTE=${liste} -DQTCORE=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtCore
            -P ${CMAKE_SOURCE_DIR}/cmake/VerifierNoyau.cmake
    VERBATIM)
  set(MIRTO_QTCORE_ENTETES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtCore PARENT_SCOPE)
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
