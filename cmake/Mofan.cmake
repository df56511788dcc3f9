# Build rules shared by every folder.
#
# Each top-level folder of src/ (and each folder of src/platform/) is one
# library, mofan_<folder> (platform/editor -> mofan_platform_editor). Sources
# are picked up by glob, so adding a file never needs a build-file edit.
#
# What keeps the build cheap as the code grows:
# - Unity units: the sources of one folder are compiled a few at a time in one
#   unit (mofan_unity), so the headers, the precompiled header and the
#   templates that every file instantiates (JSON, coroutines, records) are paid
#   once per unit instead of once per file. A test folder is one executable.
# - In Debug the libraries are shared: the test executables link in a blink
#   and stay small instead of each carrying every library it uses.
# - Four precompiled headers for the whole tree (widget-free or with widgets,
#   for code or for tests) instead of one per target.
# - mold (or lld) as the linker, line-table debug information in Debug.

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(mofan_shared_default ON)
else()
  set(mofan_shared_default OFF)
endif()
option(MOFAN_SHARED_LIBS "Build the project's own libraries shared" ${mofan_shared_default})
option(MOFAN_FULL_DEBUG_INFO "Full debug information (variables, types) instead of line tables in Debug" OFF)

# Libraries and executables are compiled alike (-fPIC), so one precompiled
# header serves both: GCC refuses a header made with -fPIC in a -fPIE unit.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(MOFAN_PIC_FLAG -fPIC)

string(TOUPPER "${CMAKE_BUILD_TYPE}" mofan_config)
if(NOT MOFAN_FULL_DEBUG_INFO)
  # File and line of every frame (gdb backtraces, sanitizers, valgrind) at a
  # fraction of the size of full information.
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
endif()

