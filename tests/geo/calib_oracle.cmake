# The calibration accuracy tests compare the models with an independent projection library,
# linked into the test program only (never into the packages).
pkg_check_modules(PROJ REQUIRED IMPORTED_TARGET proj)
target_link_libraries(test_geo PRIVATE PkgConfig::PROJ)
