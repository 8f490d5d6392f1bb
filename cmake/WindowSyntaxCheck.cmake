# The window's Windows build, checked on a machine that has no Qt for Windows
# (Debian has none for MinGW). With TARVO_WINDOW_SYNTAX_ONLY, a configure with
# the MinGW toolchain file generates the window and every library it links as
# the Windows build would (WIN32 in CMake, so each library's Windows file;
# _WIN32 and __MINGW32__ in the compiler), but each source is only parsed and
# type-checked (-fsyntax-only), against the build machine's Qt 6 headers, and
# nothing is archived or linked: there are no Qt libraries for Windows to link.
#
#   cmake -S . -B build-window-syntax -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DTARVO_WINDOW_SYNTAX_ONLY=ON -DTARVO_WERROR=ON
#   cmake --build build-window-syntax --target tarvoconfig
#
# Why the Linux headers are a fair stand-in: Qt's headers are one set for
# every platform and choose their branch from the compiler's own macros
# (_WIN32 gives Q_OS_WIN, __MINGW32__ gives Q_CC_MINGW), so the MinGW compiler
# reads Qt's Windows declarations: the Windows native interfaces, dllimport on
# every exported name, the Windows types. Only the generated feature lists
# (qconfig.h and each module's -config.h) are Linux's: where a header's branch
# hangs on a feature the two builds set differently (X11, D-Bus), the check
# reads Linux's branch, and the window uses none of those. The definitions
# Qt's targets hand their users on Windows are set below.
#
# moc is the build machine's: CMake hands it the MinGW compiler's predefined
# macros, so it reads our headers as the Windows build does, and its output
# is checked like any other source.

if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING OR NOT TARVO_WINDOW)
  message(FATAL_ERROR
    "TARVO_WINDOW_SYNTAX_ONLY checks the window's Windows build from another machine: "
    "configure with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake and TARVO_WINDOW on")
endif()

# The build machine's Qt, found through its own qtpaths.
find_program(TARVO_QTPATHS NAMES qtpaths6 qtpaths NO_CMAKE_FIND_ROOT_PATH REQUIRED)
function(tarvo_qt_query variable property)
  execute_process(COMMAND ${TARVO_QTPATHS} --query ${property}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} ${value} PARENT_SCOPE)
endfunction()
tarvo_qt_query(TARVO_QT_VERSION QT_VERSION)
tarvo_qt_query(TARVO_QT_HEADERS QT_INSTALL_HEADERS)
tarvo_qt_query(TARVO_QT_LIBEXECS QT_INSTALL_LIBEXECS)
if(NOT TARVO_QT_VERSION MATCHES "^6\\.([0-9]+)")
  message(FATAL_ERROR "${TARVO_QTPATHS} answers for Qt ${TARVO_QT_VERSION}, not Qt 6")
endif()
# What AUTOMOC needs to run moc: the Qt version and the moc target.
set(Qt6Core_VERSION_MAJOR 6)
set(Qt6Core_VERSION_MINOR ${CMAKE_MATCH_1})
message(STATUS "Window syntax check against the headers of Qt ${TARVO_QT_VERSION} in ${TARVO_QT_HEADERS}")
add_executable(Qt6::moc IMPORTED)
set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${TARVO_QT_LIBEXECS}/moc)

# One target per Qt module, headers only: its folder, the definition Qt's
# own target gives its users, and the modules its headers include.
function(tarvo_qt_headers module definition)
  set(folder ${TARVO_QT_HEADERS}/Qt${module})
  if(NOT IS_DIRECTORY ${folder})
    return()
  endif()
  add_library(Qt6::${module} INTERFACE IMPORTED)
  set_target_properties(Qt6::${module} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TARVO_QT_HEADERS};${folder}"
    INTERFACE_COMPILE_DEFINITIONS ${definition}
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
tarvo_qt_headers(Core QT_CORE_LIB)
tarvo_qt_headers(Gui QT_GUI_LIB Qt6::Core)
tarvo_qt_headers(Widgets QT_WIDGETS_LIB Qt6::Gui)
tarvo_qt_headers(Svg QT_SVG_LIB Qt6::Gui)
tarvo_qt_headers(SvgWidgets QT_SVGWIDGETS_LIB Qt6::Svg Qt6::Widgets)
foreach(module IN LISTS TARVO_QT_COMPONENTS)
  if(NOT TARGET Qt6::${module})
    message(FATAL_ERROR
      "the window syntax check has no Qt6::${module}: add it to cmake/WindowSyntaxCheck.cmake")
  endif()
endforeach()

# What Qt's targets hand their users on Windows: the wide Windows API
# (UNICODE, _UNICODE), the definitions of Qt's MinGW platform (WIN32,
# MINGW_HAS_SECURE_API), the narrowing check in connect() as on Linux, and,
# in a program, main() renamed to qMain() for Qt's entry point to call.
set_property(TARGET Qt6::Core APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
  UNICODE _UNICODE WIN32 MINGW_HAS_SECURE_API=1
  QT_NO_JAVA_STYLE_ITERATORS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>
  $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:QT_NEEDS_QMAIN>)

# The window's icon is compiled into it by Qt's resource compiler; its
# output is data and the same on every platform, so here it is left out.
function(qt_add_resources)
endfunction()
# So are its translations, compiled by lrelease into a resource.
function(qt_add_translations)
endfunction()

# Each source parsed and type-checked, warnings as the build sets them; the
# object file is an empty mark that it passed, so an unchanged source is not
# checked again. Nothing is archived or linked.
set(tarvo_mark "\"${CMAKE_COMMAND}\" -E touch")
set(CMAKE_CXX_COMPILE_OBJECT
  "<CMAKE_CXX_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -fsyntax-only <SOURCE>"
  "${tarvo_mark} <OBJECT>")
set(CMAKE_CXX_ARCHIVE_CREATE "${tarvo_mark} <TARGET>")
set(CMAKE_CXX_ARCHIVE_APPEND "${tarvo_mark} <TARGET>")
set(CMAKE_CXX_ARCHIVE_FINISH "${tarvo_mark} <TARGET>")
set(CMAKE_CXX_LINK_EXECUTABLE "${tarvo_mark} <TARGET>")
