# Writes OUTPUT: a C++ table of the files FILES (relative to ROOT) and their bytes.
# Each file's bytes are one string literal of \x escapes, written file by file: a literal parses
# several times faster than a braced list of characters, and appending to the output file keeps the
# script linear (one growing variable of the whole table took the better part of a minute). The
# arrays stay ordinary globals, so the address sanitizer still guards their ends.
set(tmp "${OUTPUT}.tmp")
file(WRITE "${tmp}" "// Generated from resources/; do not edit.\n#include \"platform/resources/EmbeddedResources.h\"\n\nnamespace {\n")
string(REPEAT "[0-9a-f]" 128 line_of_hex)
set(entries "")
set(index 0)
foreach(rel IN LISTS FILES)
  file(READ "${ROOT}/${rel}" hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  # Lines of 64 bytes, each a literal of its own (adjacent literals concatenate).
  string(REGEX REPLACE "(${line_of_hex})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" hex "${hex}")
  string(REPLACE "\n" "\"\n\"" lines "\"${hex}\"")
  file(APPEND "${tmp}" "const char kData${index}[] =\n${lines};\n")
  string(APPEND entries "    {\"${rel}\", std::string_view(kData${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(APPEND "${tmp}" "\nconstexpr vorn::EmbeddedFile kFiles[] = {\n${entries}    {\"\", std::string_view()}};\n}\n\nstd::span<const vorn::EmbeddedFile> vorn::embeddedFiles() {\n    return std::span<const EmbeddedFile>(kFiles, ${index});\n}\n")
file(COPY_FILE "${tmp}" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${tmp}")
