# Fails when a source file with a header beside it does not include that
# header first (by its path below src/ or tests/): the header then shows what
# the source needs before anything else, and a build with
# -DMOFAN_UNITY_BUILD=OFF checks that it compiles on its own.
#   cmake -D ROOT=<source folder> -P own_header_first.cmake
set(bad "")
foreach(base src tests/support)
  file(GLOB_RECURSE sources ${ROOT}/${base}/*.cpp)
  foreach(source ${sources})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
    if(NOT EXISTS ${header})
      continue()
    endif()
    file(RELATIVE_PATH rel ${ROOT}/${base} ${header})
    if(base STREQUAL "tests/support")
      set(rel "support/${rel}")
    endif()
    file(STRINGS ${source} includes REGEX "^#include ")
    list(GET includes 0 first)
    if(NOT first STREQUAL "#include \"${rel}\"")
      file(RELATIVE_PATH shown ${ROOT} ${source})
      list(APPEND bad "${shown}: first include is '${first}', not \"${rel}\"")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Each source includes its own header first:\n${text}")
endif()
