# The calibration benchmark converts the same points with PROJ (libproj-dev) beside our models.
# The peer is linked into that benchmark program only, never into the libraries.
pkg_check_modules(PROJ QUIET IMPORTED_TARGET proj)
if(TARGET bench_calib AND PROJ_FOUND)
  target_link_libraries(bench_calib PRIVATE PkgConfig::PROJ)
  target_compile_definitions(bench_calib PRIVATE VEK_HAVE_PROJ=1)
endif()
