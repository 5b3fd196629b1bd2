# Payslip computation: the payslip being entered, line computation, yearly
# regularisation, totals and section order, net to gross, paid leave.
list(APPEND MIRTO_NOYAU_SOURCES
  src/payslips/LigneBulletin.cpp
  src/payslips/BulletinEnCours.cpp
  src/payslips/TotauxBulletin.cpp
  src/payslips/DossierCalcul.cpp
  src/payslips/DossierCalculMemoire.cpp
  src/payslips/DossierCalculFichiers.cpp
  src/payslips/Regularisation.cpp
  src/payslips/CalculBulletin.cpp
  src/payslips/CalculEnvers.cpp
  src/payslips/CongesPayes.cpp
  src/payslips/ConversionsBulletin.cpp)

# Payslip cases written as text files: loaded, computed and compared.
set(MIRTO_CAS_BULLETINS_SOURCES
  ${CMAKE_SOURCE_DIR}/tests/payslips/CasBulletin.cpp)

mirto_test(test_calcul tests/payslips/test_calcul.cpp tests/payslips/BulletinExemple.cpp
  ${MIRTO_CAS_BULLETINS_SOURCES})

if(BUILD_TESTING)
  add_executable(verifier_bulletins tests/payslips/verifier_bulletins.cpp ${MIRTO_CAS_BULLETINS_SOURCES})
  target_link_libraries(verifier_bulletins PRIVATE mirto_noyau)
  add_test(NAME verifier_bulletins COMMAND verifier_bulletins ${CMAKE_SOURCE_DIR}/tests/data/bulletins
           WORKING_DIRECTORY ${MIRTO_BIN})
  set_tests_properties(verifier_bulletins PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "LANG=fr_FR.UTF-8;LC_ALL=fr_FR.UTF-8")
endif()
