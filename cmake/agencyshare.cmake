# The share folder: delivered read-only files that the programs find relative
# to their executable as "../share/agency" (src/core/paths.h). The build tree
# has the install's layout, programs in bin/ and these files in share/agency/,
# so the programs and tests of the build find them by the same rule.
set(AGENCY_SHARE_DIR share/agency)
set(AGENCY_BUILD_SHARE_DIR ${CMAKE_BINARY_DIR}/${AGENCY_SHARE_DIR})

# Everything copied into the build tree's share folder; programs and tests depend on it.
add_custom_target(agency_share)

# agency_share(FILES file... [DESTINATION subfolder] [BASE folder])
# Copies the files into the build tree's share folder at build time and
# installs them into the share folder, under DESTINATION. With BASE a file
# keeps its path below BASE; without it only its name.
function(agency_share)
  cmake_parse_arguments(S "" "DESTINATION;BASE" "FILES" ${ARGN})
  if(S_UNPARSED_ARGUMENTS OR NOT S_FILES)
    message(FATAL_ERROR "agency_share(FILES file... [DESTINATION folder] [BASE folder])")
  endif()
  if(S_BASE)
    get_filename_component(base "${S_BASE}" ABSOLUTE)
  endif()
  set(outputs)
  foreach(file IN LISTS S_FILES)
    get_filename_component(file "${file}" ABSOLUTE)
    if(S_BASE)
      file(RELATIVE_PATH rel "${base}" "${file}")
    else()
      get_filename_component(rel "${file}" NAME)
    endif()
    if(S_DESTINATION)
      set(rel "${S_DESTINATION}/${rel}")
    endif()
    get_filename_component(dir "${rel}" DIRECTORY)
    set(out "${AGENCY_BUILD_SHARE_DIR}/${rel}")
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${AGENCY_BUILD_SHARE_DIR}/${dir}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${out}"
      DEPENDS "${file}" VERBATIM)
    list(APPEND outputs "${out}")
    install(FILES "${file}" DESTINATION "${AGENCY_SHARE_DIR}/${dir}")
  endforeach()
  get_property(count GLOBAL PROPERTY AGENCY_SHARE_TARGETS)
  list(LENGTH count n)
  set(target agency_share_${n})
  set_property(GLOBAL APPEND PROPERTY AGENCY_SHARE_TARGETS ${target})
  add_custom_target(${target} ALL DEPENDS ${outputs})
  add_dependencies(agency_share ${target})
endfunction()
