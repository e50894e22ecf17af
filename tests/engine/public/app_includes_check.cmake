# What the application may include and link of the engine:
#   cmake -DCXX=<compiler> -DINCLUDES=<dirs joined by |> -DLIBS=<app's links joined by |>
#         -DHERE=<this folder> -P app_includes_check.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" libs "${LIBS}")
set(flags -std=c++17 -fsyntax-only)
foreach(dir IN LISTS includes)
  if(dir)
    list(APPEND flags -I${dir})
  endif()
endforeach()

execute_process(COMMAND ${CXX} ${flags} ${HERE}/public_include.cpp
                RESULT_VARIABLE rv ERROR_VARIABLE err)
if(NOT rv EQUAL 0)
  message(FATAL_ERROR "livelib.h does not compile with the application's include path:\n${err}")
endif()

execute_process(COMMAND ${CXX} ${flags} ${HERE}/internal_include.cpp
                RESULT_VARIABLE rv ERROR_VARIABLE err)
if(rv EQUAL 0)
  message(FATAL_ERROR "an internal engine header compiled with the application's include path")
endif()
if(NOT err MATCHES "rtp/receiver.h")
  message(FATAL_ERROR "the internal include failed for another reason:\n${err}")
endif()

# The shell reaches the engine through the binding, which links zenu_engine.
if(NOT "zenu_engine" IN_LIST libs AND NOT "zenu_binding" IN_LIST libs)
  message(FATAL_ERROR "the application links neither zenu_engine nor the binding: ${libs}")
endif()
foreach(lib IN LISTS libs)
  if(lib MATCHES "^zenu_engine_")
    message(FATAL_ERROR "the application links the engine area ${lib}")
  endif()
endforeach()
