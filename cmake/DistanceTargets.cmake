# Helpers that give every folder of the tree the same shape: one library target
# per source folder, one GoogleTest executable per library.

function(distance_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# distance_add_library(<target> [LINKS <targets>...])
# Builds every .cpp of the calling folder into a static library; a folder that
# has only headers so far becomes an interface library.
function(distance_add_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    distance_warnings(${target})
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# distance_add_tests(<target> [INSTALLATION] [WIDGETS] [STANDIN] LINKS <targets>... LABELS <labels>...)
# Builds every .cpp of the calling folder into one GoogleTest executable; a
# test that hangs fails after five minutes instead of holding the run.
# INSTALLATION: the suites read the settings and data files that the build
# installs beside the program (tests/support/InstallationTestSupport.h).
# WIDGETS: the suites run in a widget application (tests/support/WidgetTestSupport.h).
# STANDIN: the suites start the local stand-in service (tests/support/StandinProcess.h).
# A test carries the label whose capitalised name begins its suite name:
# suite "GeodesyVincenty" carries label "geodesy", suite "PorttableViewCells"
# label "porttable-view". Tests that match no label
# still run, under the label "unlabelled", so that none is lost.
function(distance_add_tests target)
  cmake_parse_arguments(ARG "INSTALLATION;WIDGETS;STANDIN" "" "LINKS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources} ${headers})
  if(ARG_INSTALLATION)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/InstallationTestSupport.cpp)
    target_compile_definitions(${target} PRIVATE DISTANCE_INSTALLATION_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    add_dependencies(${target} distance_data)
  endif()
  if(ARG_WIDGETS)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/WidgetTestSupport.cpp)
    target_link_libraries(${target} PRIVATE Qt6::Widgets platform)
  endif()
  if(ARG_STANDIN)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/StandinProcess.cpp)
    target_compile_definitions(${target} PRIVATE STANDIN_EXECUTABLE="$<TARGET_FILE:distance-standin>")
    add_dependencies(${target} distance-standin)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  distance_warnings(${target})

  set(excluded "")
  foreach(label IN LISTS ARG_LABELS)
    # "porttable-view" begins suite names with "PorttableView".
    string(REPLACE "-" ";" words ${label})
    set(prefix "")
    foreach(word IN LISTS words)
      string(SUBSTRING ${word} 0 1 first)
      string(SUBSTRING ${word} 1 -1 rest)
      string(TOUPPER ${first} first)
      string(APPEND prefix "${first}${rest}")
    endforeach()
    gtest_discover_tests(${target}
      TEST_FILTER "${prefix}*"
      PROPERTIES LABELS ${label} ENVIRONMENT "${DISTANCE_TEST_ENVIRONMENT}" TIMEOUT 300
      DISCOVERY_TIMEOUT 60)
    list(APPEND excluded "${prefix}*")
  endforeach()
  list(JOIN excluded ":" excluded)
  gtest_discover_tests(${target}
    TEST_FILTER "-${excluded}"
    PROPERTIES LABELS unlabelled ENVIRONMENT "${DISTANCE_TEST_ENVIRONMENT}" TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()
