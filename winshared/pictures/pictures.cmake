# vesk_draw_pictures(<out-var> <source.txt> <output-dir> <file>...)
# Runs the picture generator on a text pixel map source; <file>... are the
# .bmp/.ico names it writes into <output-dir>. The full paths are returned
# in <out-var>, for the DEPENDS of the resource compilation.
# The settings are cached so that the programs' folders see them too.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VESK_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "")
set(VESK_PICTURE_TOOL ${CMAKE_CURRENT_LIST_DIR}/make_pictures.py CACHE INTERNAL "")
set(VESK_LIST_PICTURES ${CMAKE_CURRENT_LIST_DIR}/list_pictures.txt CACHE INTERNAL "")
set(VESK_DIALOG_ICONS ${CMAKE_CURRENT_LIST_DIR}/dialog_icons.txt CACHE INTERNAL "")
set(VESK_DIALOG_ICON_FILES files.ico files_blue.ico folders.ico folder_tree.ico folderx.ico hand_bw.ico CACHE INTERNAL "")
set(VESK_LIST_PICTURE_FILES list2.bmp list3.bmp list4.bmp list5.bmp list6.bmp
    list9.bmp list10.bmp list11.bmp list12.bmp list13.bmp list14.bmp CACHE INTERNAL "")

function(vesk_draw_pictures out source dir)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files ${dir}/${name})
  endforeach()
  get_filename_component(label ${source} NAME)
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${VESK_PYTHON} ${VESK_PICTURE_TOOL} ${source} ${dir}
    DEPENDS ${VESK_PICTURE_TOOL} ${source}
    COMMENT "Drawing the pictures of ${label}"
    VERBATIM)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
