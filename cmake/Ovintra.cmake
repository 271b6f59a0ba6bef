# Source-listing rule: a target is its folder. ovintra_folder_sources(VAR) lists every .cpp, .h and .ui in
# the current source folder and the folders below it, so a new unit joins its target by being there and a
# target's CMakeLists.txt names only what differs (an executable's main.cpp, a file from elsewhere). Tests
# follow the same rule: every test_*.cpp of a test folder is one test executable.
function(ovintra_folder_sources var)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# ovintra_library(NAME [SOURCES ...] LINKS ... PRIVATE_LINKS ...): a shared library of its folder's sources
# (SOURCES instead of them when given), whose headers are included as "<layer>/<unit>.h" from src/.
function(ovintra_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT ARG_SOURCES)
    ovintra_folder_sources(ARG_SOURCES)
  endif()
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# ovintra_test(NAME SOURCES ... LINKS ... [LABELS ...]): a GoogleTest executable run by CTest
# under the offscreen platform. Tests see the MariaDB server through OVINTRA_TEST_MYSQL.
function(ovintra_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} ovintra_testsupport GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OVINTRA_MODULE_DIR=${OVINTRA_MODULE_DIR};OVINTRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# ovintra_bench(NAME SOURCES ... LINKS ...): a Google Benchmark executable.
function(ovintra_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()
