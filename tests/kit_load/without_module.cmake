# The kit copied alone into a folder: its PCD and PLY calls fail with -1 and say why on the
# standard error stream; the rest of it works.
include(${CMAKE_CURRENT_LIST_DIR}/../scratch_folder.cmake)
scratch_folder(folder corvane_kit_without_module)
file(COPY_FILE ${KIT} ${folder}/${KIT_SONAME})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${folder} LD_BIND_NOW=1
                        ${PROGRAM} --module-missing
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${folder})
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The kit without its module gave ${rc}")
endif()
if(NOT err MATCHES "PCD and PLY files are not available")
  message(FATAL_ERROR "The missing module was not reported")
endif()
