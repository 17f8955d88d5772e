# Configures the kit alone (no application, tests or benchmarks; Qt, VTK, GoogleTest and
# Google Benchmark may not even be looked for), builds and installs it, then builds and runs an
# outside project against the installed package.
include(${CMAKE_CURRENT_LIST_DIR}/../scratch_folder.cmake)
scratch_folder(work corvane_kit_alone)
set(build ${work}/build)
set(prefix ${work}/install)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  message(STATUS "${what}: done")
endfunction()

# With ccache the compiles are those of the main build, whatever the build folder.
set(launcher "")
find_program(ccache ccache)
if(ccache)
  set(ENV{CCACHE_NOHASHDIR} true)
  set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${ccache} -DCMAKE_CXX_COMPILER_LAUNCHER=${ccache})
endif()
run("Configuring the kit alone"
    ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_INSTALL_PREFIX=${prefix}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} ${launcher}
    -DCORVANE_BUILD_APP=OFF -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt5=ON -DCMAKE_DISABLE_FIND_PACKAGE_VTK=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
run("Building the kit" ${CMAKE_COMMAND} --build ${build} -j4)
run("Installing the kit" ${CMAKE_COMMAND} --install ${build})

set(outside ${work}/outside)
run("Configuring the outside project"
    ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/outside -B ${outside} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run("Building the outside project" ${CMAKE_COMMAND} --build ${outside})
# The installed kit, whatever the library path names: the sanitizer runs point it at their
# build folder, whose instrumented kit a plain program cannot load.
run("Running the outside program" ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
    ${outside}/outside_program ${work}/outside.pcd)
file(REMOVE_RECURSE ${work})
