# Installing like a desktop program: the three programs, the desktop entry,
# the icon in the theme's sizes; `cpack -G DEB` makes a Debian package whose
# dependencies dpkg-shlibdeps reads off the binaries (the Qt and udev runtime
# libraries, never their -dev packages).
include(GNUInstallDirs)

set(TARVO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TARVO_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
add_executable(render_icon ${PROJECT_SOURCE_DIR}/tools/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
set(TARVO_ICON_PNGS)
foreach(size IN LISTS TARVO_ICON_SIZES)
  list(APPEND TARVO_ICON_PNGS ${TARVO_ICON_DIR}/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${TARVO_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVO_ICON_DIR}
  COMMAND render_icon ${PROJECT_SOURCE_DIR}/resources/tarvoconfig.svg ${TARVO_ICON_DIR}
          ${TARVO_ICON_SIZES}
  DEPENDS render_icon ${PROJECT_SOURCE_DIR}/resources/tarvoconfig.svg
  COMMENT "Rendering the icon at the theme's sizes")
add_custom_target(tarvo_icons ALL DEPENDS ${TARVO_ICON_PNGS})
foreach(size IN LISTS TARVO_ICON_SIZES)
  install(FILES ${TARVO_ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tarvoconfig.png)
endforeach()

install(TARGETS tarvoconfig tarvoconfig-cli tarvo-sim)
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvoconfig.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvoconfig.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME tarvoconfig)
set(CPACK_PACKAGE_VENDOR "tarvoConfig")
set(CPACK_PACKAGE_CONTACT "tarvoConfig developers <tarvoconfig@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration and service tool for the wearable safety device")
set(CPACK_PACKAGE_DESCRIPTION
    "Connects to the device over its serial port, reads and writes every setting, runs the
hardware tests, sets the log flags and shows the module versions. Includes the command-line
front end tarvoconfig-cli and the device simulator tarvo-sim.
Serial adapters belong to the group dialout: add yourself with
'sudo usermod -aG dialout $USER' and log in again.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarvoconfig)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