find_program(MOFAN_MOLD mold)
find_program(MOFAN_LLD ld.lld)
if(MOFAN_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(MOFAN_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Heavy third-party headers that most units include; never the project's own
# headers, so that editing one does not rebuild everything. The network
# headers are found through Qt's include folder without defining
# QT_NETWORK_LIB, so widget-free units that do not use the network still
# accept the header.
set(MOFAN_PCH_CORE
  <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QTimer>
  <QtCore/QPointer> <QtCore/QVariant> <QtCore/QDateTime>
  <QtNetwork/QNetworkAccessManager> <QtNetwork/QNetworkReply>
  <QCoro/QCoroTask> <qcoro/qcoroasyncgenerator.h> <nlohmann/json.hpp>
  <boost/describe/class.hpp> <boost/describe/enum.hpp> <boost/mp11/algorithm.hpp>
  <coroutine> <memory> <string> <vector> <functional> <variant> <optional>)
set(MOFAN_PCH_DEPS Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json Boost::headers)
set(MOFAN_PCH_WIDGETS ${MOFAN_PCH_CORE} <QtWidgets/QWidget> <QtGui/QPainter> <QtWidgets/QLabel>)

# A precompiled header is made once by a donor target with the fewest
# definitions and reused by every target whose definitions include them (GCC
# accepts extra macros, not missing ones). Beside the header, <donor>_sum
# writes the checksum that ccache hashes in place of the header's bytes.
function(mofan_pch_donor name)
  cmake_parse_arguments(PD "" "" "LIBS;HEADERS" ${ARGN})
  set(stub ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  file(WRITE ${stub} "// carries a precompiled header\nnamespace { [[maybe_unused]] int pchStub; }\n")
  add_library(${name} STATIC ${stub})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${PD_LIBS})
  target_compile_options(${name} PRIVATE ${MOFAN_PIC_FLAG})
  target_precompile_headers(${name} PRIVATE ${PD_HEADERS})

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir)
  set(args ${PROJECT_BINARY_DIR}/pch/${name}.args)
  file(GENERATE OUTPUT ${args} CONTENT
"-D$<JOIN:$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>,\n-D>
-I$<JOIN:$<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>,\n-I>
$<JOIN:$<TARGET_PROPERTY:${name},COMPILE_OPTIONS>,\n>
-std=c++${CMAKE_CXX_STANDARD}
${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${mofan_config}}
")
  add_custom_command(OUTPUT ${dir}/cmake_pch.hxx.gch.sum
    COMMAND ${CMAKE_COMMAND} -D COMPILER=${CMAKE_CXX_COMPILER} -D ARGS=${args} -D HEADER=${dir}/cmake_pch.hxx
      -D GCH=${dir}/cmake_pch.hxx.gch -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D BINARY_DIR=${PROJECT_BINARY_DIR}
      -P ${PROJECT_SOURCE_DIR}/cmake/pch_checksum.cmake
    DEPENDS ${dir}/cmake_pch.hxx.gch ${args} ${PROJECT_SOURCE_DIR}/cmake/pch_checksum.cmake
    COMMENT "Checksum of the precompiled header of ${name}")
  add_custom_target(${name}_sum DEPENDS ${dir}/cmake_pch.hxx.gch.sum)
endfunction()

# Reuses a donor's precompiled header (and waits for its checksum).
function(mofan_use_pch target donor)
  target_precompile_headers(${target} REUSE_FROM ${donor})
  add_dependencies(${target} ${donor}_sum)
endfunction()

mofan_pch_donor(mofan_pch_core LIBS ${MOFAN_PCH_DEPS} HEADERS ${MOFAN_PCH_CORE})
mofan_pch_donor(mofan_pch_widgets LIBS ${MOFAN_PCH_DEPS} Qt6::Widgets HEADERS ${MOFAN_PCH_WIDGETS})

# Whether any of the targets is one matching the pattern, directly or through
# the project's libraries it links.
function(mofan_reaches out pattern)
  set(result OFF)
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "${pattern}")
      set(result ON)
      break()
    endif()
    if(TARGET ${t} AND t MATCHES "^mofan_")
      get_target_property(deps ${t} LINK_LIBRARIES)
      if(deps)
        list(APPEND queue ${deps})
      endif()
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every header of a library compiles on its own. A header with a source file
# beside it is checked by that file, which includes it first (the test
# build/own_header_first keeps that rule), so a header that leans on one of
# the project's headers without including it fails there; the others get one
# generated unit each (just the #include), built with the build. The units
# take the widget-free precompiled header, so there also a header that leans
# on Qt Widgets without including it fails; they are
# compiled, not linked, and ccache answers them until a header they include
# changes. Leaving the headers with a source to their source spares three
# units in four (each costs about a second of CPU).
option(MOFAN_HEADER_CHECK "Compile every header on its own" ON)

# mofan_header_check(<target> <base folder> <headers...>)
#   Adds <target>_headers with a unit per header; the headers are included
#   by their path below the base folder and see what <target> sees.
function(mofan_header_check target base)
  if(NOT MOFAN_HEADER_CHECK OR NOT ARGN)
    return()
  endif()
  set(units "")
  foreach(header ${ARGN})
    string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
    if(EXISTS ${source})
      continue()
    endif()
    file(RELATIVE_PATH rel ${base} ${header})
    set(unit ${PROJECT_BINARY_DIR}/header_check/${rel}.cpp)
    # Written only when it changes, so a reconfigure rebuilds nothing.
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n")
    list(APPEND units ${unit})
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(${target}_headers OBJECT ${units})
  set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF)
  target_link_libraries(${target}_headers PRIVATE ${target})
  target_compile_options(${target}_headers PRIVATE ${MOFAN_PIC_FLAG})
  mofan_use_pch(${target}_headers mofan_pch_core)
endfunction()

