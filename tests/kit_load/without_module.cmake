# The kit copied alone into a folder: its PCD and PLY calls fail with -1 and say why on the
# standard error stream; the rest of it works.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY_FILE ${KIT} ${FOLDER}/${KIT_SONAME})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${FOLDER} LD_BIND_NOW=1
                        ${PROGRAM} --module-missing
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The kit without its module gave ${rc}")
endif()
if(NOT err MATCHES "PCD and PLY files are not available")
  message(FATAL_ERROR "The missing module was not reported")
endif()
