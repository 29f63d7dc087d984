# One library per area. Sources are every .cpp below the area's folder except
# those under tests/; each tests/*_test.cpp becomes one test program labelled
# with the area. Files under tests/support/ are shared by the area's tests.
#
#   ustravi_area(NAME <target> [TYPE STATIC|SHARED] [LINK <libs...>] [TEST_LINK <libs...>])
function(ustravi_area)
  cmake_parse_arguments(A "" "NAME;TYPE;LABEL" "LINK;TEST_LINK;EXCLUDE" ${ARGN})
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
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
