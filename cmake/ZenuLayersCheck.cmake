cmake_minimum_required(VERSION 3.25)
# Build-time run of the layer check over the current sources:
#   cmake -DLAYERS=<declarations> -DROOT=<source root> -DPUBLIC=<public include folder>
#         [-DTOPS=<top folders joined by |>] [-DSTAMP=<file written on success>] -P ZenuLayersCheck.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ZenuLayers.cmake)
include(${LAYERS})
string(REPLACE "|" ";" tops "${TOPS}")
zenu_layer_check(${ROOT} ${PUBLIC} ${tops})
if(STAMP)
  file(TOUCH ${STAMP})
endif()
