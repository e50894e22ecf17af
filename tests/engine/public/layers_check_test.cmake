# Cases for the engine layer check: each declares a few areas over fixture folders
# and expects the check to pass or to stop with a message.
#   cmake -DMODULE=<ZenuLayers.cmake> -DWORK=<scratch folder> -P layers_check_test.cmake
cmake_minimum_required(VERSION 3.25)

set(failures "")
# layer_case(<name> <expected: "ok" or a message regex> <declarations>
#                 [<file> <text>]...)
function(layer_case name expect declarations)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/include/pub)
  file(WRITE ${root}/include/pub/open.h "#pragma once\n")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path text)
    file(WRITE ${root}/${path} "${text}\n")
  endwhile()
  file(WRITE ${root}/run.cmake
       "cmake_minimum_required(VERSION 3.25)\ninclude(${MODULE})\n${declarations}\n"
       "zenu_layer_check(${root} ${root}/include)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${root}/run.cmake
                  RESULT_VARIABLE rv OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "ok")
    if(NOT rv EQUAL 0)
      set(failures "${failures}\n${name}: rejected:\n${err}" PARENT_SCOPE)
    endif()
  elseif(rv EQUAL 0)
    set(failures "${failures}\n${name}: accepted, expected '${expect}'" PARENT_SCOPE)
  elseif(NOT err MATCHES "${expect}")
    set(failures "${failures}\n${name}: expected '${expect}', got:\n${err}" PARENT_SCOPE)
  endif()
endfunction()

set(chain "zenu_layer_declare(a DIRS a)
zenu_layer_declare(b DIRS b DEPENDS a)
zenu_layer_declare(c DIRS c c/sub DEPENDS b)")

layer_case(acyclic ok "${chain}"
  a/a.h "#pragma once"
  b/b.cpp "#include \"a/a.h\"\n#include \"b/b.h\""
  b/b.h "#pragma once"
  c/c.cpp "#include \"a/a.h\"\n#include \"pub/open.h\"\n#include \"c/sub/s.h\""
  c/sub/s.h "#include \"b/b.h\"")
layer_case(two_area_cycle "cycle: a -> b -> a"
  "zenu_layer_declare(a DIRS a DEPENDS b)\nzenu_layer_declare(b DIRS b DEPENDS a)"
  a/a.h "#pragma once")
layer_case(self_cycle "cycle: a -> a" "zenu_layer_declare(a DIRS a DEPENDS a)"
  a/a.h "#pragma once")
layer_case(long_cycle "cycle: b -> c -> d -> b"
  "zenu_layer_declare(a DIRS a)
zenu_layer_declare(b DIRS b DEPENDS a c)
zenu_layer_declare(c DIRS c DEPENDS d)
zenu_layer_declare(d DIRS d DEPENDS b)"
  a/a.h "#pragma once")
layer_case(unknown_dependency "depends on 'x', which is not declared"
  "zenu_layer_declare(a DIRS a DEPENDS x)" a/a.h "#pragma once")
layer_case(folder_twice "owned by 'a' and 'b'"
  "zenu_layer_declare(a DIRS a)\nzenu_layer_declare(b DIRS a)" a/a.h "#pragma once")
layer_case(upward_include "a/a.cpp includes \"b/b.h\" of layer 'b', which 'a' does not depend on"
  "${chain}" a/a.cpp "#include \"b/b.h\"" b/b.h "#pragma once")
layer_case(sibling_include "includes \"c/c.h\" of layer 'c', which 'b' does not depend on"
  "zenu_layer_declare(a DIRS a)
zenu_layer_declare(b DIRS b DEPENDS a)
zenu_layer_declare(c DIRS c DEPENDS a)"
  b/b.h "#include \"c/c.h\"" c/c.h "#pragma once")
layer_case(subfolder_of_upper_area "includes \"c/sub/s.h\" of layer 'c'"
  "${chain}" b/b.h "#include \"c/sub/s.h\"" c/sub/s.h "#pragma once")
layer_case(unowned_folder "no layer owns 'elsewhere'"
  "${chain}" a/a.h "#include \"elsewhere/e.h\"")

if(failures)
  message(FATAL_ERROR "layer check cases failed:${failures}")
endif()
