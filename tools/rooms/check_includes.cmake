# Checks that every room of src/ includes only from itself and the rooms it
# stands on (as src/CMakeLists.txt declares them, and the rooms below those),
# that only the platform includes SDL, GL or AL headers, and that no screen
# reads or writes a file itself.
#
#   cmake -DSOURCE_DIR=src -DROOMS=build/rooms.txt -P check_includes.cmake
#
# ROOMS holds one line a room: "folder:room,room,...". Exits non-zero with one
# line a fault.

cmake_minimum_required(VERSION 3.20)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

file(STRINGS "${ROOMS}" room_lines)
set(rooms)
foreach(line ${room_lines})
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${line}")
  set(room "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" below "${CMAKE_MATCH_2}")
  list(APPEND rooms "${room}")
  set("below_${room}" ${below})
endforeach()

# What a room may include from: itself, the platform, and every room below it.
foreach(room ${rooms})
  set(allowed "${room}" platform)
  set(pending ${below_${room}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST allowed)
      list(APPEND allowed "${next}")
      list(APPEND pending ${below_${next}})
    endif()
  endwhile()
  set("allowed_${room}" ${allowed})
endforeach()

# The room a path below src/ belongs to: the longest room folder it starts with.
function(room_of path out)
  set(found "")
  foreach(room ${rooms})
    string(LENGTH "${room}" length)
    string(LENGTH "${found}" found_length)
    if(path MATCHES "^${room}/" AND length GREATER found_length)
      set(found "${room}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source ${sources})
  room_of("${source}" room)
  if(NOT room)
    list(APPEND faults "${source}: in no room (add its folder to src/CMakeLists.txt)")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include ${includes})
    if(include MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      if(NOT target MATCHES "/")
        continue()  # a file beside it
      endif()
      room_of("${target}" target_room)
      if(NOT target_room)
        list(APPEND faults "${source}: includes \"${target}\", which is in no room")
      elseif(NOT target_room IN_LIST allowed_${room})
        list(APPEND faults "${source}: includes \"${target}\" from ${target_room}, which ${room} does not stand on")
      endif()
    elseif(include MATCHES "<(SDL|epoxy/|GL/|AL/)" AND NOT room STREQUAL "platform")
      list(APPEND faults "${source}: includes ${CMAKE_MATCH_0}...>, which only the platform may")
    endif()
  endforeach()
  if(source MATCHES "^scenes/")
    file(STRINGS "${SOURCE_DIR}/${source}" file_use REGEX "<fstream>|fopen|ifstream|ofstream")
    if(file_use)
      list(APPEND faults "${source}: reads or writes a file, where file formats belong in rooms of their own")
    endif()
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files include only from their own rooms and below")
