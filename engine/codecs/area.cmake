# Codec libraries behind the adapters of this folder.
pkg_check_modules(OPUS REQUIRED IMPORTED_TARGET opus)
pkg_check_modules(FDKAAC REQUIRED IMPORTED_TARGET fdk-aac)
pkg_check_modules(TWOLAME REQUIRED IMPORTED_TARGET twolame)
pkg_check_modules(MAD REQUIRED IMPORTED_TARGET mad)
target_link_libraries(zenu_engine PUBLIC PkgConfig::OPUS PkgConfig::FDKAAC PkgConfig::TWOLAME
                      PkgConfig::MAD)
