# The .deb of the command-line tool (scripts/package.sh runs cpack): the program, a manual
# page made from its --help, and the copyright file. The Windows packages are made by
# scripts/package.sh from the Windows build.
if(WIN32)
  return()
endif()

set(_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_out})

find_program(LEXIWEAVE_HELP2MAN help2man DOC "Makes the manual page from --help")
if(LEXIWEAVE_HELP2MAN)
  add_custom_command(
    OUTPUT ${_out}/lexiweave.1.gz
    COMMAND ${LEXIWEAVE_HELP2MAN} --no-info --section=1
            "--name=combines keyword lists into match-type keywords for search advertising"
            --output=${_out}/lexiweave.1 $<TARGET_FILE:lexiweave_cli>
    COMMAND gzip -9nf ${_out}/lexiweave.1
    DEPENDS lexiweave_cli
    COMMENT "Making the manual page from lexiweave --help")
  add_custom_target(lexiweave_manual ALL DEPENDS ${_out}/lexiweave.1.gz)
  install(FILES ${_out}/lexiweave.1.gz DESTINATION share/man/man1)
else()
  message(STATUS "help2man not found: the .deb gets no manual page (install help2man)")
endif()

add_custom_command(
  OUTPUT ${_out}/copyright
  COMMAND ${CMAKE_SOURCE_DIR}/packaging/notices.sh deb-copyright ${_out}/copyright
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/notices.sh ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "Writing the copyright file of the .deb")
add_custom_target(lexiweave_copyright ALL DEPENDS ${_out}/copyright)
install(FILES ${_out}/copyright DESTINATION share/doc/lexiweave)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexiweave)
set(CPACK_PACKAGE_VERSION ${LEXIWEAVE_VERSION})
set(CPACK_PACKAGE_VENDOR Lexiweave)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyword list builder for search advertising")
set(CPACK_PACKAGE_DESCRIPTION
  "Lexiweave combines up to three keyword lists into every pairing, in both orders, and writes each combination in the broad, phrase and exact match-type forms, without duplicates. This package holds the command-line tool for big lists and scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lexiweave <support@lexiweave.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.lexiweave.example")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the libraries the binary really links (libc, libstdc++, jemalloc...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
