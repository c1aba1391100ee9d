# Replays every fuzz target's seed corpus and regression inputs as a test of the
# normal build: each target's source with a plain main (replay_main.cpp) instead of
# libFuzzer's, linked against the same layer libraries. Under the asan preset the
# sanitizers watch the replay as they watch the fuzzer.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(name ${FERROWIN_FUZZ_TARGETS})
  add_executable(fuzz_replay_${name} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_replay_${name} PRIVATE ${FERROWIN_FUZZ_DEPS_${name}})
  ferrowin_target_options(fuzz_replay_${name})
  # A target without a finding yet has no regressions folder (git keeps no empty one).
  set(inputs ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/regressions/${name})
    list(APPEND inputs ${CMAKE_CURRENT_LIST_DIR}/regressions/${name})
  endif()
  add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay_${name} ${inputs})
endforeach()
