# The SIP user agent is built over libosip2 (parser, SDP, transactions, dialogs).
pkg_check_modules(OSIP2 REQUIRED IMPORTED_TARGET libosip2)
target_link_libraries(zenu_engine PUBLIC PkgConfig::OSIP2)
