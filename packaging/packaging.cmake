# What `cmake --install` puts where, and the CPack packages made from it:
# a Debian package (DEB), a Windows zip (ZIP, from the MinGW build) and a
# source archive of the tracked files (TGZ).
#
# On Windows everything lies side by side in one folder, with the man pages
# rendered as HTML (the Japanese ones as NAME.ja.html); elsewhere the usual
# bin/, share/man/man1/ and share/man/ja/man1/, and with D88CUT_DEBIAN_LAYOUT
# the man pages gzipped and the copyright and changelog in share/doc/d88cut/,
# as a Debian package has them.

set(D88CUT_PACKAGE_CONTACT "The d88cut project <d88cut@d88cut.invalid>"
    CACHE STRING "The maintainer of the packages: the project, never a person; set its address when publishing")
option(D88CUT_DEBIAN_LAYOUT "Install man pages gzipped, and copyright and changelog.gz in the doc folder" OFF)

set(tools d88cut d88info d88merge)
set(manPages)
set(japaneseManPages)
foreach(page ${tools})
  list(APPEND manPages ${PROJECT_BINARY_DIR}/man/${page}.1)
  list(APPEND japaneseManPages ${PROJECT_BINARY_DIR}/man/ja/${page}.1)
endforeach()

if(WIN32)
  install(TARGETS ${tools} RUNTIME DESTINATION .)
  install(FILES README.md README.ja.md LICENSE DESTINATION .)
  find_program(D88CUT_MANDOC mandoc)
  if(D88CUT_MANDOC)
    set(htmlPages)
    # A page's links lead to the other pages of its own language.
    foreach(page ${tools})
      foreach(language en ja)
        if(language STREQUAL en)
          set(source ${PROJECT_BINARY_DIR}/man/${page}.1)
          set(suffix .html)
        else()
          set(source ${PROJECT_BINARY_DIR}/man/${language}/${page}.1)
          set(suffix .${language}.html)
        endif()
        set(html ${PROJECT_BINARY_DIR}/man/${page}${suffix})
        add_custom_command(OUTPUT ${html}
          COMMAND ${CMAKE_COMMAND} -DMANDOC=${D88CUT_MANDOC} -DSOURCE=${source} -DOUTPUT=${html}
                  -DSUFFIX=${suffix} -DLANGUAGE=${language} -P ${PROJECT_SOURCE_DIR}/packaging/man_html.cmake
          DEPENDS ${source} ${PROJECT_SOURCE_DIR}/packaging/man_html.cmake
          COMMENT "Rendering ${page}(1) (${language}) as HTML"
          VERBATIM)
        list(APPEND htmlPages ${html})
      endforeach()
    endforeach()
    add_custom_target(man_html ALL DEPENDS ${htmlPages})
    install(FILES ${htmlPages} DESTINATION .)
  else()
    message(STATUS "mandoc not found: the man pages are installed as they are, not as HTML")
    install(FILES ${manPages} DESTINATION .)
    foreach(page ${tools})
      install(FILES ${PROJECT_BINARY_DIR}/man/ja/${page}.1 DESTINATION . RENAME ${page}.ja.1)
    endforeach()
  endif()
elseif(D88CUT_DEBIAN_LAYOUT)
  install(TARGETS ${tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  find_program(D88CUT_GZIP gzip REQUIRED)
  # -n: no name or time stamp, so that the same file gives the same bytes.
  function(d88cut_gzip source output)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gz/ja
      COMMAND ${D88CUT_GZIP} -9nc ${source} > ${output}
      DEPENDS ${source}
      COMMENT "Compressing ${source}")
  endfunction()
  set(gzippedPages)
  set(gzippedJapanesePages)
  foreach(page ${tools})
    d88cut_gzip(${PROJECT_BINARY_DIR}/man/${page}.1 ${PROJECT_BINARY_DIR}/gz/${page}.1.gz)
    list(APPEND gzippedPages ${PROJECT_BINARY_DIR}/gz/${page}.1.gz)
    d88cut_gzip(${PROJECT_BINARY_DIR}/man/ja/${page}.1 ${PROJECT_BINARY_DIR}/gz/ja/${page}.1.gz)
    list(APPEND gzippedJapanesePages ${PROJECT_BINARY_DIR}/gz/ja/${page}.1.gz)
  endforeach()
  # A package's changelog.gz is read as a Debian changelog, so it is made
  # from CHANGELOG.md in that format.
  set(debianChangelog ${PROJECT_BINARY_DIR}/debian/changelog)
  add_custom_command(OUTPUT ${debianChangelog}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${debianChangelog}
            -DPACKAGE=d88cut -DMAINTAINER=${D88CUT_PACKAGE_CONTACT}
            -P ${PROJECT_SOURCE_DIR}/packaging/debian_changelog.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/debian_changelog.cmake
    COMMENT "Writing CHANGELOG.md as a Debian changelog"
    VERBATIM)
  set(changelog ${PROJECT_BINARY_DIR}/gz/changelog.gz)
  d88cut_gzip(${debianChangelog} ${changelog})
  add_custom_target(gzipped_docs ALL DEPENDS ${gzippedPages} ${gzippedJapanesePages} ${changelog})
  install(FILES ${gzippedPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${gzippedJapanesePages} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
else()
  install(TARGETS ${tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${japaneseManPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
endif()

# ---- CPack

set(CPACK_PACKAGE_NAME d88cut)
set(CPACK_PACKAGE_VENDOR "The d88cut project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut the data files of four known disks out of D88 disk images")
set(CPACK_PACKAGE_DESCRIPTION
    "d88cut cuts the data files of one known set of four floppy disks (Disk A,
Disk B, Disk C and Utility Vol.1) out of D88 disk-image files, as kept of
old Japanese personal-computer software: a driver file DRIVER and numbered
data files MUS100, MUS101 and so on. d88info tells what each image of a D88
file holds, why it was or was not recognised, what d88cut would cut from it
and where its sectors are missing or could not be read. d88merge mends a
damaged disk from several dumps of it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_PACKAGE_CONTACT ${D88CUT_PACKAGE_CONTACT})

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION})
# Without git, leave out at least what a build makes; with git,
# source_files.cmake leaves out every untracked file too.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" sourcePattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "^${sourcePattern}/\\.git(/|$)" "^${sourcePattern}/build[^/]*/"
    "^${sourcePattern}/dist/")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/source_files.cmake)


set(CPACK_VERBATIM_VARIABLES TRUE)
include(CPack)
