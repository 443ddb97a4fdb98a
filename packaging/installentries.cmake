# Runs at install time (included by packaging/CMakeLists.txt): the menu
# entries name the installed programs by their full path, so an install under
# any prefix starts from the menu, not only one whose bin/ is on PATH.
set(AGENCY_BINDIR "${CMAKE_INSTALL_PREFIX}/bin")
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
