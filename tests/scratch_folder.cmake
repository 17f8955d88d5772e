# scratch_folder(<var> <name>): a new empty folder for a test's files in the system's temporary
# folder, so that the tests also run from a build folder the user cannot write.
function(scratch_folder out name)
  set(base "$ENV{TMPDIR}")
  if(NOT base)
    set(base /tmp)
  endif()
  string(RANDOM LENGTH 8 suffix)
  set(folder ${base}/${name}_${suffix})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()