# Unity units. The sources of a target, in name order, are packed into units
# of up to MOFAN_UNITY_SIZE files: whole folders together while they fit (a
# folder's files share most of their headers and templates), a larger folder
# cut into several units. Units are written to the build folder with includes
# relative to the source base (src/ or tests/, both on the include path), so
# they read alike in every clone and ccache serves a fresh clone from another's
# cache. Names local to a source (anonymous namespaces, statics) must
# therefore differ between the sources of one unit; such names carry the
# name of what the file is about. MOFAN_UNITY_BUILD=OFF compiles each source
# alone.
option(MOFAN_UNITY_BUILD "Compile the sources of a target together, a few per unit" ON)
set(MOFAN_UNITY_SIZE 12 CACHE STRING "Most sources in one unity unit")
if(MOFAN_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes an included source for a header and warns when a type local to
  # it appears in something with linkage (a coroutine frame, a lambda).
  add_compile_options(-Wno-subobject-linkage)
endif()

# mofan_unity(<target> <base folder> <sources...>)
#   Adds the sources to the target: as unity units, or one by one without
#   unity builds. The sources stay in the target as files not compiled on
#   their own, so AUTOMOC still finds the ones that include their .moc.
function(mofan_unity target base)
  set(sources ${ARGN})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT MOFAN_UNITY_BUILD)
    target_sources(${target} PRIVATE ${sources})
    return()
  endif()
  list(SORT sources)
  # The folders in order, each with its sources.
  set(folders "")
  foreach(source ${sources})
    file(RELATIVE_PATH rel ${base} ${source})
    get_filename_component(dir ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "f_${dir}" var)
    if(NOT DEFINED ${var})
      list(APPEND folders ${var})
      set(${var} "")
    endif()
    list(APPEND ${var} ${rel})
  endforeach()
  # Whole folders into the open unit while they fit; a folder that does not
  # fit starts a unit of its own, cut every MOFAN_UNITY_SIZE files.
  set(units "")
  set(unit "")
  foreach(var ${folders})
    list(LENGTH ${var} size)
    list(LENGTH unit open)
    math(EXPR together "${open} + ${size}")
    if(together GREATER MOFAN_UNITY_SIZE AND open GREATER 0)
      string(JOIN "," joined ${unit})
      list(APPEND units ${joined})
      set(unit "")
    endif()
    foreach(rel ${${var}})
      list(LENGTH unit open)
      if(open EQUAL MOFAN_UNITY_SIZE)
        string(JOIN "," joined ${unit})
        list(APPEND units ${joined})
        set(unit "")
      endif()
      list(APPEND unit ${rel})
    endforeach()
  endforeach()
  if(unit)
    string(JOIN "," joined ${unit})
    list(APPEND units ${joined})
  endif()
  set(unit_files "")
  foreach(joined ${units})
    string(REPLACE "," ";" members "${joined}")
    set(body "// generated: the sources of one unity unit\n")
    foreach(rel ${members})
      string(APPEND body "#include \"${rel}\"\n")
    endforeach()
    # Named after its first source, so that the names of the other units
    # stay when one changes.
    list(GET members 0 first)
    string(REGEX REPLACE "\\.cpp$" "" first ${first})
    string(MAKE_C_IDENTIFIER "${first}" key)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${key}.cpp)
    # Written only when it changes, so a reconfigure rebuilds nothing.
    file(CONFIGURE OUTPUT ${file} CONTENT "${body}")
    list(APPEND unit_files ${file})
  endforeach()
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${unit_files} ${sources})
endfunction()

