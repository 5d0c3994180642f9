# The browser build's programs and tests, included by the top CMakeLists.txt under emscripten.

# The libraries are static, so Cairo brings its own dependencies (pixman, libpng, zlib) along.
target_link_directories(vimble_render PUBLIC ${CAIRO_STATIC_LIBRARY_DIRS})
target_link_libraries(vimble_render PUBLIC ${CAIRO_STATIC_LIBRARIES})

# The page: the window game in a canvas, built into site/ beside the page written by hand; the art,
# fonts, sounds and settings are fetched as one data file and laid out as an installed game's
# (/share/vimble beside /bin), so the game finds them as it does on the desktop.
set(site ${CMAKE_BINARY_DIR}/site)
add_executable(vimble-page app/web_main.cpp app/GameOptions.cpp app/ElementJson.cpp)
target_link_libraries(vimble-page PRIVATE vimble_game vimble_sdl)
set_target_properties(vimble-page PROPERTIES OUTPUT_NAME vimble SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
set(page ${CMAKE_SOURCE_DIR}/backends/web/page)
# SDL's audio calls on the browser's sound resumer without asking the linker for it.
file(WRITE ${CMAKE_BINARY_DIR}/page-js-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The paint threads, the network's and the start's own are made before main: a thread asked for
# while main runs would only start once it returned.
target_link_options(vimble-page PRIVATE -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/page-js-functions.json
                    -sPTHREAD_POOL_SIZE=8 -sENVIRONMENT=web,worker -lidbfs.js -lEGL -lGL
                    "SHELL:--pre-js ${page}/page.js" "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/art@/share/vimble"
                    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/art/README.md"
                    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/art/sounds/README.md")
set_property(TARGET vimble-page APPEND PROPERTY LINK_DEPENDS ${page}/page.js)
file(GLOB_RECURSE art_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/*)
set_property(TARGET vimble-page APPEND PROPERTY LINK_DEPENDS ${art_files})
configure_file(${page}/index.html ${site}/index.html COPYONLY)

# The headless driver, run by Node on the host's files (so its data folder, art and screenshots
# are where a test looks for them), with a launcher beside it taking vimble-drive's options; the
# driver scripts are its tests.
set_target_properties(vimble-drive PROPERTIES SUFFIX .js)
# The paint threads start from a pool made before main, since main blocks on standard input and a
# new worker would only start once it returned.
target_link_options(vimble-drive PRIVATE -sNODERAWFS=1 -sPTHREAD_POOL_SIZE=4 -sEXIT_RUNTIME=1)

# Node fetches the .wasm with its own fetch, which cannot read a file, unless told not to.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/vimble-drive
     CONTENT "#!/bin/sh\nexec node --no-experimental-fetch \"$(dirname \"$0\")/vimble-drive.js\" \"$@\"\n"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The driver page: the same driver in a browser tab (web + worker, pthreads), fed protocol lines by
# its script and answering through vimble-web-drive, which runs it in headless Chromium. It is a
# folder beside the site, never in it: players do not download the driver, and the site's size is
# the game's alone. Its data folder lives on IndexedDB; the art is packed in at the source tree's
# path, where the game looks for it in a build.
set(drive_page ${CMAKE_BINARY_DIR}/drive-page)
set(drive_page_sources ${CMAKE_SOURCE_DIR}/backends/web/drive-page)
add_executable(vimble-drive-page backends/web/drive_page_main.cpp)
target_link_libraries(vimble-drive-page PRIVATE vimble_driver)
set_target_properties(vimble-drive-page PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${drive_page})
target_link_options(vimble-drive-page PRIVATE
  -sENVIRONMENT=web,worker -sPTHREAD_POOL_SIZE=4 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_free,_vimble_drive_start,_vimble_drive_line,_vimble_drive_quit_requested,_vimble_drive_end"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToNewUTF8"
  --post-js ${drive_page_sources}/drive.js
  --preload-file ${CMAKE_SOURCE_DIR}/art@${CMAKE_SOURCE_DIR}/art
  --exclude-file "*.ogg")
# The art is packed at link time, so a changed art file links the page again.
file(GLOB_RECURSE drive_page_art CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/*)
list(FILTER drive_page_art EXCLUDE REGEX "\\.ogg$")
set_property(TARGET vimble-drive-page APPEND PROPERTY LINK_DEPENDS "${drive_page_sources}/drive.js" ${drive_page_art})
configure_file(${drive_page_sources}/drive.html ${drive_page}/drive.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/backends/web/vimble-web-drive.py ${CMAKE_BINARY_DIR}/vimble-web-drive COPYONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)

if(VIMBLE_TESTS)
  enable_testing()
  set(drive ${CMAKE_BINARY_DIR}/vimble-drive)
  set(tests ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME web_driver_protocol COMMAND python3 ${tests}/driver_protocol_test.py ${drive})
  add_test(NAME web_challenge_script COMMAND python3 ${tests}/challenge_script_test.py ${drive})
  add_test(NAME web_purchase_crash COMMAND python3 ${tests}/purchase_crash_test.py ${drive})
  # The same scripts against the driver page in headless Chromium.
  set(browser ${CMAKE_BINARY_DIR}/vimble-web-drive)
  add_test(NAME web_browser_driver_protocol COMMAND python3 ${tests}/driver_protocol_test.py ${browser})
  add_test(NAME web_browser_challenge_script COMMAND python3 ${tests}/challenge_script_test.py ${browser})
  add_test(NAME web_browser_purchase_crash COMMAND python3 ${tests}/purchase_crash_test.py ${browser})
  set_tests_properties(web_purchase_crash web_browser_purchase_crash PROPERTIES SKIP_RETURN_CODE 77)
  # The stores of SQLite compiled for the browser, killed mid-save as the desktop's are.
  add_test(NAME web_kill_test COMMAND python3 ${tests}/kill_test.py ${drive} --kills 200)

  add_executable(library_standins_test tests/web/library_standins_test.cpp)
  set_target_properties(library_standins_test PROPERTIES SUFFIX .js)
  target_link_options(library_standins_test PRIVATE -sPTHREAD_POOL_SIZE=2 -sEXIT_RUNTIME=1)
  add_test(NAME web_library_standins COMMAND library_standins_test)

  # The unit tests of the runtime, the drawing and the stores, on GoogleTest built from Debian's
  # own source (libgtest-dev ships it), run by Node on the machine's files.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
  # Left out, as what a browser has none of: child processes (the crash and file-size tests fork,
  # the sqlite3 tool and a link's opener are programs started), and devices and named pipes (Node's
  # file layer shows neither, nor a file its owner may not read).
  set(native_only StoreCrashTest.*:StoreFileTest.TheSqliteToolReadsStoresAndKeys:Links.*:RegularFile.*
                  StoreFaultTest.AFailedSaveLosesNothingAndTheNextGoodSaveWritesEverything
                  StoreFaultTest.AFileTheGameCouldNotCreateIsNotSetAsideAndALaterStartWithRoomWorks
                  StoreFaultTest.ASaveThatFailedIsWrittenWithTheNextSaveOfAnyStore
                  StoreFaultTest.StoresSavedTogetherAreWrittenAtTheEndAllOrNothing
                  PrivateFilesTest.AFileThatIsNotASmallRegularFileIsSaidAndReadsAsNone
                  ArtErrors.AnArtFileThatIsNotARegularFileIsRefusedByName
                  FontFiles.AFontThatIsNotARegularFileIsRefusedByName)
  string(REPLACE ";" ":" native_only "${native_only}")
  foreach(dir runtime storage art render)
    file(GLOB sources CONFIGURE_DEPENDS ${tests}/${dir}/*.cpp)
    # It watches a waiting thread's state in /proc, which only Linux has.
    list(REMOVE_ITEM sources ${tests}/storage/store_sharing_test.cpp)
    add_executable(web_${dir}_tests ${sources})
    set_target_properties(web_${dir}_tests PROPERTIES SUFFIX .js)
    target_link_libraries(web_${dir}_tests PRIVATE vimble_runtime vimble_render vimble_headless GTest::gtest_main
                                                   GTest::gmock)
    target_compile_definitions(web_${dir}_tests PRIVATE VIMBLE_TEST_DIR="${tests}")
    target_link_options(web_${dir}_tests PRIVATE -sNODERAWFS=1 -sPTHREAD_POOL_SIZE=8 -sEXIT_RUNTIME=1)
    gtest_discover_tests(web_${dir}_tests TEST_PREFIX web. TEST_FILTER "*-${native_only}" DISCOVERY_TIMEOUT 120
                         NO_PRETTY_VALUES)
  endforeach()
endif()

# The desktop build's picture comparer, and its driver playing the same game for the screenshots
# and records to compare; the desktop build is the ci preset's unless VIMBLE_NATIVE_BUILD names another.
set(VIMBLE_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build/ci CACHE PATH "A desktop build folder, for the web tests to compare with")
if(VIMBLE_TESTS AND EXISTS ${VIMBLE_NATIVE_BUILD}/vimble-drive)
  add_test(NAME web_scene_pixels COMMAND python3 ${tests}/render/scene_pixels_test.py ${drive}
                                         ${VIMBLE_NATIVE_BUILD}/vimble-png-diff)
  # The page in headless Chromium, played by Chromium's own touches and keys.
  add_test(NAME web_page COMMAND python3 ${tests}/web/page_test.py ${site} ${VIMBLE_NATIVE_BUILD}/vimble-drive)
  add_test(NAME web_native_pixels
           COMMAND python3 ${tests}/web/native_pixels_test.py ${drive} ${VIMBLE_NATIVE_BUILD}/vimble-drive
                   ${VIMBLE_NATIVE_BUILD}/vimble-png-diff)
  add_test(NAME web_browser_scene_pixels COMMAND python3 ${tests}/render/scene_pixels_test.py ${browser}
                                                 ${VIMBLE_NATIVE_BUILD}/vimble-png-diff)
  add_test(NAME web_browser_drive COMMAND python3 ${tests}/web/browser_drive_test.py ${browser}
                                          ${VIMBLE_NATIVE_BUILD}/vimble-drive)
  add_test(NAME web_browser_native_pixels
           COMMAND python3 ${tests}/web/native_pixels_test.py ${browser} ${VIMBLE_NATIVE_BUILD}/vimble-drive
                   ${VIMBLE_NATIVE_BUILD}/vimble-png-diff)
endif()
