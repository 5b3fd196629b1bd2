# bench_calcul: CPU time of the whole computation of a full payslip with
# its yearly regularisation over eleven earlier payslips.
add_executable(bench_calcul ${CMAKE_SOURCE_DIR}/bench/bench_calcul.cpp
  ${CMAKE_SOURCE_DIR}/tests/payslips/BulletinExemple.cpp)
target_include_directories(bench_calcul PRIVATE ${CMAKE_SOURCE_DIR}/tests/payslips)
target_link_libraries(bench_calcul PRIVATE mirto_noyau)
