# Fails on a size written as a number in src/, naming file and line: sizes
# come from the type and spacing steps (kit/theme/type_steps.h,
# spacing_steps.h) or from a named constant.
#   cmake -D ROOT=<source folder> [-D EVERY=ON] -P size_literals.cmake
# EVERY=ON lists every site, the allowed ones too, then each file's count in
# the form of the lists below, and fails on none.
#
# A site is
# - a call of setContentsMargins, setSpacing, setFixed* (Size, Width,
#   Height), setMinimumSize/Width/Height, addSpacing or setPixelSize whose
#   arguments hold a number other than 0 and 1 (1 is a hairline): `2` in
#   `kPad + 2`, `QMargins(8, 4, 8, 4)`, `std::max(w, 320)`; a number next to
#   `*` or `/` is a ratio, no size (`2 * kPadding`, `height() * 3 / 8`). A
#   call over several lines is read whole and named by its first line.
# - `.size = N` (a designated text size) with N a number other than 0.
# Neither counts inside a named constant: a declaration that starts a line
# (namespace scope, unindented) with constexpr or const (after inline or
# static), names a constant `kName` and runs to its semicolon, as the
# constant block at the top of a .cpp holds them. Comments and the texts of
# strings are not read.
cmake_minimum_required(VERSION 3.25)

# The sites kept outside the studio screens: "<file below src/> <count>".
# A file may hold that many and no more; when sites go, lower its count (or
# remove the entry): a count above the file's sites fails too, so the list
# only shrinks.
set(allowed_sites
  "agents_market/views/card_input_form.cpp 2"
  "file_compare/views/diff_panes_view.cpp 2"
  "file_compare/views/file_list_section.cpp 6"
  "file_compare/views/file_selection_panel.cpp 4"
  "file_compare/views/file_slot_view.cpp 2"
  "file_compare/views/original_text_view.cpp 1"
  "instant_creation/input/views/creation_preview_panel.cpp 3"
  "instant_creation/input/views/virtual_human_choice_list.cpp 1"
  "notifications/views/notification_detail_dialog.cpp 2"
  "notifications/views/notification_panel.cpp 1"
  "planned_creation/views/task_editor_dialog.cpp 1"
  "planned_creation/views/task_editor_form.cpp 2"
  "planned_creation/views/virtual_human_picker.cpp 4"
  "publishing/views/creation_document_area.cpp 2"
  "publishing/views/history/date_range_field.cpp 1"
  "scheduled_tasks/views/runner_indicator.cpp 1"
  "scheduled_tasks/views/runner_task_list.cpp 1"
  "scheduled_tasks/views/task_detail_parts.cpp 1"
  "virtual_humans/views/memory_rename_dialog.cpp 2"
  "virtual_humans/views/memory_selection_dialog.cpp 1"
  "virtual_humans/views/memory_upload_dialog.cpp 2"
  "virtual_humans/views/role_attribute_editor.cpp 2"
  "virtual_humans/views/virtual_human_generation_view.cpp 7"
  "workspace/views/new_document_buttons.cpp 1")

# FOR NOW ONLY: the studio screens (src/studio, src/studio_tasks) while they
# move onto the kit's steps and constants. Same rules as above; lower the
# counts as the sites go, and remove this block once it is empty. No file
# outside studio/ and studio_tasks/ belongs here.
set(studio_sites_for_now
  "studio/views/detail/studio_detail_page.cpp 23"
  "studio/views/detail/studio_overview_tab.cpp 30"
  "studio/views/detail/studio_settings_tab.cpp 42"
  "studio/views/detail/studio_system_capability_panel.cpp 13"
  "studio/views/generation/studio_generation_entry_card.cpp 1"
  "studio/views/home/studio_card.cpp 1"
  "studio/views/home/studio_home_header.cpp 1"
  "studio/views/members/member_list_view.cpp 1"
  "studio/views/members/virtual_human_dialog.cpp 2")

set(sizing_call "(^|[^A-Za-z0-9_])(setContentsMargins|setSpacing|setFixed(Size|Width|Height)|setMinimum(Size|Width|Height)|addSpacing|setPixelSize) *\\(")
set(any_call "(setContentsMargins|setSpacing|setFixed(Size|Width|Height)|setMinimum(Size|Width|Height)|addSpacing|setPixelSize) *\\(")
set(size_field "\\.size *= *[0-9.]")
set(number "[0-9]+(\\.[0-9]*)?|\\.[0-9]+")

include(${CMAKE_CURRENT_LIST_DIR}/source_checks.cmake)

