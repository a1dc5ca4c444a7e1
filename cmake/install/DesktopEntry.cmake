# Writes the desktop entry with its Exec line set to run `executable`.
#
# Exec takes a command line, not a path: the path is quoted, and inside the
# quotes the characters `"`, `` ` ``, `$` and `\` are escaped with a backslash;
# then the value as a whole is a desktop entry string, where a backslash is
# written twice and a `%` (a field code) is written twice.
function(quillmere_write_desktop_entry template output executable)
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${executable}")
  set(command "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" command "${command}")
  string(REPLACE "%" "%%" command "${command}")
  set(QUILLMERE_EXEC "${command}")
  configure_file("${template}" "${output}" @ONLY)
endfunction()
