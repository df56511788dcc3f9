# What the build checks that read src/ line by line share (colour_literals,
# size_literals, view_services): a source's lines and code, counting the
# matches of a list of forms, and for the checks with per-file allowances the
# lists of allowed sites and what a tree breaks of them. Such a check fills,
# for each file below src/ with sites, `found_files`, `count_<file>` and
# `sites_<file>`.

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

# The text `content` as the list `lines`, one entry per line: semicolons,
# brackets and a backslash before the line's end would cut or join them.
macro(split_lines)
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REPLACE "[" "${open_bracket}" content "${content}")
  string(REPLACE "]" "${close_bracket}" content "${content}")
  string(REPLACE "\\\n" "\\ \n" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
endmacro()

# The number of matches of the forms in `text`, each form's taken out before
# the next is tried (so that the first of two overlapping forms counts).
function(count_matches out text)
  set(count 0)
  foreach(form IN LISTS ARGN)
    string(REGEX MATCHALL "${form}" hits "${text}")
    list(LENGTH hits n)
    math(EXPR count "${count} + ${n}")
    string(REGEX REPLACE "${form}" " _ " text "${text}")
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# The lines of `file`, 1 to `line_count`: `line_<n>` as written, `code_<n>`
# with the texts of strings and characters and the comments taken out.
macro(read_code file)
  file(READ ${file} content)
  split_lines()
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

# Fails when the list `problems` holds any, printing each on a line of its
# own, unwrapped, so that editors and terminals can jump to them; `rule` ends
# the failure ("size rule: ...").
function(fail_on problems rule)
  if(problems)
    foreach(problem IN LISTS problems)
      say("${problem}")
    endforeach()
    list(LENGTH problems count)
    message(FATAL_ERROR "${count} breach(es) of the ${rule}")
  endif()
endfunction()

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

# With EVERY=ON: every site, each file's count in the lists' form, then the
# sums, `noun` naming the sites; what follows `noun` ends the last line.
function(list_every_site noun)
  foreach(rel IN LISTS found_files)
    foreach(site IN LISTS sites_${rel})
      say("${site}")
    endforeach()
  endforeach()
  foreach(rel IN LISTS found_files)
    message("  \"${rel} ${count_${rel}}\"")
  endforeach()
  list(LENGTH found_files file_count)
  message("${found} ${noun} in ${file_count} file(s), ${found_studio} in src/studio and src/studio_tasks${ARGN}")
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

  fail_on("${problems}" "${rule}")
endfunction()
