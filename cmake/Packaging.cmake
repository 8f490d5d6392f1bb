# Installing like a desktop program: the three programs with their manual
# pages, the desktop entry, the icon in the theme's sizes, the copyright and
# the changelog; `cpack -G DEB` makes a Debian package whose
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

# Whoever ships the package answers for it: the address goes into the
# package's Maintainer field and its changelog. A made-up host such as
# localhost is refused; the default's .invalid says plainly that nobody has
# been named yet.
set(TARVO_PACKAGE_MAINTAINER "tarvoConfig developers <packages@tarvoconfig.invalid>"
    CACHE STRING "Name <address> of the Debian package's maintainer")
if(NOT TARVO_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "TARVO_PACKAGE_MAINTAINER must read \"Name <user@host.domain>\", "
                      "not \"${TARVO_PACKAGE_MAINTAINER}\"")
endif()

find_program(TARVO_GZIP gzip REQUIRED)

# A manual page for each program, made from its own --help at build time so
# that the two never differ. The window answers --help without a display.
option(TARVO_MAN_PAGES "Make the programs' manual pages with help2man" ON)
if(TARVO_MAN_PAGES)
  find_program(TARVO_HELP2MAN help2man)
  if(NOT TARVO_HELP2MAN)
    message(FATAL_ERROR "help2man makes the manual pages: install it (scripts/bootstrap) "
                        "or configure with -DTARVO_MAN_PAGES=OFF")
  endif()
  set(TARVO_MAN_DIR ${PROJECT_BINARY_DIR}/man)
  set(TARVO_MAN_PAGES_BUILT)
  foreach(entry IN ITEMS
          "tarvoconfig|configure the wearable safety device over its serial port"
          "tarvoconfig-cli|run the device's operations and profiles from the command line"
          "tarvo-sim|simulate the wearable safety device on a pseudo-terminal")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    set(page ${TARVO_MAN_DIR}/${program}.1.gz)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVO_MAN_DIR}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
              ${TARVO_HELP2MAN} --no-info --section=1
              --version-string=${PROJECT_VERSION} --name=${summary}
              --output=${TARVO_MAN_DIR}/${program}.1 $<TARGET_FILE:${program}>
      COMMAND ${TARVO_GZIP} -9nf ${TARVO_MAN_DIR}/${program}.1
      DEPENDS ${program}
      COMMENT "Making the manual page of ${program}"
      VERBATIM)
    list(APPEND TARVO_MAN_PAGES_BUILT ${page})
  endforeach()
  add_custom_target(tarvo_man_pages ALL DEPENDS ${TARVO_MAN_PAGES_BUILT})
  install(FILES ${TARVO_MAN_PAGES_BUILT} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Debian's place for a package's copyright and changelog, the changelog
# compressed as Debian's tools would (-9n: no name, no time stamp).
set(TARVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tarvoconfig)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${TARVO_GZIP} -9nc ${PROJECT_BINARY_DIR}/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(tarvo_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${TARVO_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvoconfig.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvoconfig.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The configuration files' type, which the desktop entry opens.
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarvoconfig-profile.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tarvoconfig.xml)

set(CPACK_PACKAGE_NAME tarvoconfig)
set(CPACK_PACKAGE_VENDOR "tarvoConfig")
set(CPACK_PACKAGE_CONTACT "${TARVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration and service tool for the wearable safety device")
# Debian's tools show the description in 80 columns: each line at most 79
# characters with the leading blank the control file adds.
set(CPACK_PACKAGE_DESCRIPTION
    "Connects to the device over its serial port, reads and writes every setting,
runs the hardware tests, sets the log flags and shows the module versions.
Includes the command-line front end tarvoconfig-cli and the device simulator
tarvo-sim.
Serial adapters belong to the group dialout: add yourself with
'sudo usermod -aG dialout $USER' and log in again.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarvoconfig)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (an edit's context menu, the file dialog) in Russian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_STRIP_FILES ON)
include(CPack)
