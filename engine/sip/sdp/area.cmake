# SDP negotiation reads descriptions with oSIP's SDP parser (libosipparser2).
if(NOT TARGET PkgConfig::LIBOSIP2)
  pkg_check_modules(LIBOSIP2 REQUIRED IMPORTED_TARGET libosip2)
endif()
target_link_libraries(zenu_engine PUBLIC PkgConfig::LIBOSIP2)
