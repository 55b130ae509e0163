# Removes what `cmake --install` of a build puts under DESTDIR and a prefix,
# and nothing else: the build is installed once more into a staging folder
# of its own, and each file found there is removed from the real place,
# then the project's own folders (named variant3) if that leaves them empty.
#
#   DESTDIR=... cmake -D BUILD=build/native -D PREFIX=/usr/local -P cmake/uninstall.cmake
if(NOT DEFINED BUILD OR NOT DEFINED PREFIX)
  message(FATAL_ERROR "usage: cmake -D BUILD=<build folder> -D PREFIX=<prefix> -P uninstall.cmake")
endif()
get_filename_component(prefix ${PREFIX} ABSOLUTE)
get_filename_component(build ${BUILD} ABSOLUTE)
set(stage ${build}/uninstall-stage)
file(REMOVE_RECURSE ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage} ${CMAKE_COMMAND} --install ${build} --prefix ${prefix}
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot tell what ${BUILD} installs")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
file(REMOVE_RECURSE ${stage})

set(own_folders)
foreach(path ${installed})
  set(target $ENV{DESTDIR}/${path})
  if(EXISTS ${target} OR IS_SYMLINK ${target})
    file(REMOVE ${target})
    message(STATUS "Removed: ${target}")
  endif()
  get_filename_component(folder ${target} DIRECTORY)
  get_filename_component(name ${folder} NAME)
  if(name STREQUAL "variant3")
    list(APPEND own_folders ${folder})
  endif()
endforeach()
list(REMOVE_DUPLICATES own_folders)
foreach(folder ${own_folders})
  file(GLOB left ${folder}/*)
  if(IS_DIRECTORY ${folder} AND NOT left)
    file(REMOVE_RECURSE ${folder})
    message(STATUS "Removed: ${folder}/")
  endif()
endforeach()
