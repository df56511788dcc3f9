# Fails on a colour literal in src/ outside src/kit/theme/, naming file and
# line: screens read their colours from the theme (status roles, fixed
# colours, the features' palettes), so both modes follow it. A colour literal
# is a hex text ("#F44336", "#000"), a 6- or 8-digit hex number (0xFFF44336),
# QColor(r, g, b), QColor{...}, QColor name(...), QColor("..."), qRgb(),
# qRgba(), QColor::fromRgb(r, g, b) and its kin, a style sheet's rgb() or
# rgba() with numbers or a colour name, or a named Qt colour (Qt::white).
# Qt::transparent is no colour: it clears. Comments are not read.
#   cmake -D ROOT=<source folder> [-D EVERY=ON] -P colour_literals.cmake
# EVERY=ON lists every literal, the allowed ones too, and fails on none.
#
# The features' palettes (kit/theme/palettes/) keep literals where a value
# is no base role yet; their literals (each one, two on a line count two)
# may not outnumber palette_literals. That number only goes down: lower it
# to the new count when palettes take base roles or merge, never raise it.
cmake_minimum_required(VERSION 3.25)

set(palette_literals 290)

# Places that keep literals: a path below src/ (a folder ends in "/") and why.
# An entry that matches no literal any more fails the test too.
set(allowed_places
  "platform/pdf/"
    "PDF output: pages are printed black on white whatever the screen's mode"
  "workspace/services/markdown_pdf_converter.cpp"
    "PDF output: the converter's code boxes and links on the white page"
  "platform/editor/commands/standard_command_shortcuts.cpp"
    "document data: the highlight colour the command stores, in the documents' notation"
  "instant_creation/charts/models/"
    "chart data: the charts' colour notation, its parsing and the default of a missing colour"
  "platform/webview/web_view.cpp"
    "below the theme (platform/webview may not include kit): a page's white ground before it paints"
  "platform/video/mpv_player.cpp"
    "video frames: the bars beside the picture are black, as in any player"
  "media/services/cover_crop.cpp"
    "an uploaded picture: the cover is letterboxed in black"
  "kit/dropdown/dropdown_item_model.cpp"
    "no colour: a hash seed")

# Text that is no colour choice wherever it stands, and why.
set(allowed_text
  "(fill|stroke)=\\\\\"#000\\\\\""
    "SVG glyphs: SvgIcon tints the shape, the black is its mask")

set(hex "[0-9A-Fa-f]")
set(end "([^0-9A-Za-z_]|$)")
set(css_names "white|black|red|green|blue|gray|grey|yellow|orange")
set(qt_names "white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray")
set(qt_dark_names "darkRed|darkGreen|darkBlue|darkCyan|darkMagenta|darkYellow|color0|color1")
set(literal
  "#${hex}${hex}${hex}(${hex}${hex}${hex}(${hex}${hex})?)?${end}"
  "0[xX]${hex}${hex}${hex}${hex}${hex}${hex}(${hex}${hex})?${end}"
  "QColor *[({] *[0-9]"
  "QColor +[A-Za-z_][A-Za-z0-9_]* *[({] *[0-9]"
  "QColor *\\( *\""
  "qRgba?\\("
  "::from(Rgb|Rgba|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk) *\\( *[0-9]"
  "rgba?\\( *[0-9]"
  "[\";{] *(color|background|background-color|border-color) *: *(${css_names})([^0-9A-Za-z_-]|$)"
  "Qt::(${qt_names}|${qt_dark_names})${end}")
# CMake's expressions take few groups: each form is tried on its own.
function(has_literal out text)
  foreach(form IN LISTS literal)
    if(text MATCHES "${form}")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# The number of colour literals in `text`: a call with its arguments first,
# so that QColor(0xFF000000) or QColor("#000") counts once.
function(count_literals out text)
  count_matches(count "${text}"
    "QColor *[({] *[0-9\"][^(){}]*[)}]"
    "QColor +[A-Za-z_][A-Za-z0-9_]* *[({] *[0-9][^(){}]*[)}]"
    "qRgba?\\([^()]*\\)"
    "::from(Rgb|Rgba|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk) *\\( *[0-9][^()]*\\)"
    ${literal})
  set(${out} ${count} PARENT_SCOPE)
endfunction()

list(LENGTH allowed_places place_count)
math(EXPR last_place "${place_count} - 1")
list(LENGTH allowed_text text_count)
math(EXPR last_text "${text_count} - 1")

include(${CMAKE_CURRENT_LIST_DIR}/source_checks.cmake)

set(src ${ROOT}/src)
set(problems "")
set(found 0)
set(used_places "")
set(found_in_palettes 0)
file(GLOB_RECURSE sources ${src}/*.h ${src}/*.cpp)
list(SORT sources)
foreach(source ${sources})
  file(RELATIVE_PATH rel ${src} ${source})
  set(palette OFF)
  if(rel MATCHES "^kit/theme/palettes/")
    set(palette ON)
  elseif(rel MATCHES "^kit/theme/")
    continue()
  endif()
  file(READ ${source} content)
  has_literal(any "${content}")
  if(NOT any)
    continue()
  endif()
  set(place "")
  foreach(i RANGE 0 ${last_place} 2)
    list(GET allowed_places ${i} candidate)
    string(FIND "${rel}" "${candidate}" at)
    if(at EQUAL 0 AND (candidate MATCHES "/$" OR rel STREQUAL candidate))
      set(place "${candidate}")
    endif()
  endforeach()
  split_lines()
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "(^|[ \t])//.*$" "" code "${line}")
    if(code MATCHES "^[ \t]*\\*")
      continue() # inside a block comment
    endif()
    if(NOT EVERY)
      foreach(i RANGE 0 ${last_text} 2)
        list(GET allowed_text ${i} pattern)
        string(REGEX REPLACE "${pattern}" "" code "${code}")
      endforeach()
    endif()
    has_literal(hit "${code}")
    if(NOT hit)
      continue()
    endif()
    math(EXPR found "${found} + 1")
    string(STRIP "${line}" shown)
    if(palette)
      count_literals(n "${code}")
      math(EXPR found_in_palettes "${found_in_palettes} + ${n}")
    endif()
    if(EVERY)
      say("src/${rel}:${number}: ${shown}")
    elseif(palette)
    elseif(place)
      list(APPEND used_places "${place}")
    else()
      list(APPEND problems "src/${rel}:${number}: a colour literal outside kit/theme: ${shown}")
    endif()
  endforeach()
endforeach()

if(EVERY)
  message("${found} line(s) with a colour literal; ${found_in_palettes} colour literal(s) in kit/theme/palettes/")
  return()
endif()
if(found_in_palettes GREATER palette_literals)
  list(APPEND problems "src/kit/theme/palettes/: ${found_in_palettes} colour literal(s), palette_literals allows ${palette_literals}: take the new values from base roles (EVERY=ON lists the lines)")
elseif(found_in_palettes LESS palette_literals)
  message("cmake/colour_literals.cmake: src/kit/theme/palettes/ has ${found_in_palettes} colour literal(s), lower palette_literals to that")
endif()
foreach(i RANGE 0 ${last_place} 2)
  list(GET allowed_places ${i} candidate)
  if(NOT candidate IN_LIST used_places)
    list(APPEND problems
      "cmake/colour_literals.cmake: the allowed place \"${candidate}\" holds no colour literal any more: remove it")
  endif()
endforeach()

fail_on("${problems}" "colour rule: a colour is named in src/kit/theme/ (a status role, a fixed colour or the feature's palette)")
