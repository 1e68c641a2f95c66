# The install layout, the Debian way:
#   bin/kestrane, bin/kestrane-cli
#   share/kestrane/                the delivered files, read only
#   share/applications/, share/icons/hicolor/, share/metainfo/
#   share/man/man1/, share/bash-completion/completions/, share/doc/kestrane/
# The installed program finds share/kestrane from its own location (see
# src/setup/program_folder.h), so it also runs from a DESTDIR staging folder.
include(GNUInstallDirs)

set(KESTRANE_ID "fr.kestrane.Kestrane")
set(KESTRANE_MAINTAINER "Kestrane maintainers <maintainers@users.noreply.c-seed-7a7e8c0c.example>")
# The date of this version's release, in the metainfo and the changelog.
set(KESTRANE_RELEASE_DATE "2026-12-13")
set(KESTRANE_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")
set(KESTRANE_SCREENSHOT_URL "https://kestrane.example/captures/accueil.png" CACHE STRING
    "Address of the home window's screenshot in the AppStream metainfo")
set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(generated "${PROJECT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${generated}")

set(programs kestrane-cli)
if(TARGET kestrane)
  list(PREPEND programs kestrane)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The delivered files: every name of the provisioning's list, taken from the
# distribution folder (names compared without regard to case, as the program
# does), read-only for everyone but root.
install(CODE "
  set(dist \"${KESTRANE_DIST_DIR}\")
  file(STRINGS \"${KESTRANE_DELIVERED_LIST}\" names)
  file(GLOB present LIST_DIRECTORIES false RELATIVE \"\${dist}\" \"\${dist}/*\")
  set(files)
  set(missing)
  foreach(name IN LISTS names)
    string(TOLOWER \"\${name}\" wanted)
    set(found)
    foreach(candidate IN LISTS present)
      string(TOLOWER \"\${candidate}\" lower)
      if(lower STREQUAL wanted)
        set(found \"\${dist}/\${candidate}\")
        break()
      endif()
    endforeach()
    if(found)
      list(APPEND files \"\${found}\")
    else()
      list(APPEND missing \"\${name}\")
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR \"Delivered files missing from \${dist} (build first): \${missing}\")
  endif()
  file(INSTALL \${files} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/kestrane\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
")

# Desktop entry, metainfo, icons.
configure_file("${packaging}/${KESTRANE_ID}.metainfo.xml.in" "${generated}/${KESTRANE_ID}.metainfo.xml" @ONLY)
install(FILES "${packaging}/${KESTRANE_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${generated}/${KESTRANE_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${packaging}/kestrane.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
if(TARGET kestrane_icons)
  foreach(size IN LISTS KESTRANE_ICON_SIZES)
    install(FILES "${generated}/icons/${size}x${size}/kestrane.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
endif()

# Shell completion.
install(FILES "${packaging}/kestrane-cli.bash" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
        RENAME kestrane-cli)

# Changelog and copyright, as every Debian package carries them.
configure_file("${packaging}/changelog.in" "${generated}/changelog" @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT "${generated}/changelog.gz"
  COMMAND "${GZIP_PROGRAM}" -9 -n -f -k "${generated}/changelog"
  DEPENDS "${generated}/changelog"
  VERBATIM)
add_custom_target(kestrane_changelog ALL DEPENDS "${generated}/changelog.gz")
install(FILES "${generated}/changelog.gz" "${packaging}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Manual pages, made at build time from the programs' own --help with help2man.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(pages)
  set(page_args_kestrane-cli "-DCOMMANDS=ON"
      "-DSUMMARY=the command-line tool of Kestrane, stock price forecasts with a neural network")
  set(page_args_kestrane "-DSUMMARY=stock price forecasts with a small neural network, desktop program in French")
  foreach(program IN LISTS programs)
    set(page "${generated}/${program}.1")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
              ${CMAKE_COMMAND} "-DHELP2MAN=${HELP2MAN}" "-DPROGRAM=$<TARGET_FILE:${program}>" "-DNAME=${program}"
              ${page_args_${program}} "-DINCLUDE=${packaging}/${program}.h2m" "-DOUTPUT=${page}"
              -P "${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake"
      COMMAND "${GZIP_PROGRAM}" -9 -n -f "${page}"
      DEPENDS ${program} "${packaging}/${program}.h2m" "${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake"
      COMMENT "Writing the manual page ${program}(1)"
      VERBATIM)
    list(APPEND pages "${page}.gz")
  endforeach()
  add_custom_target(kestrane_man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
else()
  message(WARNING "help2man not found: no manual pages (Debian package help2man; scripts/setup.sh installs it)")
endif()

include(cmake/Package.cmake)
