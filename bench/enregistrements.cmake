# Compaction, cumul recomputation and lookups on a dossier of the largest
# size the files allow. Reports figures; asserts nothing.
add_executable(bench_enregistrements ${CMAKE_CURRENT_SOURCE_DIR}/bench_enregistrements.cpp)
target_link_libraries(bench_enregistrements PRIVATE mirto_noyau)