# Whether `text` holds a number that is a size: identifiers (k2xl, 1.5f's f)
# and ratios are taken out first.
function(holds_size out text)
  string(REGEX REPLACE "[A-Za-z_][A-Za-z0-9_]*" "_" text "${text}")
  string(REGEX REPLACE "[*/] *(${number})" " " text "${text}")
  string(REGEX REPLACE "(${number}) *[*/]" " " text "${text}")
  string(REGEX MATCHALL "${number}" values "${text}")
  foreach(value IN LISTS values)
    if(NOT value MATCHES "^0*\\.?0*$" AND NOT value MATCHES "^0*1(\\.0*)?$")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# The sizing calls of `text` (read to five levels of parentheses inside)
# that hold a size: their count in `out`.
function(count_sizing_calls out text)
  set(count 0)
  while(text MATCHES "${sizing_call}")
    string(FIND "${text}" "${CMAKE_MATCH_0}" at)
    string(LENGTH "${CMAKE_MATCH_0}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 text)
    string(REGEX MATCH "^([^()]|\\(([^()]|\\(([^()]|\\(([^()]|\\([^()]*\\))*\\))*\\))*\\))*" arguments "${text}")
    holds_size(hit "${arguments}")
    if(hit)
      math(EXPR count "${count} + 1")
    endif()
  endwhile()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

function(open_parentheses out text)
  string(REGEX MATCHALL "\\(" opens "${text}")
  string(REGEX MATCHALL "\\)" closes "${text}")
  list(LENGTH opens o)
  list(LENGTH closes c)
  math(EXPR d "${o} - ${c}")
  set(${out} ${d} PARENT_SCOPE)
endfunction()

read_allowance(cmake/size_literals.cmake allowed allowed_sites)
read_allowance(cmake/size_literals.cmake studio studio_sites_for_now)

set(src ${ROOT}/src)
set(found 0)
set(found_studio 0)
set(found_fields 0)
set(found_files "")
file(GLOB_RECURSE sources ${src}/*.h ${src}/*.cpp)
list(SORT sources)
foreach(source ${sources})
  file(RELATIVE_PATH rel ${src} ${source})
  file(READ ${source} content)
  if(NOT content MATCHES "${any_call}[^;]*[1-9]" AND NOT content MATCHES "${size_field}")
    continue()
  endif()
  read_code(${source})
  set(in_constant OFF)
  set(pending "")   # a call still open at its line's end
  set(pending_line 0)
  set(sites "")
  foreach(number_of_line RANGE 1 ${line_count})
    set(code "${code_${number_of_line}}")
    set(line "${line_${number_of_line}}")
    if(code MATCHES "^((inline|static) +)*(constexpr|const) [^=]*[^A-Za-z0-9_]k[A-Z]")
      set(in_constant ON)
    endif()
    set(constant_line ${in_constant})
    string(FIND "${code}" "${semicolon}" ends)
    if(in_constant AND NOT ends EQUAL -1)
      set(in_constant OFF)
    endif()
    if(constant_line)
      set(pending "")
      continue()
    endif()

    if(code MATCHES "${size_field}")
      string(REGEX MATCHALL "\\.size *= *(${number})" fields "${code}")
      foreach(field IN LISTS fields)
        string(REGEX REPLACE "^\\.size *= *" "" value "${field}")
        if(NOT value MATCHES "^0*\\.?0*$")
          string(STRIP "${line}" shown)
          list(APPEND sites "src/${rel}:${number_of_line}: a text size as a number (name it in the constant block): ${shown}")
          math(EXPR found_fields "${found_fields} + 1")
        endif()
      endforeach()
    endif()

    if(pending STREQUAL "")
      if(NOT code MATCHES "${sizing_call}")
        continue()
      endif()
      set(pending_line ${number_of_line})
      string(STRIP "${line}" pending_shown)
      set(pending "${code}")
    else()
      string(APPEND pending " ${code}")
    endif()
    # The call's last line may open another call: read on until all close.
    string(REGEX REPLACE "^.*${sizing_call}" "(" last_call "${pending}")
    open_parentheses(open "${last_call}")
    if(open GREATER 0)
      continue()
    endif()
    count_sizing_calls(calls "${pending}")
    while(calls GREATER 0)
      list(APPEND sites "src/${rel}:${pending_line}: a size as a number in a sizing call: ${pending_shown}")
      math(EXPR calls "${calls} - 1")
    endwhile()
    set(pending "")
  endforeach()

  record_sites("${rel}")
endforeach()

if(EVERY)
  list_every_site("size(s) as numbers" "; ${found_fields} of them text sizes (.size = N)")
  return()
endif()
check_allowance(cmake/size_literals.cmake "size(s) as numbers"
  "size rule: a size is a type or spacing step (kit/theme/type_steps.h, spacing_steps.h) or a constant named in the file's constant block")
