# Writes the numbered migration files into one C++ source, so the program
# carries its schema. Run as: cmake -DOUTPUT=file.cpp -DINPUTS="a.sql;b.sql" -P
set(body "")
foreach(input IN LISTS INPUTS)
  get_filename_component(name ${input} NAME_WE)
  string(REGEX MATCH "^[0-9]+" number ${name})
  math(EXPR number "${number}")
  file(READ ${input} sql)
  string(APPEND body "    {${number}, \"${name}\", R\"tarvo_sql(${sql})tarvo_sql\"},\n")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from src/history/migrations; do not edit.\n"
  "#include \"history/migrations.h\"\n\nnamespace tarvo::history {\n\n"
  "std::span<const Migration> Migrations() {\n  static const Migration kMigrations[] = {\n"
  "${body}  };\n  return kMigrations;\n}\n\n}  // namespace tarvo::history\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
