# Runs at install time (included by packaging/CMakeLists.txt): the menu
# entries name the installed programs by their full path, so an install under
# any prefix starts from the menu, not only one whose bin/ is on PATH.
set(AGENCY_BINDIR "${CMAKE_INSTALL_PREFIX}/bin")
# TryExec is a plain string; Exec is a command line, quoted when the path
# holds a space or a reserved character (a backslash doubles once more as
# the file's string escape, and a percent sign doubles).
string(REPLACE "\\" "\\\\" AGENCY_TRYEXEC_DIR "${AGENCY_BINDIR}")
set(AGENCY_EXEC_DIR "${AGENCY_BINDIR}")
string(REPLACE "%" "%%" AGENCY_EXEC_DIR "${AGENCY_EXEC_DIR}")
set(AGENCY_EXEC_QUOTE "")
if(AGENCY_EXEC_DIR MATCHES "[] \t\n\"'\\><~|&;$*?#()`[]")
  set(AGENCY_EXEC_QUOTE "\"")
  string(REPLACE "\\" "\\\\\\\\" AGENCY_EXEC_DIR "${AGENCY_EXEC_DIR}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\\\${c}" AGENCY_EXEC_DIR "${AGENCY_EXEC_DIR}")
  endforeach()
endif()
foreach(entry IN ITEMS agency sqlwizard)
  if(entry STREQUAL "agency")
    set(id "${AGENCY_APP_ID}")
  else()
    set(id "${AGENCY_APP_ID}.${entry}")
  endif()
  set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${id}.desktop")
  message(STATUS "Installing: ${dest}")
  configure_file("${AGENCY_PACKAGING_DIR}/${entry}.desktop.in" "${dest}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dest}")
endforeach()
