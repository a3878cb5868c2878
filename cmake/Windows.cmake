# The Windows build, cross-compiled: the portable core. Linux-only rooms (Qt, X11, EGL,
# fontconfig and FreeType, libpng) stay out.

# The artwork generator runs while building, so it is built for the build machine in a
# build directory of its own, and its output is compiled in here.
include(ExternalProject)
set(QUORVANE_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(QUORVANE_ARTWORK_COMMAND ${QUORVANE_HOST_DIR}/tools/quorvane_artwork)
set(QUORVANE_HOST_ARGS -DQUORVANE_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND QUORVANE_HOST_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(quorvane_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${QUORVANE_HOST_DIR}
  CMAKE_ARGS ${QUORVANE_HOST_ARGS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target quorvane_artwork
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${QUORVANE_ARTWORK_COMMAND})

# What the core draws with.
add_library(quorvane_gl INTERFACE)
target_link_libraries(quorvane_gl INTERFACE opengl32 glu32)

add_subdirectory(resources)
include(${CMAKE_SOURCE_DIR}/cmake/Core.cmake)

# Windows' adapters: the core's interfaces on Win32 and WGL.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# Resource scripts: the program's and the dialog's.
enable_language(RC)
add_subdirectory(platform/win32)
add_subdirectory(config/win32)
add_subdirectory(app)

# The unit tests that need neither a GL context nor a toolkit, with GoogleTest built from
# Debian's sources by the same compiler.
include(CTest)
set(QUORVANE_GTEST_SOURCE /usr/src/googletest)
if(BUILD_TESTING AND EXISTS ${QUORVANE_GTEST_SOURCE}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUORVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(QUORVANE_WINDOWS_UNIT_TESTS
    BallPhysicsTest BmpWriterTest ConfigModelTest DisplayModesTest FramePacerTest IniDocumentTest
    MonitorLayoutTest OptionTableTest ParseNumberTest ParticleAndLightTest PerlinNoiseTest
    RandomTest SceneSeedTest SolidTextureTest Vec3Test WindowPlacementTest)
  list(TRANSFORM QUORVANE_WINDOWS_UNIT_TESTS PREPEND ${CMAKE_SOURCE_DIR}/tests/unit/)
  list(TRANSFORM QUORVANE_WINDOWS_UNIT_TESTS APPEND .cpp)
  add_executable(quorvane_unit_tests ${QUORVANE_WINDOWS_UNIT_TESTS})
  target_link_libraries(quorvane_unit_tests PRIVATE quorvane_app_core gtest gtest_main gmock)
endif()

# ---- The Windows tests under Wine -----------------------------------------------------
# Every Windows test is named win.<Suite>.<Case> and labelled win; the cases are found in
# the sources, so nothing runs under Wine while building.
if(TARGET gtest)
  include(GoogleTest)
  if(TARGET quorvane_unit_tests)
    get_target_property(QUORVANE_UNIT_SOURCES quorvane_unit_tests SOURCES)
    gtest_add_tests(TARGET quorvane_unit_tests SOURCES ${QUORVANE_UNIT_SOURCES}
      TEST_PREFIX win. TEST_LIST QUORVANE_WIN_UNIT_CASES)
    set_tests_properties(${QUORVANE_WIN_UNIT_CASES} PROPERTIES LABELS win TIMEOUT 60)
  endif()
  set(QUORVANE_WIN32_TEST_SOURCES
    ${CMAKE_SOURCE_DIR}/tests/win32/RegistryProfileStoreTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/win32/Win32DisplayModesTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/FaultGraceTest.cpp)
  add_executable(quorvane_win32_tests ${QUORVANE_WIN32_TEST_SOURCES})
  target_link_libraries(quorvane_win32_tests PRIVATE quorvane_win32 gtest gtest_main)
  gtest_add_tests(TARGET quorvane_win32_tests SOURCES ${QUORVANE_WIN32_TEST_SOURCES}
    TEST_PREFIX win. TEST_LIST QUORVANE_WIN32_CASES)
  set_tests_properties(${QUORVANE_WIN32_CASES} PROPERTIES LABELS win TIMEOUT 60)
  # Wine keeps one idea of the screen per prefix: a test that sizes or switches it (a virtual
  # desktop, a full-screen saver) holds this lock, and so does one that reads it.
  set(QUORVANE_WINE_DISPLAY_CASES ${QUORVANE_WIN32_CASES})
  list(FILTER QUORVANE_WINE_DISPLAY_CASES INCLUDE REGEX "^win\\.Win32DisplayModes")
  set_tests_properties(${QUORVANE_WINE_DISPLAY_CASES} PROPERTIES RESOURCE_LOCK wine-display)

  # What Windows reads from the program file itself, in the file that ships.
  set(QUORVANE_PROGRAM_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/win32/ProgramResourcesTest.cpp)
  add_executable(quorvane_program_tests ${QUORVANE_PROGRAM_TEST_SOURCES})
  add_dependencies(quorvane_program_tests quorvane_scr)
  target_compile_definitions(quorvane_program_tests PRIVATE
    "QUORVANE_SCR=\"Z:$<TARGET_FILE:quorvane_scr>\"" "QUORVANE_VERSION=\"${PROJECT_VERSION}\""
    QUORVANE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} QUORVANE_VERSION_MINOR=${PROJECT_VERSION_MINOR})
  target_link_libraries(quorvane_program_tests PRIVATE gtest gtest_main version)
  gtest_add_tests(TARGET quorvane_program_tests SOURCES ${QUORVANE_PROGRAM_TEST_SOURCES}
    TEST_PREFIX win. TEST_LIST QUORVANE_PROGRAM_CASES)
  set_tests_properties(${QUORVANE_PROGRAM_CASES} PROPERTIES LABELS win TIMEOUT 60)

  # Switching modes needs a display that offers some: a Wine virtual desktop does.
  set(QUORVANE_WIN32_DESKTOP_TEST_SOURCES
    ${CMAKE_SOURCE_DIR}/tests/win32/Win32DisplayModesDesktopTest.cpp)
  add_executable(quorvane_win32_desktop_tests ${QUORVANE_WIN32_DESKTOP_TEST_SOURCES})
  target_link_libraries(quorvane_win32_desktop_tests PRIVATE quorvane_win32 gtest gtest_main)
  add_test(NAME win.DisplayModesInVirtualDesktop COMMAND bash
    ${CMAKE_SOURCE_DIR}/tests/win32/in-virtual-desktop.sh 1024x768
    $<TARGET_FILE:quorvane_win32_desktop_tests>)
  # Alone: while its desktop comes and goes, other Wine programs on the display could not
  # make their GL windows.
  set_tests_properties(win.DisplayModesInVirtualDesktop PROPERTIES LABELS win TIMEOUT 120
    RESOURCE_LOCK wine-display RUN_SERIAL TRUE)
  # Wine takes a virtual desktop's size for the screen's until its server restarts: the
  # tests that read the screen itself run before any test that makes one.
  set_tests_properties(win.DisplayModesInVirtualDesktop PROPERTIES
    DEPENDS "${QUORVANE_WINE_DISPLAY_CASES}")
endif()
# ---- end of the Windows tests under Wine ----------------------------------------------
# The saver's end-to-end tests under Wine, with a stand-in for the preview area of
# Windows' screen-saver settings. They share Wine with the other Windows tests.
add_executable(quorvane_win_test_host ${CMAKE_SOURCE_DIR}/tests/e2e/wine/WinTestHost.cpp)
if(BUILD_TESTING)
  foreach(name WinSaverTest WinPreviewTest WinNoOpenGLTest)
    add_test(NAME win.e2e.${name}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine/${name}.sh $<TARGET_FILE:quorvane_scr>
              $<TARGET_FILE:quorvane_win_test_host>)
    # Their input timing (mouse travel within a second, a host window's end) suffers when
    # GL tests share the processors with them: on a small machine they run alone.
    set_tests_properties(win.e2e.${name} PROPERTIES LABELS win TIMEOUT 300 PROCESSORS 2
      RESOURCE_LOCK "wine;wine-display" DEPENDS "${QUORVANE_WINE_DISPLAY_CASES}")
  endforeach()
endif()

# The GL tests on a hidden WGL window in place of the EGL pbuffer; the FreeType font
# matcher and the texture dump (a tool that writes PNG) are Linux's alone.
if(TARGET gtest)
  file(GLOB QUORVANE_WINDOWS_GL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gl/*.cpp)
  list(FILTER QUORVANE_WINDOWS_GL_TESTS EXCLUDE REGEX "/(FreeTypeGlyphRasteriserTest|TextureDumpTest)\\.cpp$")
  add_executable(quorvane_gl_tests ${QUORVANE_WINDOWS_GL_TESTS})
  target_link_libraries(quorvane_gl_tests PRIVATE quorvane_app_core quorvane_win32 gtest gmock)
  gtest_add_tests(TARGET quorvane_gl_tests SOURCES ${QUORVANE_WINDOWS_GL_TESTS}
    TEST_PREFIX win.gl. TEST_LIST QUORVANE_WIN_GL_CASES)
  set_tests_properties(${QUORVANE_WIN_GL_CASES} PROPERTIES LABELS win TIMEOUT 120)
endif()

# The renderer under Wine against the Linux renderer, frame by frame: the Linux program is
# built first (bash scripts/build.sh quorvane).
if(BUILD_TESTING)
  set(QUORVANE_LINUX_PROGRAM ${CMAKE_SOURCE_DIR}/build/app/quorvane CACHE FILEPATH
    "The Linux program whose frames the Windows renderer's are compared with")
  add_test(NAME win.e2e.RenderMatchesLinux COMMAND bash
    ${CMAKE_SOURCE_DIR}/tests/e2e/wine/RenderMatchesLinuxTest.sh ${QUORVANE_LINUX_PROGRAM}
    $<TARGET_FILE:quorvane_scr>)
  set_tests_properties(win.e2e.RenderMatchesLinux PROPERTIES LABELS win TIMEOUT 300
    RESOURCE_LOCK wine)
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/packaging/windows ${CMAKE_BINARY_DIR}/packaging-windows)
if(BUILD_TESTING)
  add_test(NAME win.ShippedProgramIsStripped COMMAND bash
    ${CMAKE_SOURCE_DIR}/tests/win32/shipped-program.sh ${CMAKE_OBJDUMP}
    $<TARGET_FILE:quorvane_scr> ${CMAKE_BINARY_DIR}/quorvane-windows.zip)
  set_tests_properties(win.ShippedProgramIsStripped PROPERTIES LABELS win TIMEOUT 60)
endif()

# Full screen on two monitors, in a nested X server of its own on a private Xvfb: Wine's
# monitors come from its display, so it has a Wine session of its own too.
if(BUILD_TESTING)
  add_test(NAME win.e2e.WinMonitorsTest
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine/WinMonitorsTest.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(win.e2e.WinMonitorsTest PROPERTIES LABELS win TIMEOUT 300 PROCESSORS 2
    RESOURCE_LOCK "wine;wine-display")
endif()

# The program under Wine on a private Xvfb: the configuration dialog and the installer.
# One Wine prefix for them all, so they take turns.
if(BUILD_TESTING)
  foreach(name WineConfigDialogTest WineInstallerTest)
    add_test(NAME win.e2e.${name}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine/${name}.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(win.e2e.${name} PROPERTIES LABELS win TIMEOUT 300
      RESOURCE_LOCK "wine;wine-display")
  endforeach()
endif()
