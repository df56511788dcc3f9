# Fails on a view that makes a service of its own feature, naming file and
# line: a screen is handed its services by the feature's registration or the
# page that builds it, so that the run or a test chooses which.
#   cmake -D ROOT=<source folder> [-D EVERY=ON] [-D ALLOWED=<entries>] -P view_services.cmake
# EVERY=ON lists every site, the allowed ones too, then each file's count in
# the form of the lists below, and fails on none. ALLOWED ("<file> <count>"
# entries parted by commas) stands in for both lists below, for a tree other
# than this one.
#
# A view is a file below a `views/` folder of a feature (src/<feature>/views/,
# src/instant_creation/input/views/ ...). Its feature's services are the
# classes defined in a header below a `services/` folder of the same top
# folder of src/ (instant_creation/engine/services/ serves every view of
# instant_creation/), errors and unions (values) aside; a struct is a record.
# A site is
# - std::make_unique<S>, std::make_shared<S> or std::allocate_shared<S>,
# - new S,
# - a temporary, S(...) or S{...} (`PublishJobApi().createJob(...)`),
# - an object of type S: a variable or member `S api;`, `S api(...)`,
#   `S api {}`, `S api = ...`.
# A pointer, reference or shared_ptr to S, a forward declaration and a
# parameter taking an S are no site. Comments and the texts of strings are
# not read.
cmake_minimum_required(VERSION 3.25)

# The sites other features still keep (studio/ and studio_tasks/ keep none):
# "<file below src/> <count>".
# A file may hold that many and no more; when sites go, lower its count (or
# remove the entry): a count above the file's sites fails too, so the list
# only shrinks.
set(allowed_sites
  "article_templates/views/template_editor_dialog.h 1"
  "instant_creation/output/views/long_text_output.cpp 1"
  "publishing/views/publish_panel_controls.cpp 1"
  "settings/views/settings_pages.cpp 1")

if(DEFINED ALLOWED)
  string(REPLACE "," ";" allowed_sites "${ALLOWED}")
endif()

set(view_path "^([^/]+)/(.*/)?views/")
set(service_path "^([^/]+)/(.*/)?services/[^/]+\\.h$")
set(before "(^|[^A-Za-z0-9_:.~>])")

include(${CMAKE_CURRENT_LIST_DIR}/source_checks.cmake)

# The number of sites of service `name` in the line `code`.
function(count_sites out code name)
  set(type "(mofan::)?${name}")
  # A definition, a base or a friend names the class without making one.
  string(REGEX REPLACE "(class|struct|public|protected|private|virtual|friend) +${type}([^A-Za-z0-9_]|$)" " " code "${code}")
  # `new S(` is taken out before the temporary `S(` is looked for.
  count_matches(count "${code}"
    "(make_unique|make_shared|allocate_shared) *< *(const +)?${type} *>"
    "${before}new +${type}([^A-Za-z0-9_:<]|$)"
    "${before}${type} *[({]"
    "${before}${type} +[A-Za-z_][A-Za-z0-9_]* *([({=]|${semicolon})")
  set(${out} ${count} PARENT_SCOPE)
endfunction()

read_allowance(cmake/view_services.cmake allowed allowed_sites)

set(src ${ROOT}/src)
file(GLOB_RECURSE sources ${src}/*.h ${src}/*.cpp)
list(SORT sources)

# The services of each top folder: services_<top>.
set(features "")
foreach(source ${sources})
  file(RELATIVE_PATH rel ${src} ${source})
  if(NOT rel MATCHES "${service_path}")
    continue()
  endif()
  set(top "${CMAKE_MATCH_1}")
  file(STRINGS ${source} definitions REGEX "^class +[A-Za-z_][A-Za-z0-9_]*( +final)? *(:|{|$)")
  foreach(definition IN LISTS definitions)
    if(definition MATCHES "std::[a-z_]*(error|exception|argument)|Union *<")
      continue()
    endif()
    string(REGEX MATCH "^class +([A-Za-z_][A-Za-z0-9_]*)" ignored "${definition}")
    list(APPEND services_${top} "${CMAKE_MATCH_1}")
    list(APPEND features "${top}")
  endforeach()
endforeach()

set(found 0)
set(found_studio 0)
set(found_files "")
foreach(source ${sources})
  file(RELATIVE_PATH rel ${src} ${source})
  if(NOT rel MATCHES "${view_path}")
    continue()
  endif()
  set(top "${CMAKE_MATCH_1}")
  if(NOT top IN_LIST features)
    continue()
  endif()
  file(READ ${source} content)
  set(named "")
  foreach(name IN LISTS services_${top})
    if(content MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
      list(APPEND named "${name}")
    endif()
  endforeach()
  if(NOT named)
    continue()
  endif()
  read_code(${source})
  set(sites "")
  foreach(number RANGE 1 ${line_count})
    foreach(name IN LISTS named)
      string(FIND "${code_${number}}" "${name}" at)
      if(at EQUAL -1)
        continue()
      endif()
      count_sites(n "${code_${number}}" ${name})
      string(STRIP "${line_${number}}" shown)
      while(n GREATER 0)
        list(APPEND sites "src/${rel}:${number}: a view makes its feature's ${name}: ${shown}")
        math(EXPR n "${n} - 1")
      endwhile()
    endforeach()
  endforeach()

  record_sites("${rel}")
endforeach()

if(EVERY)
  list_every_site("service(s) made")
  return()
endif()
check_allowance(cmake/view_services.cmake "service(s) made"
  "view rule: a view takes its feature's services from the registration or the page that builds it, and makes none")
