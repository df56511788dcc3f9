# One static library per source folder. Sources are picked up by glob so that
# adding a file never needs a build-file edit.
set(MOFAN_QT_PCH
  <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QTimer>
  <QtCore/QPointer> <QtCore/QVariant> <QtCore/QDateTime>
  <memory> <string> <vector> <functional> <variant> <optional>)
set(MOFAN_WIDGETS_PCH ${MOFAN_QT_PCH} <QtWidgets/QWidget> <QtGui/QPainter> <QtWidgets/QLabel>)

# mofan_library(<name> [WIDGETS] DEPS <targets...>)
#   name is the folder below src/ with '/' replaced by '_' (platform/editor -> platform_editor)
function(mofan_library name)
  cmake_parse_arguments(ML "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target mofan_${name})
  add_library(${target} STATIC ${srcs})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ML_DEPS})
  if(ML_WIDGETS)
    target_precompile_headers(${target} PRIVATE ${MOFAN_WIDGETS_PCH})
  else()
    target_precompile_headers(${target} PRIVATE ${MOFAN_QT_PCH})
  endif()
endfunction()

# Every tests/<folder>/**/*_test.cpp is one test executable linked against the
# folder's library (tests/platform/<x>/ -> mofan_platform_<x>) and the support
# library. A folder's tests/<folder>/CMakeLists.txt may add libraries via
# MOFAN_TEST_EXTRA_LIBS.
function(mofan_tests name)
  cmake_parse_arguments(MT "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  # Code finds its assets beside the executable, as in the app's build folder.
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/assets SYMBOLIC)
  # One precompiled header per test folder (Qt's test module defines a
  # per-directory macro, so a header built elsewhere cannot be reused).
  set(pch pch_tests_${name})
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/pch_stub.cpp "// precompiled header carrier\nnamespace { [[maybe_unused]] int pchStub; }\n")
  add_library(${pch} STATIC ${CMAKE_CURRENT_BINARY_DIR}/pch_stub.cpp)
  target_link_libraries(${pch} PRIVATE mofan_${name} mofan_test_support ${MT_LIBS})
  target_precompile_headers(${pch} PRIVATE ${MOFAN_WIDGETS_PCH} <gtest/gtest.h>)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(exe test_${name}_${base})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE mofan_${name} mofan_test_support ${MT_LIBS})
    target_precompile_headers(${exe} REUSE_FROM ${pch})
    add_test(NAME ${name}/${base} COMMAND ${exe})
    set_tests_properties(${name}/${base} PROPERTIES
      ENVIRONMENT "MOFAN_UNIT_TEST=1;QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"
      TIMEOUT 120)
  endforeach()
endfunction()

# Benchmarks: every benchmarks/<folder>/*_bench.cpp, built but not run by the suite.
function(mofan_benchmarks name)
  if(NOT MOFAN_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(MB "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(src ${benches})
    get_filename_component(base ${src} NAME_WE)
    add_executable(bench_${name}_${base} ${src})
    target_link_libraries(bench_${name}_${base} PRIVATE mofan_${name} benchmark::benchmark ${MB_LIBS})
  endforeach()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(mofan_add_subfolders)
  cmake_parse_arguments(MS "" "" "EXCLUDE" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(child IN_LIST MS_EXCLUDE)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
