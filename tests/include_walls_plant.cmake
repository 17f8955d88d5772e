# The wall check must catch a planted include: a view that includes a kit-internal header.
include(${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake)
scratch_folder(tree corvane_planted_includes)
file(WRITE ${tree}/views/profile/planted_view.cpp
     "#include \"data/batch_store.h\"\n#include \"sdk/net/laserclient_cmd.h\"\n")
file(WRITE ${tree}/settings/planted_page.ui
     "<ui><customwidget><header>app/hex_text.h</header></customwidget>\n"
     "<customwidget><header>platform/paths.h</header></customwidget></ui>\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${tree})
if(rc EQUAL 0)
  message(FATAL_ERROR "The planted includes passed the wall check:\n${out}")
endif()
foreach(expected "views/profile/planted_view.cpp: sdk/net/laserclient_cmd.h"
                 "settings/planted_page.ui: platform/paths.h")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The wall check did not name '${expected}':\n${out}")
  endif()
endforeach()
foreach(allowed "data/batch_store.h" "app/hex_text.h")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The wall check refused the allowed '${allowed}':\n${out}")
  endif()
endforeach()
message(STATUS "The wall check caught exactly the planted includes")
