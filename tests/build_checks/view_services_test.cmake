# Runs cmake/view_services.cmake on the small tree beside this file and
# compares the lines it reports with what each case expects.
#   cmake -D SOURCE=<project source folder> -P view_services_test.cmake
cmake_minimum_required(VERSION 3.25)

set(fixture ${CMAKE_CURRENT_LIST_DIR}/view_services)

# The tree's sites: makes of its feature's ShopApi in a view, one of them in
# a nested folder's view. Pointers, references, forward declarations,
# parameters, comments, strings, records, errors, the registration's make
# and another feature's view make none.
set(made "a view makes its feature's ShopApi: ")
set(every_site
  "src/shop/checkout/views/pay_view.cpp:10: ${made}auto api = std::make_unique<ShopApi>()"
  "src/shop/views/cart_view.cpp:9: ${made}std::shared_ptr<ShopApi> api_ = std::make_shared<ShopApi>()"
  "src/shop/views/cart_view.cpp:10: ${made}std::unique_ptr<ShopApi> spare_ {new ShopApi()}"
  "src/shop/views/cart_view.cpp:11: ${made}ShopApi own_"
  "src/shop/views/cart_view.cpp:14: ${made}int count() { return ShopApi().fetch(ShopQuery{})"
  "src/shop/views/cart_view.cpp:17: ${made}mofan::ShopApi api {}")
set(cart_sites ${every_site})
list(REMOVE_AT cart_sites 0)
set(exact "shop/views/cart_view.cpp 5,shop/checkout/views/pay_view.cpp 1")

# A case: its name, the allowance (entries parted by commas), PASS or FAIL,
# and the beginnings of the lines it reports, in their order.
function(expect name allowance outcome)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -D ROOT=${fixture} "-DALLOWED=${allowance}" -P ${SOURCE}/cmake/view_services.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if((outcome STREQUAL "PASS") AND NOT (code EQUAL 0))
    message(SEND_ERROR "${name}: the check failed:\n${out}")
    return()
  elseif((outcome STREQUAL "FAIL") AND (code EQUAL 0))
    message(SEND_ERROR "${name}: the check passed:\n${out}")
    return()
  endif()
  # The reported lines are those naming a file; semicolons would cut them.
  string(REPLACE ";" "," out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  list(FILTER lines INCLUDE REGEX "^(src|cmake)/")
  list(LENGTH lines got)
  list(LENGTH ARGN wanted)
  if(NOT got EQUAL wanted)
    message(SEND_ERROR "${name}: ${got} line(s) reported, ${wanted} expected:\n${out}")
    return()
  endif()
  foreach(line expected IN ZIP_LISTS lines ARGN)
    string(FIND "${line}" "${expected}" at)
    if(NOT at EQUAL 0)
      message(SEND_ERROR "${name}: \"${line}\" reported where \"${expected}\" was expected")
    endif()
  endforeach()
endfunction()

expect("no allowance" "" FAIL ${every_site})
expect("the exact counts" "${exact}" PASS)
expect("one site more than allowed" "shop/views/cart_view.cpp 4,shop/checkout/views/pay_view.cpp 1" FAIL
  ${cart_sites}
  "src/shop/views/cart_view.cpp: 5 service(s) made, allowed_sites allows 4: the new one is among those above")
expect("a count above the sites" "shop/views/cart_view.cpp 6,shop/checkout/views/pay_view.cpp 1" FAIL
  "cmake/view_services.cmake: src/shop/views/cart_view.cpp has 5 service(s) made now, allowed_sites still allows 6: lower its count to 5")
expect("an entry for a view that makes none" "${exact},shop/views/cart_badge.h 1" FAIL
  "cmake/view_services.cmake: src/shop/views/cart_badge.h has no service(s) made any more: remove its entry")
