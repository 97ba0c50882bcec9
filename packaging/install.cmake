# What `cmake --install` puts in place and what the Debian package carries: the programs and the
# authors' tools, their manual pages and the examples. Nothing else the build makes is needed at run time.
include(GNUInstallDirs)

set(INSTALLED_PROGRAMS pgmrun docshow docbuild pgmscramble pgmfont pgmsprite)
install(TARGETS ${INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages: pgmrun's and docshow's share the host options and the key script syntax, each
# kept in one file, so that a new host option is one entry there. The pages are compressed, as
# man and Debian expect.
set(MAN_SOURCE ${CMAKE_SOURCE_DIR}/man)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${MAN_SOURCE}/host-options.man ${MAN_SOURCE}/key-scripts.man)
file(READ ${MAN_SOURCE}/host-options.man ALL_HOST_OPTIONS)
file(READ ${MAN_SOURCE}/key-scripts.man KEY_SCRIPTS)
string(STRIP "${ALL_HOST_OPTIONS}" ALL_HOST_OPTIONS)
string(STRIP "${KEY_SCRIPTS}" KEY_SCRIPTS)
# What each program does beyond text, keys, printing and the speaker, as its ProgramNeeds in
# main.cpp says: its page describes the host options of these and no others.
set(pgmrun_NEEDS video_modes machine_code serial_port clock)
set(docshow_NEEDS)
string(REGEX MATCHALL "\n\\.\\\\\" needs [a-z_]+" need_lines "${ALL_HOST_OPTIONS}")
set(ALL_NEEDS)
foreach(line ${need_lines})
  string(REGEX REPLACE ".* needs " "" need "${line}")
  list(APPEND ALL_NEEDS ${need})
endforeach()
list(REMOVE_DUPLICATES ALL_NEEDS)
# The host options of the page of program ${page}: the entries of the needs it lacks taken out,
# each from its .TP up to the next one.
function(host_options_of page out)
  set(text "${ALL_HOST_OPTIONS}\n")
  set(lines_up_to_next_entry "([^.\n][^\n]*\n|\\.[^T\n][^\n]*\n|\\.T[^P\n][^\n]*\n)*")
  foreach(need ${ALL_NEEDS})
    if(NOT need IN_LIST ${page}_NEEDS)
      string(REGEX REPLACE "\\.TP\n[^\n]*\n\\.\\\\\" needs ${need}\n${lines_up_to_next_entry}"
             "" text "${text}")
    endif()
  endforeach()
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(PACKAGE_NAME ${PROJECT_NAME})
set(PACKAGE_VERSION ${PROJECT_VERSION_STRING})
set(PACKAGE_MAINTAINER
    "Seed 232d3cf6 maintainers <maintainers@users.noreply.c-seed-232d3cf6.example>")
# Where the pages say the examples are; an install with another --prefix moves them.
set(EXAMPLES_DIR ${CMAKE_INSTALL_FULL_DOCDIR}/examples)
set(compressed_pages)
foreach(page ${INSTALLED_PROGRAMS})
  set(page_file ${CMAKE_BINARY_DIR}/man/${page}.1)
  host_options_of(${page} HOST_OPTIONS)
  configure_file(${MAN_SOURCE}/${page}.1.in ${page_file} @ONLY)
  add_custom_command(OUTPUT ${page_file}.gz
                     COMMAND gzip -9nkf ${page_file}
                     DEPENDS ${page_file}
                     COMMENT "Compressing ${page}.1")
  list(APPEND compressed_pages ${page_file}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The examples as they stand in the source; the guide that scripts/try.sh builds next to its
# text is a copy of the viewer, and QUIZ.DAT the best score of a quiz run there, not examples.
file(GLOB example_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*)
list(FILTER example_files EXCLUDE REGEX "/examples/(guide|QUIZ\\.DAT)$")
install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything that the install step takes, for a build that makes only what it installs.
add_custom_target(installed_files DEPENDS ${INSTALLED_PROGRAMS} manual_pages package_changelog)

# The Debian package (scripts/package.sh). The run-time libraries come from dpkg-shlibdeps; the
# ones loaded only when first wanted are recommended: SDL2 for a window and the sound device,
# libpng for --png.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_STRING})
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "lesson interpreter and self-displaying document viewer
pgmrun runs question-and-answer lessons written in a line-oriented
authoring language (text, colour, answers and their matching, jumps,
subroutines, sound); docshow is a document viewer that carries its
document inside its own executable, built with docbuild. Both run on a
small virtual PC of their own, in the terminal or in a window. pgmscramble,
pgmfont and pgmsprite make program, font and sprite files for lessons.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, libpng16-16")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
