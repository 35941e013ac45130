# The tests: one GoogleTest program per folder of tests/, the end-to-end scenarios and their
# helper programs, and the checks of the install and the package. ctest labels: unit, assembly
# (the real window offscreen), e2e (the real executable on a display) and install.
find_package(GTest REQUIRED)
# The tests make animated WebPs with libwebp's encoder.
pkg_check_modules(WEBPMUX REQUIRED IMPORTED_TARGET libwebpmux libwebp)
include(GoogleTest)

# The two test mains, compiled once: the core's (no widgets) and the one of the whole program.
# Each carries the precompiled headers its test programs reuse.
add_library(vimo_core_test_main OBJECT tests/support/CoreTestMain.cpp)
target_link_libraries(vimo_core_test_main PUBLIC vimo_core)
add_library(vimo_test_main OBJECT tests/support/TestMain.cpp)
target_link_libraries(vimo_test_main PUBLIC vimo_app)
foreach(main vimo_core_test_main vimo_test_main)
  target_include_directories(${main} PUBLIC tests)
  target_link_libraries(${main} PUBLIC Qt6::Test GTest::gtest)
  target_compile_definitions(${main} PUBLIC VIMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The tests' own code is not worth optimising: it compiles in little more than half the time.
  # The program's code under test stays as built. Public, so that the headers precompiled with
  # the mains fit the test programs.
  target_compile_options(${main} PUBLIC -O0)
endforeach()
set(_test_pch <QBuffer> <QCoreApplication> <QProcess> <QTemporaryDir> <QTimer> <gtest/gtest.h>)
target_precompile_headers(vimo_core_test_main PRIVATE ${VIMO_PCH_CORE} ${_test_pch})
target_precompile_headers(vimo_test_main PRIVATE ${VIMO_PCH_WIDGETS} ${_test_pch} <QSignalSpy>
                          <QTest>)

# Folders of the whole program's assembly: their tests drive the real window.
set(ASSEMBLY_TEST_DIRS assembly hostile)
file(GLOB TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${TEST_DIRS})
  get_filename_component(name ${dir} NAME)
  # support/ holds shared helpers; e2e/, fuzz/ and wayland/ build their own way.
  if(IS_DIRECTORY ${dir} AND NOT name MATCHES "^(support|e2e|fuzz|wayland)$")
    file(GLOB _tsrc CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    if(_tsrc)
      # The core's tests link the core alone: the build proves it uses no widgets.
      if(name IN_LIST CORE_DIRS)
        set(_main vimo_core_test_main)
      else()
        set(_main vimo_test_main)
      endif()
      add_executable(test_${name} ${_tsrc})
      target_link_libraries(test_${name} PRIVATE ${_main})
      target_precompile_headers(test_${name} REUSE_FROM ${_main})
      target_link_libraries(test_${name} PRIVATE Qt6::Test GTest::gtest
                            PkgConfig::TURBOJPEG PkgConfig::EXIF GIF::GIF PkgConfig::WEBPMUX)
      # Only the tests of the command line start the executable itself.
      if(name STREQUAL "app")
        target_compile_definitions(test_${name} PRIVATE VIMO_EXE="$<TARGET_FILE:Vimo>")
        add_dependencies(test_${name} Vimo)
      endif()
      set(_label unit)
      if(name IN_LIST ASSEMBLY_TEST_DIRS)
        set(_label assembly)
      endif()
      # The hostile folder's huge pictures take minutes to decode on a loaded machine.
      set(_timeout 300)
      if(name STREQUAL "hostile")
        set(_timeout 600)
      endif()
      # Listed when ctest runs, not at build time.
      gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${_label} TIMEOUT ${_timeout})
      # The high-density checks run again on a screen of two device pixels per logical pixel.
      if(name STREQUAL "hidpi")
        gtest_discover_tests(test_${name} TEST_SUFFIX ".ratio2"
          EXTRA_ARGS -platform offscreen DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
          PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2" LABELS ${_label})
      endif()
    endif()
  endif()
endforeach()

# End-to-end: the real executable on a display of its own, with and without a window manager.
find_program(XVFB_RUN xvfb-run)
# Another X client that drags files onto the program, as a file manager would.
add_executable(vimo_drag_source tests/e2e/DragSource.cpp)
target_link_libraries(vimo_drag_source PRIVATE Qt6::Widgets)
# ... and one that takes files dragged out of the program.
add_executable(vimo_drop_target tests/e2e/DropTarget.cpp)
target_link_libraries(vimo_drop_target PRIVATE Qt6::Widgets)
if(XVFB_RUN)
  file(GLOB E2E_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/test_*.sh)
  foreach(script ${E2E_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    foreach(wm none openbox)
      # -noreset: without a window manager, a scenario that ends the program and starts it again
      # leaves the server without a client for a moment; it then resets, and a program
      # connecting meanwhile was refused ("could not connect to display").
      add_test(NAME e2e.${name}.${wm}
               COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24 -noreset" bash ${script}
                       $<TARGET_FILE:Vimo> ${wm})
      set_tests_properties(e2e.${name}.${wm} PROPERTIES
        ENVIRONMENT "VIMO_DRAG_SOURCE=$<TARGET_FILE:vimo_drag_source>;VIMO_DROP_TARGET=$<TARGET_FILE:vimo_drop_target>")
      # Each has a display, a home and files of its own, but keys typed while another program
      # loads the machine can reach a window before it has the focus: one at a time.
      set_tests_properties(e2e.${name}.${wm} PROPERTIES LABELS e2e TIMEOUT 90 RUN_SERIAL TRUE)
    endforeach()
  endforeach()
endif()

# Checks of the installed files and the package, and the Wayland smoke test: shell scripts.
add_test(NAME install_prefix
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install-prefix.sh ${CMAKE_BINARY_DIR})
add_test(NAME install_package
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package.sh ${CMAKE_BINARY_DIR})
add_test(NAME install_lintian
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/lintian.sh ${CMAKE_BINARY_DIR})
# All install from this build folder.
set_tests_properties(install_prefix install_package install_lintian PROPERTIES LABELS install
                     RESOURCE_LOCK vimo_install TIMEOUT 180)
add_executable(vimo_screen_check tests/wayland/ScreenCheck.cpp)
target_link_libraries(vimo_screen_check PRIVATE Qt6::Gui)
add_test(NAME wayland_smoke
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wayland/smoke.sh $<TARGET_FILE:Vimo>
          $<TARGET_FILE:vimo_screen_check>)
set_tests_properties(wayland_smoke PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60 RUN_SERIAL TRUE)
