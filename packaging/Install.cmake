# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it. The game
# finds its files relative to its own executable (bin/../share/vimble), so a prefix copied
# elsewhere still runs.
include(GNUInstallDirs)

set(VIMBLE_APP_ID com.norvane.Vimble)
set(VIMBLE_RELEASE_DATE 2026-12-24)
set(VIMBLE_RELEASE_DATE_RFC2822 "Thu, 24 Dec 2026 12:00:00 +0000")
set(packaging ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(generated ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# The icon, drawn from the game's own art at build time.
add_executable(vimble-icon app/icon_main.cpp)
target_link_libraries(vimble-icon PRIVATE vimble_runtime vimble_render)
set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(icons ${generated}/hicolor/scalable/apps/${VIMBLE_APP_ID}.svg)
foreach(size ${icon_sizes})
  list(APPEND icons ${generated}/hicolor/${size}x${size}/apps/${VIMBLE_APP_ID}.png)
endforeach()
file(GLOB art_classes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/classes/*.json)
add_custom_command(OUTPUT ${icons}
                   COMMAND vimble-icon ${VIMBLE_APP_ID} ${generated}/hicolor
                   DEPENDS vimble-icon ${art_classes} ${CMAKE_CURRENT_SOURCE_DIR}/art/palette.json
                   COMMENT "Drawing the icon")

# Manual pages and the Debian changelog, with the version filled in and compressed as Debian wants.
set(compressed)
foreach(page vimble.6 vimble-drive.6 changelog)
  set(source ${packaging}/${page})
  if(EXISTS ${packaging}/${page}.in)
    set(source ${packaging}/${page}.in)
  endif()
  configure_file(${source} ${generated}/${page} @ONLY)
  add_custom_command(OUTPUT ${generated}/${page}.gz
                     COMMAND gzip -9nf -k ${generated}/${page}
                     DEPENDS ${generated}/${page})
  list(APPEND compressed ${generated}/${page}.gz)
endforeach()
configure_file(${packaging}/${VIMBLE_APP_ID}.metainfo.xml.in ${generated}/${VIMBLE_APP_ID}.metainfo.xml @ONLY)
add_custom_target(vimble_packaging ALL DEPENDS ${icons} ${compressed})

install(TARGETS vimble vimble-drive RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY art/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vimble PATTERN README.md EXCLUDE)
install(FILES ${packaging}/${VIMBLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${VIMBLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${generated}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${generated}/vimble.6.gz ${generated}/vimble-drive.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vimble)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vimble)
set(CPACK_PACKAGE_VENDOR Norvane)
set(CPACK_PACKAGE_CONTACT "Norvane <games@norvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mental-arithmetic game of wooden boxes and a blackboard")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "An expression is chalked on a blackboard; the characters of its answer,\nmixed with filler digits, hide in four wooden boxes laid out in a cross.\nSwipe through the boxes in the order of the answer before the timer runs\nout. Plays with the mouse, a touch screen or the keyboard.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${packaging}/DebianGames.cmake)
if(CMAKE_CROSSCOMPILING)
  # Labelled for the machine it runs on, not the one that built it.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  else()
    message(FATAL_ERROR "no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_PROJECT_CONFIG_FILE ${packaging}/CrossDepends.cmake)
  set(CPACK_VIMBLE_SHLIBS ${VIMBLE_ARM64_ROOT}/shlibs)
  set(CPACK_VIMBLE_OBJDUMP ${CMAKE_OBJDUMP})
  set(CPACK_VIMBLE_PROGRAMS ${CMAKE_BINARY_DIR}/vimble ${CMAKE_BINARY_DIR}/vimble-drive)
endif()
include(CPack)
