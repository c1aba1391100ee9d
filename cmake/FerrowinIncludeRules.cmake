# Writes what each folder of src/ may include, derived from the link lists of its targets,
# and adds the test that holds every file to it (cmake/CheckIncludes.cmake). Call once,
# after every target of src/ exists.

# The folders that wrap a library, and the header prefixes only they may include.
set(FERROWIN_WRAPPED_LIBRARIES
  "base=spdlog/"
  "platform=SDL.h,openssl/,gif_lib.h"
  "engine/drawing=SDL.h,SDL_image.h"
  "engine/backends=SDL.h,SDL_image.h"
  "engine/resources=SDL.h,rapidjson/"
  "engine/text=SDL.h,SDL_ttf.h,fontconfig/,unicode/"
  "engine/audio=SDL.h,SDL_mixer.h"
  "app=CLI/")

# The ferrowin_* targets that target links: its own links, then what they pass on (their
# public links; a private link of a library grants its users nothing).
function(ferrowin_linked_layers target out)
  set(seen "")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(pending ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(pending ${target} LINK_LIBRARIES)
  endif()
  while(pending)
    list(POP_FRONT pending link)
    if(link MATCHES "^ferrowin::(.+)$")
      set(link ferrowin_${CMAKE_MATCH_1})
    endif()
    if(link MATCHES "^ferrowin_" AND TARGET ${link} AND NOT link IN_LIST seen)
      list(APPEND seen ${link})
      get_target_property(passed ${link} INTERFACE_LINK_LIBRARIES)
      if(passed)
        list(APPEND pending ${passed})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The folder under src/ that a target's sources live in.
function(ferrowin_target_folder target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${dir}")
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

function(ferrowin_write_include_rules)
  cmake_parse_arguments(ARG "" "" "TARGETS" ${ARGN})
  set(lines "")
  set(folders "")
  foreach(target IN LISTS ARG_TARGETS)
    ferrowin_target_folder(${target} folder)
    ferrowin_linked_layers(${target} linked)
    set(allowed "")
    foreach(layer IN LISTS linked)
      ferrowin_target_folder(${layer} linkedFolder)
      if(NOT linkedFolder STREQUAL folder)
        list(APPEND allowed ${linkedFolder})
      endif()
    endforeach()
    # A folder of several targets (the executables) may use what any of them links.
    if(folder IN_LIST folders)
      list(APPEND allowed_${folder} ${allowed})
    else()
      list(APPEND folders ${folder})
      set(allowed_${folder} ${allowed})
    endif()
  endforeach()
  foreach(folder IN LISTS folders)
    list(REMOVE_DUPLICATES allowed_${folder})
    list(SORT allowed_${folder})
    set(libraries "")
    foreach(entry IN LISTS FERROWIN_WRAPPED_LIBRARIES)
      if(entry MATCHES "^${folder}=(.*)$")
        set(libraries "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    string(REPLACE ";" "," allowed_text "${allowed_${folder}}")
    string(APPEND lines "${folder}|${allowed_text}|${libraries}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/include_rules.txt" "${lines}")
endfunction()

# The test: every file of src/ against the rules written above.
function(ferrowin_add_include_test)
  add_test(NAME include_rules
           COMMAND ${CMAKE_COMMAND} -DRULES=${CMAKE_BINARY_DIR}/include_rules.txt
                   -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}/src -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()
