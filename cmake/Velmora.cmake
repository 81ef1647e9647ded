# Helpers shared by every folder of the tree.

# velmora_library(<name> [OBJECT] [DEPS <targets...>])
# One static library per folder: every .cpp of the folder (not of sub-folders),
# with the folder itself as its public include directory. OBJECT makes the folder's
# objects part of the library of its parent folder, which links it (see GatewayLib).
function(velmora_library name)
  cmake_parse_arguments(ARG "OBJECT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(sources)
    if(ARG_OBJECT)
      add_library(${name} OBJECT ${sources} ${headers})
    else()
      add_library(${name} STATIC ${sources} ${headers})
    endif()
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    # Library files compile in batches too (a third of their compile time: most of it is
    # parsing the same standard, Qt and record headers). File-local names therefore must not
    # repeat within a folder, and a .cpp leaves no using-directive or macro behind.
    if(VELMORA_LIBRARY_BATCHES)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELMORA_LIBRARY_BATCH_SIZE})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

option(VELMORA_LIBRARY_BATCHES "Compile library files in batches" ON)
set(VELMORA_LIBRARY_BATCH_SIZE 8 CACHE STRING "Library files per batch")
option(VELMORA_TEST_BATCHES "Compile test files in batches" ON)
# 0 puts every file of a test folder in one batch: a way to find clashing file-local names.
set(VELMORA_TEST_BATCH_SIZE 8 CACHE STRING "Test files per batch")

# velmora_test(<name> LIBS <targets...> [SEPARATE <files...>] [NO_BATCHES])
# One GoogleTest program per test folder: every .cpp of the folder. The files are
# compiled in batches (see below); SEPARATE names files compiled on their own because
# their file-local helpers clash with another file's, NO_BATCHES compiles every file on
# its own.
function(velmora_test name)
  cmake_parse_arguments(ARG "NO_BATCHES" "" "LIBS;SEPARATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  # Every program gives back after each test the process-wide state its tests change.
  add_executable(test_${name} ${sources} "${PROJECT_SOURCE_DIR}/tests/Support/ProcessStateRestore.cpp")
  # Test programs build for checking, not for speed: no optimisation and no debug information
  # (a quarter less compile time than -O1 -g1; failures still name file and line). The
  # libraries they test keep the build type's flags.
  target_compile_options(test_${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O0;-g0>")
  # Test files compile in batches of a few, so that the test framework's headers and the
  # record walks they instantiate, most of a test file's compile time, are compiled once per
  # batch rather than once per file (less than half the compile time of the tests).
  # File-local helpers of a test file therefore need names no other file of its folder uses;
  # -DVELMORA_TEST_BATCH_SIZE=0 puts a whole folder in one batch and shows every clash.
  if(VELMORA_TEST_BATCHES AND NOT ARG_NO_BATCHES)
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELMORA_TEST_BATCH_SIZE})
    # A fixture in a file's anonymous namespace is no longer in the main file of its batch.
    target_compile_options(test_${name} PRIVATE -Wno-subobject-linkage)
    if(ARG_SEPARATE)
      set_source_files_properties(${ARG_SEPARATE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Guards that give back process-wide state a test changed (tests/Support).
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/Support")
  target_compile_definitions(test_${name} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC"
               TIMEOUT 300)
endfunction()

# velmora_qt_library(<name> [DEPS <targets...>])
# A library of a Qt folder (Platform/Gui, MScreenX/Forms, Velmora/Forms): the
# only place of the tree that links Qt Widgets. Every other library stays free
# of Qt; the test "TreeChecks.QtOnlyInItsFolders" fails otherwise.
function(velmora_qt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)
  velmora_library(${name} DEPS ${ARG_DEPS})
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE Qt6::Widgets Qt6::PrintSupport)
  else()
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()

# velmora_qt_test(<name> LIBS <targets...>)
# A test folder of a Qt folder: velmora_test with Qt Test and moc; runs offscreen.
function(velmora_qt_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SEPARATE" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)
  velmora_test(${name} LIBS ${ARG_LIBS} Qt6::Widgets Qt6::PrintSupport Qt6::Test SEPARATE ${ARG_SEPARATE})
  if(TARGET test_${name})
    set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()
