# The wall check must catch a planted crossing of each wall, and let what the walls allow pass.
include(${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake)
scratch_folder(tree corvane_planted_includes)

function(plant path)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE ${tree}/${path} "${text}\n")
endfunction()

# Crossings.
plant(views/profile/planted_view.cpp
      "#include \"data/batch_store.h\"" "#include \"sdk/net/laserclient_cmd.h\""
      "#include \"app/client/linelaser_client.h\"" "#include \"settings/program_list.h\""
      "#include \"app/shell/application_start.h\"")
plant(settings/planted_page.ui
      "<ui><customwidget><header>app/hex_text.h</header></customwidget>"
      "<customwidget><header>platform/paths.h</header></customwidget></ui>")
plant(app/planted_base.cpp
      "#include \"platform/paths.h\"" "#include \"views/height/height_view.h\""
      "#include \"app/client/linelaser_client.h\"" "#include \"sdk/net/sdk_tools.h\"")
plant(app/client/planted_client.cpp
      "#include \"sdk/api/trq5_private.h\"" "#include \"app/dialogs/connect_attempt.h\""
      "#include \"settings/program_list.h\"" "int read() { return trq5_pri_get_reg(0, 1, 0); }")
plant(app/shell/planted_shell.cpp
      "#include \"platform/crash_handler.h\"" "#include \"sdk/api/trq5_private.h\""
      "#include \"views/3d/vtk_dialog.h\"")
plant(views/3d/planted_call.cpp
      "TRQ5_TARGET_SETTING target{};" "double invalid = TRQ5_GetZNullDataMM ();")
plant(settings/planted_call.cpp "void f() { trq5_pri_set_reg(0, 1, 2); }")
# A loop of three views libraries, and a one-way use beside it.
plant(views/alpha/a.h "#include \"views/beta/b.h\"")
plant(views/beta/b.cpp "#include \"views/gamma/c.h\"")
plant(views/gamma/c.cpp "#include \"views/alpha/a.h\"")
plant(views/delta/d.cpp "#include \"views/alpha/a.h\"")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${tree})
if(rc EQUAL 0)
  message(FATAL_ERROR "The planted crossings passed the wall check:\n${out}")
endif()
foreach(expected
    "views/profile/planted_view.cpp: sdk/net/laserclient_cmd.h"
    "views/profile/planted_view.cpp: settings/program_list.h"
    "views/profile/planted_view.cpp: app/shell/application_start.h"
    "settings/planted_page.ui: platform/paths.h"
    "app/planted_base.cpp: views/height/height_view.h"
    "app/planted_base.cpp: app/client/linelaser_client.h"
    "app/planted_base.cpp: sdk/net/sdk_tools.h"
    "app/client/planted_client.cpp: app/dialogs/connect_attempt.h"
    "app/client/planted_client.cpp: settings/program_list.h"
    "app/shell/planted_shell.cpp: sdk/api/trq5_private.h"
    "views/3d/planted_call.cpp: calls TRQ5_GetZNullDataMM"
    "settings/planted_call.cpp: calls trq5_pri_set_reg"
    "views/alpha: in a loop"
    "views/beta: in a loop"
    "views/gamma: in a loop")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The wall check did not name '${expected}':\n${out}")
  endif()
endforeach()
foreach(allowed
    "planted_view.cpp: data/" "planted_view.cpp: app/client/" "planted_page.ui: app/"
    "planted_base.cpp: platform/" "planted_client.cpp: sdk/" "calls trq5_pri_get_reg"
    "planted_shell.cpp: platform/" "planted_shell.cpp: views/" "TRQ5_TARGET_SETTING"
    "views/delta")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The wall check refused the allowed '${allowed}':\n${out}")
  endif()
endforeach()
message(STATUS "The wall check caught exactly the planted crossings")
