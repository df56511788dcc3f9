# Runs cmake/coroutine_traps.cmake on the small tree beside this file and
# compares the lines it reports with the forms the tree holds.
#   cmake -D SOURCE=<project source folder> -P coroutine_traps_test.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -D ROOT=${CMAKE_CURRENT_LIST_DIR}/coroutine_traps -D FOLDERS=src
          -P ${SOURCE}/cmake/coroutine_traps.cmake
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(code EQUAL 0)
  message(FATAL_ERROR "the check passed a tree of traps:\n${out}")
endif()
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines INCLUDE REGEX "^src/")
set(expected
  "src/traps.cpp:4: "
  "src/traps.cpp:9: "
  "src/traps.cpp:15: "
  "src/traps.cpp:20: "
  "src/traps.cpp:25: ")
list(LENGTH lines got)
list(LENGTH expected wanted)
if(NOT got EQUAL wanted)
  message(FATAL_ERROR "${got} line(s) reported, ${wanted} expected:\n${out}")
endif()
foreach(line want IN ZIP_LISTS lines expected)
  string(FIND "${line}" "${want}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "\"${line}\" reported where \"${want}\" was expected:\n${out}")
  endif()
endforeach()
