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
if(mofan_config STREQUAL "RELEASE")
  # A section per function, so that the app's link can put the functions a
  # start runs next to each other (src/app/startup_symbols.txt).
  add_compile_options(-ffunction-sections)
endif()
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

# Whether units take the precompiled headers. clang reads only what a unit
# uses of its header, which costs a unit a third to a half of parsing the
# headers. GCC maps the whole image (some 170 MB) into every compiler: with
# two compilers at a time that saves about a quarter of the CPU a unity unit
# costs, with eight it costs a quarter more than parsing the headers
# (measured on this code base), so with GCC the default follows the number
# of processors the build runs on.
cmake_host_system_information(RESULT mofan_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(mofan_pch_default ON)
elseif(mofan_cores GREATER 4)
  set(mofan_pch_default OFF)
else()
  set(mofan_pch_default ON)
endif()
option(MOFAN_PCH "Compile with precompiled headers" ${mofan_pch_default})

# A precompiled header is made once by a donor target with the fewest
# definitions and reused by every target whose definitions include them (GCC
# accepts extra macros, not missing ones). Beside the header, <donor>_sum
# writes the checksum that ccache hashes in place of the header's bytes.
function(mofan_pch_donor name)
  cmake_parse_arguments(PD "" "" "LIBS;HEADERS" ${ARGN})
  set(stub ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  file(WRITE ${stub} "// carries a precompiled header\nnamespace { [[maybe_unused]] int pchStub; }\n")
  # Built only for the targets that take its header.
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${stub})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${PD_LIBS})
  target_compile_options(${name} PRIVATE ${MOFAN_PIC_FLAG})
  target_precompile_headers(${name} PRIVATE ${PD_HEADERS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without the sources' times inside, a header ccache restores in another
    # clone is still accepted.
    target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir)
  set(args ${PROJECT_BINARY_DIR}/pch/${name}.args)
  file(GENERATE OUTPUT ${args} CONTENT
"-D$<JOIN:$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>,\n-D>
-I$<JOIN:$<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>,\n-I>
$<JOIN:$<TARGET_PROPERTY:${name},COMPILE_OPTIONS>,\n>
${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}
${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${mofan_config}}
")
  set(pch ${dir}/cmake_pch.hxx${CMAKE_PCH_EXTENSION})
  add_custom_command(OUTPUT ${pch}.sum
    COMMAND ${CMAKE_COMMAND} -D COMPILER=${CMAKE_CXX_COMPILER} -D ARGS=${args} -D HEADER=${dir}/cmake_pch.hxx
      -D PCH=${pch} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D BINARY_DIR=${PROJECT_BINARY_DIR}
      -P ${PROJECT_SOURCE_DIR}/cmake/pch_checksum.cmake
    DEPENDS ${pch} ${args} ${PROJECT_SOURCE_DIR}/cmake/pch_checksum.cmake
    COMMENT "Checksum of the precompiled header of ${name}")
  add_custom_target(${name}_sum DEPENDS ${pch}.sum)
endfunction()

# Reuses a donor's precompiled header (and waits for its checksum).
function(mofan_use_pch target donor)
  if(NOT MOFAN_PCH)
    return()
  endif()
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
# beside it is included first by that source (the test build/own_header_first
# keeps that rule); the others are checked here, each alone, with nothing
# before it but the widget-free precompiled set, so a header that leans on Qt
# Widgets or one of the project's headers without including it fails. The
# check is a syntax check by clang: with a precompiled header whose templates
# are instantiated once, a check costs a fraction of a compile by GCC. Without
# clang each header gets a GCC unit instead.
option(MOFAN_HEADER_CHECK "Compile every header on its own" ON)
find_program(MOFAN_CLANG clang++)

# The flags a header check of <target> is compiled with, as a list.
function(mofan_check_flags out target)
  set(${out}
    "-D$<JOIN:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,$<SEMICOLON>-D>"
    "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>"
    -std=c++2b -fPIC -w PARENT_SCOPE)
endfunction()

# The clang precompiled header of the header checks, made once from the
# widget-free set.
function(mofan_header_check_pch)
  if(TARGET mofan_header_check_pch)
    return()
  endif()
  set(dir ${PROJECT_BINARY_DIR}/header_check)
  set(list "")
  foreach(header ${MOFAN_PCH_CORE})
    string(APPEND list "#include ${header}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/core_pch.h CONTENT "${list}")
  mofan_check_flags(flags mofan_pch_core)
  add_custom_command(OUTPUT ${dir}/core.pch
    COMMAND ${MOFAN_CLANG} ${flags} -x c++-header ${dir}/core_pch.h -o ${dir}/core.pch
      -fpch-instantiate-templates -MD -MF ${dir}/core.pch.d -MT ${dir}/core.pch
    DEPFILE ${dir}/core.pch.d
    DEPENDS ${dir}/core_pch.h
    COMMAND_EXPAND_LISTS
    COMMENT "Precompiled header of the header checks")
  add_custom_target(mofan_header_check_pch DEPENDS ${dir}/core.pch)
endfunction()

# mofan_header_check(<target> <base folder> <headers...> [LIBS <targets>])
#   Adds <target>_headers checking each header without a source beside it;
#   the headers are included by their path below the base folder and see
#   what <target> (and the LIBS) see.
function(mofan_header_check target base)
  cmake_parse_arguments(HC "" "" "LIBS" ${ARGN})
  if(NOT MOFAN_HEADER_CHECK OR NOT HC_UNPARSED_ARGUMENTS)
    return()
  endif()
  set(headers "")
  foreach(header ${HC_UNPARSED_ARGUMENTS})
    string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
    if(NOT EXISTS ${source})
      list(APPEND headers ${header})
    endif()
  endforeach()
  if(NOT headers)
    return()
  endif()
  if(NOT MOFAN_CLANG)
    set(units "")
    foreach(header ${headers})
      file(RELATIVE_PATH rel ${base} ${header})
      set(unit ${PROJECT_BINARY_DIR}/header_check/${rel}.cpp)
      # Written only when it changes, so a reconfigure rebuilds nothing.
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n")
      list(APPEND units ${unit})
    endforeach()
    add_library(${target}_headers OBJECT ${units})
    set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF)
    target_link_libraries(${target}_headers PRIVATE ${target} ${HC_LIBS})
    target_compile_options(${target}_headers PRIVATE ${MOFAN_PIC_FLAG})
    mofan_use_pch(${target}_headers mofan_pch_core)
    return()
  endif()
  mofan_header_check_pch()
  set(pch ${PROJECT_BINARY_DIR}/header_check/core.pch)
  mofan_check_flags(flags ${target})
  foreach(lib ${HC_LIBS})
    list(APPEND flags "-D$<JOIN:$<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>,$<SEMICOLON>-D>"
      "-I$<JOIN:$<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
  endforeach()
  set(stamps "")
  foreach(header ${headers})
    file(RELATIVE_PATH rel ${base} ${header})
    set(stamp ${PROJECT_BINARY_DIR}/header_check/${rel}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${MOFAN_CLANG} ${flags} -include-pch ${pch} -fsyntax-only -x c++ ${header}
        -MD -MF ${stamp}.d -MT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPFILE ${stamp}.d
      DEPENDS ${header} ${pch}
      COMMAND_EXPAND_LISTS
      COMMENT "Checking that ${rel} compiles on its own")
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${target}_headers ALL DEPENDS ${stamps})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/unity.cmake)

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

# With Ninja, AUTOMOC reruns only when a header of its last depfile changes:
# a header added later gets no moc (undefined vtables at the link) until the
# build folder is cleaned. When a target's header list changes, its autogen
# stamp goes, so the next build runs AUTOMOC over the new list.
function(mofan_rerun_automoc_on_new_headers target)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.txt)
  string(JOIN "\n" now ${ARGN})
  set(before "")
  if(EXISTS ${list_file})
    file(READ ${list_file} before)
  endif()
  if(NOT before STREQUAL now)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${list_file} "${now}")
  endif()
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
  mofan_rerun_automoc_on_new_headers(${target} ${headers})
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
  # No shared precompiled header: it is made with default visibility, which
  # clang refuses in a hidden-visibility unit (and the module is a few files).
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
  # Code finds its assets beside the executable (icons, pictures), as the
  # tests and the app do; without them a benchmark times a view missing them.
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/assets SYMBOLIC)
  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(src ${benches})
    get_filename_component(base ${src} NAME_WE)
    add_executable(bench_${name}_${base} ${src})
    target_link_libraries(bench_${name}_${base} PRIVATE mofan_${name} benchmark::benchmark ${MB_LIBS})
    # The helpers the benchmarks share (benchmarks/support) by "support/...".
    target_include_directories(bench_${name}_${base} PRIVATE ${PROJECT_SOURCE_DIR}/benchmarks)
  endforeach()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(mofan_add_subfolders)
  cmake_parse_arguments(MS "" "" "EXCLUDE" ${ARGN})
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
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
