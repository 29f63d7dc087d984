# One library per area. Sources are every .cpp below the area's folder except
# those under tests/; each tests/*_test.cpp becomes one test program labelled
# with the area (one CTest test per program). Files under tests/support/ are
# shared by the area's tests.
#
#   ustravi_area(NAME <target> [TYPE STATIC|SHARED] [NO_QT] [LINK <libs...>]
#                [TEST_LINK <libs...>] [EXCLUDE <regex...>])
#
# With USTRAVI_PCH (default ON) the library precompiles the standard and Qt
# headers most of its sources include (NO_QT: standard headers only), and the
# area's test programs share one precompiled header that adds GoogleTest.
# The precompiled header is force-included, so configure once with
# -DUSTRAVI_PCH=OFF to check that every file includes what it uses.

set(USTRAVI_STD_PCH <algorithm> <cstdint> <cstring> <functional> <map> <memory> <stdexcept>
    <string> <string_view> <vector>)
set(USTRAVI_QT_PCH <QByteArray> <QColor> <QFont> <QImage> <QPainter> <QString> <QStringList>)
set(USTRAVI_TEST_PCH <gtest/gtest.h>)

function(ustravi_area)
  cmake_parse_arguments(A "NO_QT" "NAME;TYPE;LABEL" "LINK;TEST_LINK;EXCLUDE" ${ARGN})
  set(pch ${USTRAVI_STD_PCH})
  if(NOT A_NO_QT)
    list(APPEND pch ${USTRAVI_QT_PCH})
  endif()
  if(NOT A_TYPE)
    set(A_TYPE STATIC)
  endif()
  if(NOT A_LABEL)
    set(A_LABEL ${A_NAME})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${A_NAME} ${A_TYPE} ${srcs})
    target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} PUBLIC ${A_LINK})
    if(USTRAVI_PCH)
      target_precompile_headers(${A_NAME} PRIVATE ${pch})
    endif()
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_LINK})
  endif()

  if(NOT USTRAVI_TESTS)
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp")
  set(support_target "")
  if(support)
    set(support_target ${A_NAME}_testsupport)
    add_library(${support_target} STATIC ${support})
    target_link_libraries(${support_target} PUBLIC ${A_NAME} ${A_TEST_LINK} GTest::gtest)
    target_compile_definitions(${support_target} PUBLIC
      USTRAVI_FIXTURES_DIR="${USTRAVI_FIXTURES_DIR}"
      USTRAVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      USTRAVI_BINARY_DIR="${PROJECT_BINARY_DIR}")
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp")
  set(pch_holder "")
  foreach(t IN LISTS tests)
    get_filename_component(base ${t} NAME_WE)
    set(exe ${A_LABEL}_${base})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE ${A_NAME} ${support_target} ${A_TEST_LINK}
                          GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
      USTRAVI_FIXTURES_DIR="${USTRAVI_FIXTURES_DIR}"
      USTRAVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      USTRAVI_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # The first program of the area compiles the tests' precompiled header;
    # the others reuse it (same flags: same libraries and definitions).
    if(USTRAVI_PCH)
      if(pch_holder)
        target_precompile_headers(${exe} REUSE_FROM ${pch_holder})
      else()
        target_precompile_headers(${exe} PRIVATE ${pch} ${USTRAVI_TEST_PCH})
        set(pch_holder ${exe})
      endif()
    endif()
    # One CTest test per program: its cases run in one process. A failure
    # shows with --output-on-failure, where GoogleTest's summary names every
    # failed case ("[  FAILED  ] Suite.Case").
    add_test(NAME ${exe} COMMAND ${exe} --gtest_color=no)
    set_tests_properties(${exe} PROPERTIES
      LABELS ${A_LABEL}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 900)
  endforeach()
endfunction()

# The test program <exe> (a test of the calling folder) once more on a
# virtual X server, with real windows: the test "<exe without _test>_xvfb"
# runs it under xvfb-run (1280x1024, 24 bits, 96 dpi) on the xcb platform,
# with the labels of the offscreen test (LABELS replaces them). Nothing when
# tests are off, the program is missing or xvfb-run is not installed.
#
#   ustravi_add_xvfb_test(<exe> [TIMEOUT <seconds, default 300>] [LABELS <labels...>])
function(ustravi_add_xvfb_test exe)
  cmake_parse_arguments(X "" "TIMEOUT" "LABELS" ${ARGN})
  if(NOT USTRAVI_TESTS OR NOT TARGET ${exe})
    return()
  endif()
  find_program(USTRAVI_XVFB_RUN xvfb-run)
  if(NOT USTRAVI_XVFB_RUN)
    return()
  endif()
  if(NOT X_TIMEOUT)
    set(X_TIMEOUT 300)
  endif()
  if(NOT X_LABELS)
    get_test_property(${exe} LABELS X_LABELS)
  endif()
  string(REGEX REPLACE "_test$" "_xvfb" name ${exe})
  add_test(NAME ${name}
           COMMAND ${USTRAVI_XVFB_RUN} -a -s "-screen 0 1280x1024x24 -dpi 96"
                   $<TARGET_FILE:${exe}> --gtest_color=no)
  set_tests_properties(${name} PROPERTIES
    LABELS "${X_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT ${X_TIMEOUT})
endfunction()
