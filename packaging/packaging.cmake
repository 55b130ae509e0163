# How each platform's users get the program. On POSIX: the program, its
# manual page and its Debian documents installed under GNU directories, and
# a .deb made from them (the package preset). On DOS: a FreeDOS package, a
# ZIP archive laid out as FreeDOS installs it. On Windows: the program and a
# CR LF readme in a ZIP archive. The archive's name is variant3_archive,
# the program's path in it variant3_archive_program and its texts'
# variant3_archive_texts.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${VARIANT3_MAINTAINER}")

# The manual page and the Debian changelog name the version themselves; a
# release that forgets one of them does not configure.
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/variant3.1 man_title REGEX "^\\.TH ")
if(NOT man_title MATCHES "^\\.TH [A-Z0-9]+ 1 ([0-9]+-[0-9]+-[0-9]+) \"variant3 ${version_pattern}\"")
  message(FATAL_ERROR "doc/variant3.1 is not for version ${PROJECT_VERSION}: ${man_title}")
endif()
# The release's date, as the manual page gives it.
set(variant3_release_date ${CMAKE_MATCH_1})
set(variant3_author "The variant3 developers")
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog latest_entry LIMIT_COUNT 1)
if(NOT latest_entry MATCHES "^variant3 \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not begin with version ${PROJECT_VERSION}: ${latest_entry}")
endif()

# Debian wants documents compressed with gzip -n -9: no name, no time stamp,
# so that the same sources make the same package.
function(variant3_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -n -9 -c ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()

if(VARIANT3_PLATFORM STREQUAL "posix")
  include(GNUInstallDirs)
  set(man_page ${PROJECT_BINARY_DIR}/variant3.1.gz)
  set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  variant3_gzip(${PROJECT_SOURCE_DIR}/doc/variant3.1 ${man_page})
  variant3_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${changelog})
  add_custom_target(documents ALL DEPENDS ${man_page} ${changelog})

  install(TARGETS variant3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # A native Debian package keeps its Debian changelog as changelog.gz.
  install(FILES ${changelog} packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_STRIP_FILES ON)

  if(VARIANT3_MUSL)
    # The static program is shipped as a release tarball, one top folder
    # laid out as a prefix, with a readme that describes the program and,
    # in the tarball alone (not installed by make install), INSTALL, which
    # says how to unpack it and remove it again.
    configure_file(packaging/linux/README.in README @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/README DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR TGZ)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
    set(variant3_archive ${CPACK_PACKAGE_FILE_NAME}.tar.gz)
    configure_file(packaging/linux/INSTALL.in INSTALL @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/INSTALL DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT tarball EXCLUDE_FROM_ALL)
    set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
                                     "${PROJECT_BINARY_DIR};${PROJECT_NAME};tarball;/")
  else()
    # The dynamic program is shipped as a Debian package.
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  # The Debian package's extended description; the summary above is its
  # first line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "variant3 clears the screen and shows, in Russian, a title, one built-in
line of text, the line after the first task (the lower-case Latin b and c
become capitals) and after the second, worked on the first one's result
(every Latin capital becomes lower case). It then waits for one keystroke,
read from the terminal without echo, and exits.
.
It was first written for DOS; its texts are stored in code page 866 and
written to the terminal as UTF-8. Typeahead, stop and continue, and the
ending signals leave the terminal as it was.")
elseif(VARIANT3_PLATFORM STREQUAL "dos")
  # A FreeDOS package: named for the package (8.3, as every name in it),
  # the program in BIN, the package's record in APPINFO, its documents in
  # DOC\VARIANT3; every text in CR LF.
  set(CPACK_PACKAGE_FILE_NAME VARIANT3)
  set(CPACK_ARCHIVE_FILE_EXTENSION .ZIP)
  foreach(text README.TXT VARIANT3.LSM)
    configure_file(packaging/dos/${text}.in ${text} @ONLY NEWLINE_STYLE CRLF)
  endforeach()
  configure_file(LICENSE LICENSE.TXT @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS variant3 RUNTIME DESTINATION BIN)
  install(FILES ${PROJECT_BINARY_DIR}/VARIANT3.LSM DESTINATION APPINFO)
  install(FILES ${PROJECT_BINARY_DIR}/README.TXT ${PROJECT_BINARY_DIR}/LICENSE.TXT DESTINATION DOC/VARIANT3)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(variant3_archive VARIANT3.ZIP)
  set(variant3_archive_program BIN/VARIANT3.COM)
  set(variant3_archive_texts APPINFO/VARIANT3.LSM DOC/VARIANT3/README.TXT DOC/VARIANT3/LICENSE.TXT)
elseif(VARIANT3_PLATFORM STREQUAL "windows")
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
  set(CPACK_ARCHIVE_FILE_EXTENSION .zip)
  configure_file(packaging/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS variant3 RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(variant3_archive ${CPACK_PACKAGE_FILE_NAME}.zip)
  set(variant3_archive_program variant3.exe)
  set(variant3_archive_texts README.txt)
endif()

include(CPack)
