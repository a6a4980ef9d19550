# How a game joins the player: its family's folder under player/MiniGames/
# builds the family's library and names the description of each of its games,
#   storyloom_game(LIBRARY MiniGamesThrumbo DESCRIPTIONS ThrumboDescription)
# and the build does the rest: the factory links the library and its table
# (written by the build, MiniGames/Factory) lists the games in the order the
# build meets them, so adding a game is adding its folder.

# Names a game family's library and the functions that describe its games
# (each "MiniGameDescription const& NAME()", at namespace scope).
function(storyloom_game)
  cmake_parse_arguments(PARSE_ARGV 0 game "" "LIBRARY" "DESCRIPTIONS")
  if(NOT game_LIBRARY OR NOT game_DESCRIPTIONS OR game_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "storyloom_game(LIBRARY library DESCRIPTIONS function...)")
  endif()
  target_link_libraries(MiniGameFactory PUBLIC ${game_LIBRARY})
  set_property(TARGET MiniGameFactory APPEND PROPERTY STORYLOOM_GAME_DESCRIPTIONS ${game_DESCRIPTIONS})
  set_property(TARGET MiniGameFactory APPEND PROPERTY STORYLOOM_GAME_ARCHIVES "$<TARGET_FILE:${game_LIBRARY}>")
  set_property(GLOBAL APPEND PROPERTY STORYLOOM_GAME_LIBRARIES ${game_LIBRARY})
endfunction()

# Links the factory and every game family's library whole into a program, so
# that it holds each class a family registers from its own sources, as the
# player does, whichever families the build found.
function(storyloom_link_every_game target)
  # One option, which the link line keeps whole and in place.
  set(archives "$<REMOVE_DUPLICATES:$<GENEX_EVAL:$<TARGET_PROPERTY:MiniGameFactory,STORYLOOM_GAME_ARCHIVES>>>")
  target_link_options(${target} PRIVATE "-Wl,--whole-archive,$<JOIN:${archives},$<COMMA>>,--no-whole-archive")
  target_link_libraries(${target} PRIVATE MiniGameFactory)
endfunction()

# Adds every game folder in DIR (a folder with a CMakeLists.txt) in the order
# of their names, but those listed after EXCEPT. A folder added later is found
# at the next build.
function(storyloom_add_games dir)
  cmake_parse_arguments(PARSE_ARGV 1 add "" "" "EXCEPT")
  file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*")
  list(SORT folders)
  foreach(folder IN LISTS folders)
    if(EXISTS "${dir}/${folder}/CMakeLists.txt" AND NOT folder IN_LIST add_EXCEPT)
      add_subdirectory("${dir}/${folder}")
    endif()
  endforeach()
endfunction()
