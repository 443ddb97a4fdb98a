# The large-data generator: a library for the benchmarks and tests, and the
# agency_gendb program that fills a database of either engine.
add_library(agency_benchgen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/generator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator.h)
target_include_directories(agency_benchgen PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(agency_benchgen PUBLIC agency_operations agency_data agency_core)

add_executable(agency_gendb ${CMAKE_CURRENT_LIST_DIR}/gen_main.cpp)
target_link_libraries(agency_gendb PRIVATE agency_benchgen)
