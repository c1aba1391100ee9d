# Compile settings shared by every target of our own code.
function(ferrowin_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # No fused multiply-add and no fast-math: the game's float arithmetic must round
  # exactly as written so that every device computes the same chances and prices.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math)
  # GCC 12 at -O2/-O3 reports impossible sizes in libstdc++'s inlined string and vector
  # code (known false positives of these three warnings); they stay off in the optimised
  # configurations only, so that a debug build keeps them and its compile database holds
  # no option that clang-tidy does not know.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-restrict;-Wno-stringop-overread;-Wno-stringop-overflow>")
  endif()
endfunction()

# One library per source folder. Sources are globbed so that adding a file pair
# needs no edit here. A folder with no sources yet makes no target at all, so that no
# layer links an empty one: whoever links it checks if(TARGET ferrowin_<name>) until
# its first source file is added.
function(ferrowin_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(ferrowin_${name} STATIC ${sources})
  target_include_directories(ferrowin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ferrowin_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ferrowin_target_options(ferrowin_${name})
  add_library(ferrowin::${name} ALIAS ferrowin_${name})
endfunction()

# One GoogleTest executable per test folder, discovered by CTest.
function(ferrowin_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} ferrowin_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  ferrowin_target_options(${name}_tests)
  # Where the built assets are, for suites that load them; the test presets also set
  # the dummy SDL drivers and FERROWIN_ASSET_ROOT for every test.
  target_compile_definitions(${name}_tests PRIVATE FERROWIN_TEST_ASSET_ROOT="${FERROWIN_ASSET_ROOT}")
  if(TARGET ferrowin_assets)
    add_dependencies(${name}_tests ferrowin_assets)
  endif()
  # One variable only: the discovery script splits a list of several.
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endfunction()
