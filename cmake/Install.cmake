# What `cmake --install` puts where, and the Debian package CPack builds from
# it: the game, its content, and what a desktop needs to list and start it.
# Tests, benchmarks and the tools stay in the build folder.

# The name the desktop entry, the icon and the software-centre data share.
set(IDLE_APP_ID org.idledefence.IdleDefence)
set(IDLE_DESKTOP_FILES ${CMAKE_SOURCE_DIR}/app/idle-defence/desktop)

install(TARGETS idle-defence RUNTIME DESTINATION ${IDLE_INSTALL_GAMESDIR})
# The designers' notes stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${IDLE_INSTALL_DATADIR}/content PATTERN "*.md" EXCLUDE)

# The entry starts the game by its full path, which is only known once the
# prefix is: `cmake --install --prefix` can choose another than the
# configured one.
set(IDLE_DESKTOP_OUT ${CMAKE_BINARY_DIR}/install-files/${IDLE_APP_ID}.desktop)
install(CODE "
  set(IDLE_DESKTOP_IN \"${IDLE_DESKTOP_FILES}/idle-defence.desktop.in\")
  set(IDLE_DESKTOP_OUT \"${IDLE_DESKTOP_OUT}\")
  set(IDLE_APP_ID ${IDLE_APP_ID})
  set(IDLE_INSTALL_GAMESDIR \"${IDLE_INSTALL_GAMESDIR}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake)
install(FILES ${IDLE_DESKTOP_OUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${IDLE_DESKTOP_FILES}/idle-defence.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${IDLE_APP_ID}.metainfo.xml)
# Drawn by tools/make_art.py at each size, not scaled from one.
foreach(size 64 128 256)
  install(FILES ${IDLE_DESKTOP_FILES}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${IDLE_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME idle-defence)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle defence shooter: hold off waves while the gun fires by itself")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "One gunner stands still while waves of enemies walk at it and the gun aims\n"
  "and fires by itself. Coins buy five stat upgrades, gems from every tenth wave\n"
  "buy perk levels, and the game pays a reward for the time away.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Idle Defence developers <idle-defence@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from what the program links; the font because content/window.json
# names Debian's DejaVu Sans by its path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
