# Fails, naming file and line, on the forms of an await that GCC 12
# miscompiles (docs/PITFALLS.md, "GCC 12 and coroutines"); clang, which builds
# the suite, compiles them right, so only the Release app would show them:
# - a lambda written in the awaited expression (`co_await f([x] { ... })`):
#   destroyed twice, its captures released once too often;
# - a conditional expression in an awaited statement (`co_await f(c ? a : b)`,
#   `x ? co_await a() : b`): its temporary freed early, or a double free;
# - a braced temporary awaited in place (`co_await Awaiter{...}`).
#   cmake -D ROOT=<source folder> [-D FOLDERS=<folders below ROOT>] -P coroutine_traps.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/source_checks.cmake)

if(NOT DEFINED FOLDERS)
  set(FOLDERS src tests benchmarks fuzz)
endif()
# How far an awaited statement is read on; longer ones are not this tree's.
set(statement_lines 12)
set(lambda "[(,{=] *${open_bracket}[^${open_bracket}${close_bracket}]*${close_bracket} *(\\(|{|mutable|->)")

set(problems "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} awaits REGEX "co_await")
    if(NOT awaits)
      continue()
    endif()
    file(RELATIVE_PATH rel ${ROOT} ${source})
    # The check's own fixture holds the traps on purpose.
    if(rel MATCHES "^tests/build_checks/")
      continue()
    endif()
    read_code(${source})
    foreach(n RANGE 1 ${line_count})
      if(NOT code_${n} MATCHES "(^|[^A-Za-z0-9_])co_await([^A-Za-z0-9_]|$)")
        continue()
      endif()
      # The statement: back to the last `;`, `{` or `}` before the await,
      # on to the first `;` after it (a lambda's introducer comes before its
      # body's first `;`).
      string(REGEX REPLACE "(^|[^A-Za-z0-9_])co_await([^A-Za-z0-9_].*)?$" "\\1" lead "${code_${n}}")
      string(REGEX REPLACE "^.*[${semicolon}{}]" "" head "${lead}")
      set(before "")
      if(head STREQUAL "${lead}")
        set(k ${n})
        while(k GREATER 1)
          math(EXPR k "${k} - 1")
          if(code_${k} MATCHES "[${semicolon}{}]")
            string(REGEX REPLACE "^.*[${semicolon}{}]" "" part "${code_${k}}")
            set(before "${part} ${before}")
            break()
          endif()
          set(before "${code_${k}} ${before}")
        endwhile()
      endif()
      string(REGEX REPLACE "^.*(^|[^A-Za-z0-9_])co_await" "" after "${code_${n}}")
      set(k ${n})
      set(taken 0)
      while(NOT after MATCHES "${semicolon}" AND k LESS line_count AND taken LESS statement_lines)
        math(EXPR k "${k} + 1")
        math(EXPR taken "${taken} + 1")
        set(after "${after} ${code_${k}}")
      endwhile()
      string(REGEX REPLACE "${semicolon}.*$" "" awaited "${after}")
      set(statement_head "${before} ${head}")
      set(where "${rel}:${n}: ${line_${n}}")
      if(awaited MATCHES "${lambda}")
        list(APPEND problems "${where}\n  a lambda written in an awaited call: name it before the await")
      elseif("${statement_head} ${awaited}" MATCHES "\\?")
        list(APPEND problems "${where}\n  a conditional expression in an awaited statement: name its value before the await")
      elseif(awaited MATCHES "^ *[A-Za-z_][A-Za-z0-9_:<>]* *{")
        list(APPEND problems "${where}\n  a braced temporary awaited in place: name the awaiter, then await it")
      endif()
    endforeach()
  endforeach()
endforeach()

fail_on("${problems}" "coroutine rules of docs/PITFALLS.md")
