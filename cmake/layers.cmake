# Headers are included by their path from the top of the tree
# ("desktop/core/window_table.h"), but no target sees the whole tree. Each
# target gets a directory of its own in the build tree that holds links to
# just the folders (or single headers) it names, and its include path is
# that directory plus those of the targets it links. A layer that includes
# a header of a layer above it therefore fails to build: the header is not
# there for it.
#
#   vesk_headers(target PUBLIC|PRIVATE|INTERFACE path...)
#
# Paths are folders or header files relative to the top of the tree.
# PRIVATE paths are seen by the target's own sources only; PUBLIC ones by
# everything that links it too.
function(vesk_headers target scope)
  set(view ${CMAKE_BINARY_DIR}/header-views/${target}-${scope})
  # Built afresh at every configure run, so that a path taken off a list
  # stops being visible. Removing the links leaves the folders they name.
  file(REMOVE_RECURSE ${view})
  foreach(path ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "vesk_headers(${target}): ${path} does not exist")
    endif()
    get_filename_component(parent ${view}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${view}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()
