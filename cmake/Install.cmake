# Installing the game like a desktop program: `cmake --install BUILD --prefix P` puts the program in
# P/bin and its content in P/share/skirmish, where the program looks first (../share/skirmish from
# its own folder, so a moved or DESTDIR-staged prefix runs too), plus the desktop entry, the icons,
# the metainfo and the manual page. `cpack -G DEB` in the build folder packs the same files.
include(GNUInstallDirs)

set(SKIRMISH_DIST ${CMAKE_CURRENT_SOURCE_DIR}/dist)

# The icon is painted from the title's own letter at every size of the icon theme.
set(SKIRMISH_ICONS ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${SKIRMISH_ICONS}/icons.txt
  COMMAND paint_splash --icons ${SKIRMISH_ICONS}
  DEPENDS paint_splash
  COMMENT "Painting the program's icons into ${SKIRMISH_ICONS}"
  VERBATIM)

# The manual page is the program's own --help, so the two never disagree, with the synopsis, files
# and exit status from skirmish.h2m.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(FATAL_ERROR "help2man was not found: the build makes the manual page with it. "
                      "Install it with scripts/deps (Debian package help2man).")
endif()
set(SKIRMISH_MAN ${CMAKE_BINARY_DIR}/man/skirmish.6)
add_custom_command(OUTPUT ${SKIRMISH_MAN}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${HELP2MAN} --no-info --section=6 --source=Skirmish
          "--name=first-person shooter against bots and zombies" --include=${SKIRMISH_DIST}/skirmish.h2m
          --output=${SKIRMISH_MAN} $<TARGET_FILE:skirmish>
  # -n: no time stamp in the archive, so the same build gives the same package.
  COMMAND gzip -9nf ${SKIRMISH_MAN}
  DEPENDS skirmish ${SKIRMISH_DIST}/skirmish.h2m
  COMMENT "Writing the manual page from skirmish --help"
  VERBATIM)

# Software centres know the game by this reverse-DNS name; the desktop entry keeps its plain name.
set(SKIRMISH_APP_ID "io.github.skirmish.skirmish" CACHE STRING "AppStream component id")
# The day the version in project() was released; moves with it.
set(SKIRMISH_RELEASE_DATE 2027-01-03)
set(SKIRMISH_METAINFO ${CMAKE_BINARY_DIR}/${SKIRMISH_APP_ID}.metainfo.xml)
configure_file(${SKIRMISH_DIST}/metainfo.xml.in ${SKIRMISH_METAINFO} @ONLY)

add_custom_target(desktop_files ALL DEPENDS ${SKIRMISH_ICONS}/icons.txt ${SKIRMISH_MAN}.gz)

install(TARGETS skirmish RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The authored content as it is in the tree (its READMEs are for the people writing it).
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skirmish PATTERN "*.md" EXCLUDE)
# Whatever the build generates (sounds, pictures, and any kind added later) into the same folder,
# which the installed program reads as one asset folder.
install(DIRECTORY ${SKIRMISH_GENERATED_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skirmish)
install(FILES ${SKIRMISH_DIST}/skirmish.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SKIRMISH_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${SKIRMISH_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  FILES_MATCHING PATTERN "*.png")
install(FILES ${SKIRMISH_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

add_test(NAME Install.StagedInstallRunsFromAnyFolder
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_install ${CMAKE_BINARY_DIR})
set_tests_properties(Install.StagedInstallRunsFromAnyFolder PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

set(SKIRMISH_MAINTAINER "Skirmish developers <skirmish@localhost>" CACHE STRING
  "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME skirmish)
set(CPACK_PACKAGE_VENDOR "Skirmish developers")
set(CPACK_PACKAGE_CONTACT "${SKIRMISH_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person shooter against bots and zombies")
set(CPACK_PACKAGE_DESCRIPTION "Skirmish is a first-person shooter made for touch screens that also
plays on the desktop with the mouse and keyboard, a gamepad or a touch screen:
team and solo matches against bots, twenty-level missions against zombies, and
weapons, upgrades and characters to earn.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links are found by dpkg-shlibdeps; what it cannot see is listed here:
# libGL is opened at run time by libepoxy, the fonts and fc-match are looked up by path and by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fontconfig, fonts-noto-core, fonts-noto-cjk")
include(CPack)
