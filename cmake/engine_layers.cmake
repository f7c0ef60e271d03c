# tvime_engine_layer(folder lower...) makes the static library tvime_<folder>
# for one engine folder, linking the libraries of the folders directly below it.
#
# Engine headers are included by folder ("arithmetic/power.h"), so a library
# whose include path held the project's root would find every header, the
# higher folders' too. Instead each library's include root is a folder of the
# build tree, layers/<folder>/, holding links to its own folder and to every
# folder below it, nothing else: an include that runs against the layers finds
# no header and the compile fails there, naming the file and the line. The roots
# of the lower libraries reach a library through its links; each holds only
# folders it may see.
function(tvime_engine_layer folder)
  set(visible ${folder})
  foreach(lower IN LISTS ARGN)
    get_property(lower_visible GLOBAL PROPERTY TVIME_LAYER_VISIBLE_${lower})
    list(APPEND visible ${lower_visible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY TVIME_LAYER_VISIBLE_${folder} ${visible})

  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(seen IN LISTS visible)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${seen} ${root}/${seen} SYMBOLIC)
  endforeach()

  add_library(tvime_${folder} STATIC)
  target_include_directories(tvime_${folder} PUBLIC ${root})
  foreach(lower IN LISTS ARGN)
    target_link_libraries(tvime_${folder} PUBLIC tvime_${lower})
  endforeach()
endfunction()
