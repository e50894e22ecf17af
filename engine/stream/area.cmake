pkg_check_modules(SHOUT REQUIRED IMPORTED_TARGET shout)
pkg_check_modules(SRT REQUIRED IMPORTED_TARGET srt)
target_link_libraries(zenu_engine PUBLIC PkgConfig::SHOUT PkgConfig::SRT)