# Whether any of the targets uses Qt Widgets.
function(mofan_uses_widgets out)
  mofan_reaches(result "^Qt6::(.*Widgets|Charts|PrintSupport)$" ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The files of the current folder matching the patterns, down its subfolders
# except those with a CMakeLists.txt of their own (a library or test folder of
# their own, such as the editor's view layer inside the editor's folder).
function(mofan_own_files out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  file(GLOB_RECURSE nested LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(lists ${nested})
    get_filename_component(folder ${lists} DIRECTORY)
    list(FILTER files EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# mofan_library(<name> [WIDGETS] DEPS <targets...>)
#   name is the folder below src/ with '/' replaced by '_'. WIDGETS links Qt
#   Widgets (core and the widget-free layers must not).
function(mofan_library name)
  cmake_parse_arguments(ML "WIDGETS" "" "DEPS" ${ARGN})
  mofan_own_files(srcs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target mofan_${name})
  set(headers ${srcs})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  if(MOFAN_SHARED_LIBS)
    add_library(${target} SHARED ${headers})
    # A missing library in DEPS fails the link here, not in some executable
    # later (and keeps core from quietly using Qt Widgets).
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  else()
    add_library(${target} STATIC ${headers})
  endif()
  mofan_unity(${target} ${PROJECT_SOURCE_DIR}/src ${srcs})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ML_DEPS})
  target_compile_options(${target} PRIVATE ${MOFAN_PIC_FLAG})
  if(ML_WIDGETS)
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
  endif()
  mofan_uses_widgets(widgets ${ML_DEPS})
  if(ML_WIDGETS OR widgets)
    mofan_use_pch(${target} mofan_pch_widgets)
  else()
    mofan_use_pch(${target} mofan_pch_core)
  endif()
  mofan_header_check(${target} ${PROJECT_SOURCE_DIR}/src ${headers})
endfunction()

# mofan_module(<name> DEPS <targets...>)
#   A library the app loads at run time instead of linking it (see
#   platform/webview/web_engine_module.h): mofan_<name>, made of the folder's
#   sources except *_main.cpp, placed beside the app's executable. Only what
#   it marks for export is visible.
function(mofan_module name)
  cmake_parse_arguments(MM "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  set(target mofan_${name})
  add_library(${target} MODULE ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${MM_DEPS})
  target_compile_options(${target} PRIVATE ${MOFAN_PIC_FLAG})
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  mofan_use_pch(${target} mofan_pch_widgets)
  mofan_companion(${target})
endfunction()

# mofan_companion(<target>)
#   A module or program the app finds beside its executable at run time (the
#   web engine module and its helper). Tests that reach the web view layer get
#   it beside their executables too.
function(mofan_companion target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  set_property(GLOBAL APPEND PROPERTY MOFAN_COMPANIONS ${target})
endfunction()

# mofan_tests(<library> [LIBS <more targets>])
#   The *_test.cpp files below the current folder make one executable, named
#   after the folder below tests/ (tests/platform/editor is
#   test_platform_editor), compiled in unity units like a library. Each file
#   is still one test of its own, named after its path below tests/
#   (core/api/api_client_test), which runs the executable with
#   --mofan_test_file so that only that file's tests run, in a process of
#   their own. It links the library, the LIBS and the test support;
#   widget-free libraries get a main without QApplication.
function(mofan_tests name)
  cmake_parse_arguments(MT "" "" "LIBS" ${ARGN})
  mofan_own_files(tests ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  # Code finds its assets beside the executable, as in the app's build folder.
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/assets SYMBOLIC)
  set(libs ${MT_LIBS})
  if(TARGET mofan_${name})
    list(PREPEND libs mofan_${name})
  endif()
  mofan_uses_widgets(widgets ${libs})
  if(widgets)
    set(support mofan_test_support_widgets mofan_test_main_widgets)
    set(donor mofan_pch_tests_widgets)
  else()
    set(support mofan_test_support mofan_test_main)
    set(donor mofan_pch_tests)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" exe "test_${folder}")
  add_executable(${exe})
  mofan_unity(${exe} ${PROJECT_SOURCE_DIR}/tests ${tests})
  target_link_libraries(${exe} PRIVATE ${libs} ${support})
  target_compile_options(${exe} PRIVATE ${MOFAN_PIC_FLAG})
  mofan_use_pch(${exe} ${donor})
  # Only tests that declare a QObject of their own need moc.
  set(declares_qobject "")
  foreach(src ${tests})
    file(STRINGS ${src} found REGEX "Q_OBJECT|Q_GADGET")
    list(APPEND declares_qobject ${found})
  endforeach()
  if(NOT declares_qobject)
    set_target_properties(${exe} PROPERTIES AUTOMOC OFF)
  endif()
  mofan_reaches(webview "^mofan_platform_webview$" ${libs})
  get_property(companions GLOBAL PROPERTY MOFAN_COMPANIONS)
  if(webview AND companions)
    foreach(companion ${companions})
      get_target_property(type ${companion} TYPE)
      if(type STREQUAL "MODULE_LIBRARY")
        set(file ${CMAKE_SHARED_MODULE_PREFIX}${companion}${CMAKE_SHARED_MODULE_SUFFIX})
      else()
        set(file ${companion}${CMAKE_EXECUTABLE_SUFFIX})
      endif()
      file(CREATE_LINK ${PROJECT_BINARY_DIR}/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} SYMBOLIC)
    endforeach()
    add_dependencies(${exe} ${companions})
  endif()
  foreach(src ${tests})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${src})
    string(REGEX REPLACE "\\.cpp$" "" test ${rel})
    add_test(NAME ${test} COMMAND ${exe} --mofan_test_file=${rel})
    set_tests_properties(${test} PROPERTIES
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
