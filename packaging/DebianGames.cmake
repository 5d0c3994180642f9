# Run by cpack between staging and packing the Debian package: Debian keeps games' programs in
# /usr/games, while a plain install keeps them in bin/. The game finds its files from either
# (<program's folder>/../share/vimble).
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
file(MAKE_DIRECTORY "${usr}/games")
foreach(program vimble vimble-drive)
  file(RENAME "${usr}/bin/${program}" "${usr}/games/${program}")
endforeach()
file(REMOVE_RECURSE "${usr}/bin")  # empty now
