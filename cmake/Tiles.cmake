# games_write_tiles(OUTPUT file TILES "program|words|icon.svg"...): the Chooser's tiles
# (src/chooser/tiles.h.in) in the order given: each program's name, the words under
# it, its settings.ini section (the name in lower case) and its SVG icon, built in.
# The build writes them from its program list (games_program's TILE); the browser's
# build from its own.
set(GAMES_TILES_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/../src/chooser/tiles.h.in)
function(games_write_tiles)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT" "TILES")
  set(GAMES_TILE_ARRAYS "")
  set(GAMES_TILE_ENTRIES "")
  set(index 0)
  foreach(tile IN LISTS arg_TILES)
    string(REPLACE "|" ";" fields "${tile}")
    list(GET fields 0 program)
    list(GET fields 1 words)
    list(GET fields 2 icon)
    string(TOLOWER "${program}" section)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon})
    file(READ ${icon} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND GAMES_TILE_ARRAYS "inline constexpr unsigned char kIcon${index}[] = {${bytes}};\n")
    string(APPEND GAMES_TILE_ENTRIES "    {\"${program}\", \"${words}\", \"${section}\", tile_icons::kIcon${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  configure_file(${GAMES_TILES_TEMPLATE} ${arg_OUTPUT} @ONLY)
endfunction()
