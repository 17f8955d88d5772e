# The walls between the tree's parts, checked on the includes of every source below ROOT:
# views/ and settings/ reach the sensor only through the application's client, so they
# include nothing of sdk/ or platform/; the kit's layers include only the layers below them.
# Fails with the list of every include that crosses a wall.
cmake_minimum_required(VERSION 3.25)

# Folder, then the project folders its includes may name ("*" for all but the denied ones).
set(walls
  "include/corvane|corvane"
  "platform|platform"
  "sdk/algo|corvane,sdk/algo"
  "sdk/net|corvane,platform,sdk/algo,sdk/net"
  "sdk/api|corvane,platform,sdk/algo,sdk/net,sdk/api"
  "algo|corvane,algo"
  "data|corvane,platform,data"
  "views|*"
  "settings|*")
set(denied_to_application sdk platform)
set(project_folders corvane platform sdk data algo app views settings)

set(crossings "")
foreach(wall IN LISTS walls)
  string(REPLACE "|" ";" wall "${wall}")
  list(GET wall 0 folder)
  list(GET wall 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.c
       ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.ui)
  foreach(source IN LISTS sources)
    # C and C++ includes, and the headers that forms name for their custom widgets.
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include|<header")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "(#[ \t]*include[ \t]*[<\"]|<header[^>]*>)([^>\"]+)")
        continue()
      endif()
      set(header "${CMAKE_MATCH_2}")
      string(REGEX MATCH "^[^/]+" top "${header}")
      if(NOT header MATCHES "/" OR NOT top IN_LIST project_folders)
        continue()
      endif()
      if(allowed STREQUAL "*")
        set(crosses FALSE)
        if(top IN_LIST denied_to_application)
          set(crosses TRUE)
        endif()
      else()
        set(crosses TRUE)
        foreach(prefix IN LISTS allowed)
          if(header MATCHES "^${prefix}/")
            set(crosses FALSE)
          endif()
        endforeach()
      endif()
      if(crosses)
        file(RELATIVE_PATH shown ${ROOT} ${source})
        list(APPEND crossings "${shown}: ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(crossings)
  string(REPLACE ";" "\n  " text "${crossings}")
  message(FATAL_ERROR "Includes that cross a wall:\n  ${text}")
endif()
message(STATUS "No include crosses a wall below ${ROOT}")
