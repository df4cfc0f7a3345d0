# Installs the libraries, the public headers under include/vek/, a CMake package
# (find_package(vek) gives vek::platform, vek::support, vek::chempack, vek::geopack, vek::guipack)
# and one pkg-config file per library.
include(CMakePackageConfigHelpers)

get_property(vek_libs GLOBAL PROPERTY VEK_LIBRARIES)
install(TARGETS ${vek_libs} EXPORT vekTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vek)

foreach(dir platform support chem geo gui resources)
  install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vek/${dir}
    FILES_MATCHING PATTERN "*.h"
    PATTERN "detail" EXCLUDE
    PATTERN "*_internal.h" EXCLUDE
    PATTERN "*_p.h" EXCLUDE)
endforeach()

install(EXPORT vekTargets NAMESPACE vek:: FILE vekTargets.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vek)
configure_package_config_file(cmake/vekConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/vekConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vek)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/vekConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vekConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/vekConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vek)

# pkg-config: one file per library, each requiring the libraries it builds on.
set(pc_requires_vekplatform "")
set(pc_requires_veksupport "vekplatform")
set(pc_requires_vekchempack "veksupport")
set(pc_requires_vekgeopack "veksupport")
set(pc_requires_vekguipack "veksupport")
foreach(lib ${vek_libs})
  set(VEK_PC_NAME ${lib})
  set(VEK_PC_REQUIRES ${pc_requires_${lib}})
  configure_file(cmake/vek.pc.in ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${lib}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
