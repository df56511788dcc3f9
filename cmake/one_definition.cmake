# Fails when a class or function of the project is defined in two of its
# libraries. With shared libraries the dynamic linker would silently bind every
# user to one of them (a second ImagePreviewDialog once took over the first's
# vtable); a static link of both fails.
#   cmake -D BUILD=<build folder> -D NM=<nm> -P one_definition.cmake
file(GLOB_RECURSE libraries ${BUILD}/src/*.so ${BUILD}/src/*.a)
list(FILTER libraries INCLUDE REGEX "/libmofan_[a-z_]+\\.(so|a)$")
if(NOT libraries)
  message(FATAL_ERROR "No libraries of the project below ${BUILD}/src")
endif()
set(where "")
set(clashes "")
foreach(library ${libraries})
  if(library MATCHES "\\.so$")
    set(dynamic --dynamic)
  else()
    set(dynamic "")
  endif()
  # Strong definitions only: text, data, bss and read-only data. Inline
  # functions and templates are weak (W, V, u) and may appear in many.
  execute_process(COMMAND ${NM} ${dynamic} --defined-only --demangle --format=posix ${library}
    OUTPUT_VARIABLE symbols ERROR_QUIET)
  string(REGEX MATCHALL "(^|\n)mofan::[^\n]* [TDBR] " strong "${symbols}")
  get_filename_component(name ${library} NAME)
  foreach(line ${strong})
    string(REGEX REPLACE "^\n?(.*) [TDBR] $" "\\1" symbol "${line}")
    string(MD5 key "${symbol}")
    if(DEFINED seen_${key} AND NOT seen_${key} STREQUAL name)
      list(APPEND clashes "${symbol}: ${seen_${key}} and ${name}")
    endif()
    set(seen_${key} ${name})
  endforeach()
endforeach()
if(clashes)
  list(REMOVE_DUPLICATES clashes)
  list(JOIN clashes "\n" text)
  message(FATAL_ERROR "Defined in two libraries (rename one):\n${text}")
endif()
