# The walls between the tree's parts, checked on every source below ROOT. Fails with the list
# of every include or call that crosses a wall.
#
# The kit: each of its layers includes only the layers below it. The application, bottom to top:
#   base      app/            log, settings store, notice and wait dialogs, style; may use
#                             platform/ but nothing of the client or above
#   client    app/client/     the sensor client, the only application code that reaches the
#                             kit's internals (sdk/) and calls its functions
#   views     views/<name>/   one library each, over the client; they never include each other
#                             in a loop
#   settings  settings/       the settings dialog and its pages, over the client and the views
#   shell     app/dialogs/, app/shell/   the connection dialogs, the main window and start-up
# Above the client nothing includes sdk/ or calls a TRQ5_ or trq5_ function; views and settings
# include nothing of platform/ either. include/corvane/, data/ and algo/ are open to all.
cmake_minimum_required(VERSION 3.25)

# Folder, "only" or "not", then the project folders its includes may, or may not, name. A
# source follows the wall of the longest folder that holds it.
set(walls
  "include/corvane|only|corvane"
  "platform|only|platform"
  "sdk/algo|only|corvane,sdk/algo"
  "sdk/net|only|corvane,platform,sdk/algo,sdk/net"
  "sdk/api|only|corvane,platform,sdk/algo,sdk/net,sdk/api"
  "algo|only|corvane,algo"
  "data|only|corvane,platform,data"
  "app|not|sdk,app/client,app/dialogs,app/shell,views,settings"
  "app/client|not|app/dialogs,app/shell,views,settings"
  "views|not|sdk,platform,settings,app/dialogs,app/shell"
  "settings|not|sdk,platform,app/dialogs,app/shell"
  "app/dialogs|not|sdk,platform,settings,app/shell"
  "app/shell|not|sdk")
# Folders whose sources call none of the kit's functions.
set(no_kit_calls app app/dialogs app/shell views settings)
set(project_folders corvane platform sdk data algo app views settings)

set(folders "")
foreach(wall IN LISTS walls)
  string(REPLACE "|" ";" wall "${wall}")
  list(GET wall 0 folder)
  list(GET wall 1 kind)
  list(GET wall 2 named)
  string(REPLACE "," ";" named "${named}")
  list(APPEND folders ${folder})
  set(kind_${folder} ${kind})
  set(named_${folder} ${named})
endforeach()

# The wall of `source`: the longest listed folder that holds it; empty when none does.
function(wall_of source out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" best_length)
    if(source MATCHES "^${folder}/" AND length GREATER best_length)
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(names_a_folder header prefixes out)
  set(found FALSE)
  foreach(prefix IN LISTS prefixes)
    if(header MATCHES "^${prefix}/")
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(crossings "")
set(view_libraries "")
set(sources "")
foreach(top include platform sdk algo data app views settings)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${ROOT}
       ${ROOT}/${top}/*.h ${ROOT}/${top}/*.hpp ${ROOT}/${top}/*.c ${ROOT}/${top}/*.cpp
       ${ROOT}/${top}/*.ui)
  list(APPEND sources ${found})
endforeach()
foreach(source IN LISTS sources)
  wall_of("${source}" wall)
  if(wall STREQUAL "")
    continue()
  endif()
  set(view "")
  if(source MATCHES "^views/([^/]+)/")
    set(view ${CMAKE_MATCH_1})
    list(APPEND view_libraries ${view})
  endif()
  # C and C++ includes, and the headers that forms name for their custom widgets.
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include|<header")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "(#[ \t]*include[ \t]*[<\"]|<header[^>]*>)([^>\"]+)")
      continue()
    endif()
    set(header "${CMAKE_MATCH_2}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(NOT header MATCHES "/" OR NOT top IN_LIST project_folders)
      continue()
    endif()
    names_a_folder("${header}" "${named_${wall}}" named)
    if((kind_${wall} STREQUAL "only" AND NOT named) OR (kind_${wall} STREQUAL "not" AND named))
      list(APPEND crossings "${source}: ${header}")
    endif()
    if(NOT view STREQUAL "" AND header MATCHES "^views/([^/]+)/" AND
       NOT CMAKE_MATCH_1 STREQUAL view)
      list(APPEND view_uses_${view} ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(wall IN_LIST no_kit_calls AND NOT source MATCHES "\\.ui$")
    file(STRINGS ${ROOT}/${source} calls REGEX "(^|[^A-Za-z0-9_])(TRQ5|trq5)_[A-Za-z0-9_]*[ \t]*\\(")
    foreach(call IN LISTS calls)
      string(REGEX MATCH "(TRQ5|trq5)_[A-Za-z0-9_]*" called "${call}")
      list(APPEND crossings "${source}: calls ${called}")
    endforeach()
  endif()
endforeach()

# Views libraries that reach themselves again through the ones they include.
list(REMOVE_DUPLICATES view_libraries)
foreach(view IN LISTS view_libraries)
  set(reached ${view_uses_${view}})
  set(todo ${reached})
  while(todo)
    list(POP_FRONT todo next)
    foreach(further IN LISTS view_uses_${next})
      if(NOT further IN_LIST reached)
        list(APPEND reached ${further})
        list(APPEND todo ${further})
      endif()
    endforeach()
  endwhile()
  if(view IN_LIST reached)
    set(direct ${view_uses_${view}})
    list(REMOVE_DUPLICATES direct)
    string(REPLACE ";" ", views/" direct "${direct}")
    list(APPEND crossings "views/${view}: in a loop of views libraries (includes views/${direct})")
  endif()
endforeach()

if(crossings)
  string(REPLACE ";" "\n  " text "${crossings}")
  message(FATAL_ERROR "Includes and calls that cross a wall:\n  ${text}")
endif()
message(STATUS "Nothing crosses a wall below ${ROOT}")
