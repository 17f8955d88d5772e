# Warnings for the project's own code only (dependencies are included as system headers).
function(corvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A test program's own code: the cases, fixtures and helpers around the code under test, which
# keeps its flags. Their speed does not matter, and unoptimised they compile in about half the
# time (most of a build is spent on the tests) and step through plainly in a debugger.
function(corvane_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# Sources of one area of the tree: every .cpp/.c in the listed folders.
function(corvane_sources out)
  set(files "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.c")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A program that shows clouds through PCL's visualizer: in the AddressSanitizer build it lets
# PCL's own malloc/delete mismatch pass (views/3d/sanitizer/ says why).
function(corvane_reaches_pcl_visualizer target)
  if(CORVANE_SANITIZER STREQUAL "address")
    target_sources(${target} PRIVATE
                   ${PROJECT_SOURCE_DIR}/views/3d/sanitizer/pcl_visualizer_asan_options.cpp)
  endif()
endfunction()
