pkg_check_modules(SRT REQUIRED IMPORTED_TARGET srt)
target_link_libraries(zenu_engine PUBLIC PkgConfig::SRT)
