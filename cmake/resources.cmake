# Icons and cursors, drawn as text in data/icons and built by scripts/build-icons.sh into build/<width>/icons;
# a program's resource file names them and finds them there: add_program_resources(target file.rc).
enable_language(RC)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
file(GLOB icon_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/*.txt)
set(icon_files)
foreach(source ${icon_sources})
  get_filename_component(name ${source} NAME_WE)
  file(STRINGS ${source} hotspot REGEX "^hotspot ")
  if(hotspot)
    list(APPEND icon_files ${ICON_DIR}/${name}.cur)
  else()
    list(APPEND icon_files ${ICON_DIR}/${name}.ico)
  endif()
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-icons.sh ${ICON_DIR}
                   DEPENDS ${icon_sources} ${CMAKE_SOURCE_DIR}/scripts/build-icons.sh VERBATIM)
add_custom_target(program_icons DEPENDS ${icon_files})
function(add_program_resources target rc)
  target_sources(${target} PRIVATE ${rc})
  # The icon folder as an include folder of the file: CMake quotes it on the command line, wherever the clone is.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${icon_files}"
                              INCLUDE_DIRECTORIES "${ICON_DIR}")
  add_dependencies(${target} program_icons)
endfunction()
