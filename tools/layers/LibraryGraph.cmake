# Writes the project's library graph for the layering check: one line per
# library of platform/, player/ and widget/,
# "name|file|group|dependencies|sources|folder", where the dependencies are
# the project's libraries it links directly, the group is the top folder it
# belongs to, the sources are its source files, each with its full path, and
# the folder is the one whose CMakeLists.txt defines it.

# The deliverables take their libraries whole through link options, so they
# stand above the graph rather than in it.
set(graph_deliverables Storyloom Larkspur)
set(graph_libraries)
foreach(group platform player widget)
  storyloom_targets(found ${CMAKE_SOURCE_DIR}/${group} STATIC_LIBRARY SHARED_LIBRARY)
  foreach(library IN LISTS found)
    if(NOT library IN_LIST graph_deliverables)
      list(APPEND graph_libraries ${library})
      set(graph_group_${library} ${group})
    endif()
  endforeach()
endforeach()

set(graph_lines)
foreach(library IN LISTS graph_libraries)
  get_target_property(links ${library} LINK_LIBRARIES)
  set(deps)
  foreach(link IN LISTS links)
    if(link IN_LIST graph_libraries)
      list(APPEND deps ${link})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  list(JOIN deps " " deps)
  get_target_property(sources ${library} SOURCES)
  get_target_property(folder ${library} SOURCE_DIR)
  set(files)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${folder}/${source}")
    endif()
    list(APPEND files ${source})
  endforeach()
  list(JOIN files " " files)
  string(APPEND graph_lines
    "${library}|$<TARGET_FILE:${library}>|${graph_group_${library}}|${deps}|${files}|${folder}\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/library-graph.txt CONTENT "${graph_lines}")
