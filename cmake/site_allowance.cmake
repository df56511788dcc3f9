# What the build checks with per-file allowances share (size_literals.cmake,
# view_services.cmake): reading a source's code line by line, the lists of
# allowed sites and what a tree breaks of them. A check fills, for each file
# below src/ with sites, `found_files`, `count_<file>` and `sites_<file>`.

# Stand-ins for the characters CMake's lists treat specially.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)

# Prints a line with the stand-ins put back.
function(say text)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "${open_bracket}" "[" text "${text}")
  string(REPLACE "${close_bracket}" "]" text "${text}")
  message("${text}")
endfunction()

# The lines of `file`, 1 to `line_count`: `line_<n>` as written, `code_<n>`
# with the texts of strings and characters and the comments taken out.
macro(read_code file)
  file(READ ${file} content)
  # One list entry per line: semicolons, brackets and a backslash before the
  # line's end would cut or join them.
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REPLACE "[" "${open_bracket}" content "${content}")
  string(REPLACE "]" "${close_bracket}" content "${content}")
  string(REPLACE "\\\n" "\\ \n" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(line_count 0)
  set(in_comment OFF)
  foreach(line IN LISTS lines)
    math(EXPR line_count "${line_count} + 1")
    set(line_${line_count} "${line}")
    string(REGEX REPLACE "'(\\\\.|[^'\\\\])'" "' '" code "${line}")
    string(REGEX REPLACE "\"(\\\\.|[^\"\\\\])*\"" "\"\"" code "${code}")
    if(in_comment)
      string(FIND "${code}" "*/" end)
      if(end EQUAL -1)
        set(code_${line_count} "")
        continue()
      endif()
      math(EXPR end "${end} + 2")
      string(SUBSTRING "${code}" ${end} -1 code)
      set(in_comment OFF)
    endif()
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " code "${code}")
    string(REGEX REPLACE "//.*$" "" code "${code}")
    string(FIND "${code}" "/*" start)
    if(NOT start EQUAL -1)
      string(SUBSTRING "${code}" 0 ${start} code)
      set(in_comment ON)
    endif()
    set(code_${line_count} "${code}")
  endforeach()
endmacro()

# Reads the "<file below src/> <count>" entries of the list `list` into
# <prefix>_files and <prefix>_<file>.
macro(read_allowance script prefix list)
  set(${prefix}_files "")
  foreach(entry IN LISTS ${list})
    string(REGEX MATCH "^([^ ]+) ([0-9]+)$" ok "${entry}")
    if(NOT ok)
      message(FATAL_ERROR "${script}: \"${entry}\" is no \"<file below src/> <count>\"")
    endif()
    list(APPEND ${prefix}_files "${CMAKE_MATCH_1}")
    set(${prefix}_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endforeach()
endmacro()

# Keeps the list `sites` of `path` (a file below src/; no sites, nothing
# kept) and adds them to `found` and, for a studio screen, `found_studio`.
macro(record_sites path)
  list(LENGTH sites count)
  if(count GREATER 0)
    math(EXPR found "${found} + ${count}")
    if("${path}" MATCHES "^(studio|studio_tasks)/")
      math(EXPR found_studio "${found_studio} + ${count}")
    endif()
    list(APPEND found_files "${path}")
    set(count_${path} ${count})
    set(sites_${path} "${sites}")
  endif()
endmacro()

# With EVERY=ON: every site, then each file's count in the lists' form.
function(list_every_site)
  foreach(rel IN LISTS found_files)
    foreach(site IN LISTS sites_${rel})
      say("${site}")
    endforeach()
  endforeach()
  foreach(rel IN LISTS found_files)
    message("  \"${rel} ${count_${rel}}\"")
  endforeach()
endfunction()

# Fails, naming each breach on a line of its own, where a file holds more
# sites than `allowed_sites` or `studio_sites_for_now` (read into the prefixes
# allowed and studio) let it, or fewer, or where an entry names a file
# without sites or one outside the studio screens in the studio block.
# `noun` names the sites ("size(s) as numbers"), `rule` the rule broken.
function(check_allowance script noun rule)
  set(problems "")
  foreach(rel IN LISTS found_files)
    if(rel IN_LIST allowed_files)
      set(allowed ${allowed_${rel}})
      set(list_name "allowed_sites")
    elseif(rel IN_LIST studio_files)
      set(allowed ${studio_${rel}})
      set(list_name "studio_sites_for_now")
    else()
      set(allowed 0)
      set(list_name "")
    endif()
    if(count_${rel} GREATER allowed)
      list(APPEND problems ${sites_${rel}})
      if(allowed GREATER 0)
        list(APPEND problems "src/${rel}: ${count_${rel}} ${noun}, ${list_name} allows ${allowed}: the new one is among those above")
      endif()
    elseif(count_${rel} LESS allowed)
      list(APPEND problems "${script}: src/${rel} has ${count_${rel}} ${noun} now, ${list_name} still allows ${allowed}: lower its count to ${count_${rel}}")
    endif()
  endforeach()
  foreach(prefix allowed studio)
    foreach(rel IN LISTS ${prefix}_files)
      if(NOT rel IN_LIST found_files)
        list(APPEND problems "${script}: src/${rel} has no ${noun} any more: remove its entry")
      endif()
      if(prefix STREQUAL "studio" AND NOT rel MATCHES "^(studio|studio_tasks)/")
        list(APPEND problems "${script}: src/${rel} is no studio screen: it has no place in studio_sites_for_now")
      endif()
    endforeach()
  endforeach()

  # One line each, unwrapped, so that editors and terminals can jump to them.
  if(problems)
    foreach(problem IN LISTS problems)
      say("${problem}")
    endforeach()
    list(LENGTH problems count)
    message(FATAL_ERROR "${count} breach(es) of the ${rule}")
  endif()
endfunction()
