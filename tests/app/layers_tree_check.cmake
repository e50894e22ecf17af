# The program's layer rule on a scratch copy of the real tree: the copy passes, and an
# include against the rule, put into it, stops the check as it would stop the build.
#   cmake -DSOURCE=<source root> -DWORK=<scratch folder> -P layers_tree_check.cmake
cmake_minimum_required(VERSION 3.25)
set(tops binding kit live phonebook media video upload options shell)
list(JOIN tops "|" joined)
file(REMOVE_RECURSE ${WORK})
foreach(top IN LISTS tops ITEMS engine cmake)
  file(COPY ${SOURCE}/${top} DESTINATION ${WORK} PATTERN "*.ui" EXCLUDE PATTERN "*.png" EXCLUDE)
endforeach()
file(COPY ${SOURCE}/layers.cmake DESTINATION ${WORK})

function(run_check out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=${WORK}/layers.cmake -DROOT=${WORK}
                          -DPUBLIC=${WORK}/engine/include "-DTOPS=${joined}"
                          -P ${WORK}/cmake/ZenuLayersCheck.cmake
                  RESULT_VARIABLE rv ERROR_VARIABLE err)
  set(${out}_rv ${rv} PARENT_SCOPE)
  set(${out}_err "${err}" PARENT_SCOPE)
endfunction()

run_check(clean)
if(NOT clean_rv EQUAL 0)
  message(FATAL_ERROR "the tree as it is fails its own layer check:\n${clean_err}")
endif()

# Each case: a file, the line put at its top, the message expected.
set(cases
  "media/player/player.cpp|#include \"shell/mainwindow.h\"|of layer 'shell', which 'media' does not depend on"
  "phonebook/choosestation.cpp|#include \"media/recorder.h\"|of layer 'media', which 'phonebook' does not depend on"
  "kit/globals.cpp|#include \"live/live_window.h\"|of layer 'live', which 'kit' does not depend on"
  "live/live_base.cpp|#include \"shell/mainwindow.h\"|of layer 'shell', which 'live' does not depend on"
  "binding/clivelib.cpp|#include \"kit/globals.h\"|of layer 'kit', which 'binding' does not depend on"
  "options/options.cpp|#include \"engine/rtp/receiver.h\"|no layer owns 'engine/rtp'"
  "upload/upload_dialog.cpp|#include \"transfer_kit.h\"|no layer owns '.'")
set(failures "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expect)
  file(READ ${WORK}/${file} original)
  file(WRITE ${WORK}/${file} "${line}\n${original}")
  run_check(crossed)
  file(WRITE ${WORK}/${file} "${original}")
  if(crossed_rv EQUAL 0)
    string(APPEND failures "\n${file}: '${line}' was accepted")
  elseif(NOT crossed_err MATCHES "${expect}")
    string(APPEND failures "\n${file}: '${line}': expected '${expect}', got:\n${crossed_err}")
  endif()
endforeach()

# A new folder of sources that no layer owns.
file(WRITE ${WORK}/media/stray/stray.cpp "int stray;\n")
run_check(stray)
if(stray_rv EQUAL 0 OR NOT stray_err MATCHES "folder 'media/stray' holds sources but no layer owns it")
  string(APPEND failures "\nan undeclared folder was accepted:\n${stray_err}")
endif()
if(failures)
  message(FATAL_ERROR "layer check cases failed:${failures}")
endif()
