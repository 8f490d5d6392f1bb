# What lupdate reads for the window's translations, and how; shared by the
# update step (src/ui) and the check that the .ts files are complete
# (tests/ui, cmake/CheckTranslations.cmake).
#
# The window's sources, and the control table whose checkbox captions are
# marked with TARVO_TRANSLATE_NOOP (read by lupdate as QT_TRANSLATE_NOOP).
set(TARVO_TRANSLATED_GLOBS
  src/ui/*.cpp src/ui/*.h
  src/app/*.cpp
  src/protocol/*.cpp)
# Russian is the texts' own language. No line numbers, so that the .ts
# changes only when a text does; texts gone from the sources go.
set(TARVO_LUPDATE_OPTIONS
  -source-language ru_RU -locations none -no-obsolete
  -tr-function-alias QT_TRANSLATE_NOOP+=TARVO_TRANSLATE_NOOP)
set(TARVO_TS_FILES ${PROJECT_SOURCE_DIR}/translations/tarvoconfig_en.ts)
