# Turns a PO file into what the tools and the page read: a C++ table
# (catalog/catalog_table.h) and a JSON object for the page's words.js.
#
#   cmake -DPO=po/ja.po -DTABLE=NAME -DCPP=out.cpp -DJSON=out.json -P po_catalog.cmake
#
# Only the PO forms the catalog uses are read: msgid, msgid_plural, msgstr and
# msgstr[0] with their continuation lines; a fuzzy or empty translation is
# left out, so that the message stays English. The strings keep the PO file's
# escapes, which C++ and JSON both read alike; any other escape is refused.

cmake_policy(VERSION 3.20)

foreach(variable PO TABLE CPP JSON)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "po_catalog.cmake needs -D${variable}=...")
  endif()
endforeach()

# A list is split at ';' and keeps what stands between '[' and ']' together:
# the three stand in for themselves while the lines are a list.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)

file(READ "${PO}" content)
string(REPLACE "\r" "" content "${content}")
string(REPLACE ";" "${semicolon}" content "${content}")
string(REPLACE "[" "${open_bracket}" content "${content}")
string(REPLACE "]" "${close_bracket}" content "${content}")
string(REPLACE "\n" ";" lines "${content}")
list(APPEND lines "")

set(cpp_rows "")
set(json_rows "")
set(field "")
set(msgid "")
set(msgid_plural "")
set(msgstr "")
set(fuzzy FALSE)
set(line_number 0)

function(restore out text)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "${open_bracket}" "[" text "${text}")
  string(REPLACE "${close_bracket}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

macro(flush)
  if(NOT field STREQUAL "" AND NOT msgid STREQUAL "" AND NOT msgstr STREQUAL "" AND NOT fuzzy)
    restore(id "${msgid}")
    restore(plural "${msgid_plural}")
    restore(translation "${msgstr}")
    if(msgid_plural STREQUAL "")
      set(cpp_plural "nullptr")
    else()
      set(cpp_plural "\"${plural}\"")
    endif()
    string(APPEND cpp_rows "    {\"${id}\", ${cpp_plural}, \"${translation}\"},\n")
    if(NOT json_rows STREQUAL "")
      string(APPEND json_rows ",\n")
    endif()
    string(APPEND json_rows "  \"${id}\": \"${translation}\"")
  endif()
  set(field "")
  set(msgid "")
  set(msgid_plural "")
  set(msgstr "")
  set(fuzzy FALSE)
endmacro()

foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line MATCHES "^\"(.*)\"$")
    set(text "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^(msgid|msgid_plural|msgstr|msgstr${open_bracket}[0-9]${close_bracket}) \"(.*)\"$")
    set(keyword "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    if(keyword STREQUAL "msgid" AND NOT field STREQUAL "")
      flush()
    endif()
    if(keyword MATCHES "^msgstr${open_bracket}([0-9])${close_bracket}$")
      if(NOT CMAKE_MATCH_1 STREQUAL "0")
        message(FATAL_ERROR "${PO}:${line_number}: one form for every count is all the table keeps")
      endif()
      set(keyword msgstr)
    endif()
    set(field "${keyword}")
  elseif(line MATCHES "^#" OR line STREQUAL "")
    # A comment or a blank line ends an entry; a fuzzy flag is the next one's.
    if(NOT field STREQUAL "")
      flush()
    endif()
    if(line MATCHES "^#,.*fuzzy")
      set(fuzzy TRUE)
    endif()
    continue()
  else()
    message(FATAL_ERROR "${PO}:${line_number}: not a line the catalog reads: ${line}")
  endif()
  string(REGEX REPLACE "\\\\[nt\"\\\\]" "" plain "${text}")
  if(plain MATCHES "\\\\")
    message(FATAL_ERROR "${PO}:${line_number}: only \\n, \\t, \\\" and \\\\ escape a character")
  endif()
  if(field STREQUAL "")
    message(FATAL_ERROR "${PO}:${line_number}: a string outside msgid or msgstr")
  endif()
  string(APPEND ${field} "${text}")
endforeach()
flush()

file(WRITE "${CPP}.new"
  "// Written by the build from ${PO} (cmake/po_catalog.cmake).\n"
  "#include \"catalog/catalog_table.h\"\n\nnamespace {\n\n"
  "constexpr CatalogEntry ENTRIES[] = {\n${cpp_rows}    {\"\", nullptr, \"\"}};\n\n"
  "}  // namespace\n\n"
  "const CatalogTable ${TABLE}{ENTRIES, sizeof ENTRIES / sizeof ENTRIES[0]};\n")
file(WRITE "${JSON}.new" "{\n${json_rows}\n}\n")
# Unchanged outputs keep their time, so that nothing rebuilds for nothing.
file(COPY_FILE "${CPP}.new" "${CPP}" ONLY_IF_DIFFERENT)
file(COPY_FILE "${JSON}.new" "${JSON}" ONLY_IF_DIFFERENT)
file(REMOVE "${CPP}.new" "${JSON}.new")
