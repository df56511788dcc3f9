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
