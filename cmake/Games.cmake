# The build's own functions: include roots that keep the layers apart, the programs,
# and the tests. Included once, from the top-level CMakeLists.txt.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Tiles.cmake)

# ---- Include roots ------------------------------------------------------------------
# Every module is included as "module/header.h" (for instance "shell/frame.h"). Rather
# than exporting all of src/, each module gets a folder of its own in the build tree
# that holds one link, module -> its source folder, and a library exports only its own
# folder. A target so sees exactly the modules it links: a game that does not link the
# platform's internals cannot include them, whatever it spells.
set(GAMES_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)

# games_link_into_root(ROOT NAME PATH): ${GAMES_INCLUDE_DIR}/ROOT/NAME becomes a link to
# PATH (a folder or a file). Kept as it is when it already points there.
function(games_link_into_root root name path)
  set(link ${GAMES_INCLUDE_DIR}/${root}/${name})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL path)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${path} ${link} SYMBOLIC)
endfunction()

# games_module_root(MODULE): the include root of the module in src/MODULE; returns its
# path in GAMES_MODULE_ROOT for target_include_directories.
function(games_module_root module)
  games_link_into_root(${module} ${module} ${PROJECT_SOURCE_DIR}/src/${module})
  set(GAMES_MODULE_ROOT ${GAMES_INCLUDE_DIR}/${module} PARENT_SCOPE)
endfunction()

# games_library(NAME [MODULE folder] SOURCES file... [LINK target...]): a static library
# of the module in src/NAME (or src/folder) that exports its own include root and
# nothing else of src/.
function(games_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MODULE" "SOURCES;LINK")
  if(NOT arg_MODULE)
    set(arg_MODULE ${name})
  endif()
  games_module_root(${arg_MODULE})
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${GAMES_MODULE_ROOT})
  target_link_libraries(${name} PUBLIC ${arg_LINK} PRIVATE games_warnings)
endfunction()

# ---- Programs -----------------------------------------------------------------------
# games_program(NAME LIBRARY target [ENTRY function HEADER header.h] [TILE "words"]
#               [MENU "generic name|comment|sub-category|keywords"]
#               [ICON file.svg] [TITLE "menu name"] [LAUNCHER program])
# Makes the executable NAME from programs/NAME.cpp on the real window system, with the
# cues beside it in the build tree, and lists it in the generated program list that
# ./run, the real-window suite and the installation check read. A program with an
# ENTRY (its WinMain, declared in HEADER of its LIBRARY) is in the generated program
# table the headless tools and tests play (games_uses_program_table). With a TILE and a
# LAUNCHER it is one of the launcher's tiles, under its name and icon with these words.
# A program with a MENU
# is installed: its executable, a desktop entry (keywords comma-separated) and its icon
# (by default data/icons/<app id>.NAME.svg); data/ adds it to the suite's metainfo.
# The entry is named TITLE (by default NAME) and listed under Education (and its
# sub-category, if any); with a LAUNCHER it starts the program through it
# ("LAUNCHER --play NAME"), so that the launcher's preferences apply.
set(GAMES_APP_ID org.example.ClassroomGames)
set(GAMES_PROGRAM_LIST ${CMAKE_BINARY_DIR}/programs.list)
# The generated program table (programs/program_table.h) and the Chooser's tiles
# (chooser/tiles.h), in folders of their own.
set(GAMES_PROGRAM_TABLE_DIR ${CMAKE_BINARY_DIR}/generated/program_table)
set(GAMES_TILES_DIR ${CMAKE_BINARY_DIR}/generated/tiles)
set_property(GLOBAL PROPERTY GAMES_ENTRIES "")  # "name|function|header|library|installed"
set_property(GLOBAL PROPERTY GAMES_TILES "")    # "name|words|icon"
set_property(GLOBAL PROPERTY GAMES_TABLE_USERS "")
set_property(GLOBAL PROPERTY GAMES_PROGRAMS "")
set_property(GLOBAL PROPERTY GAMES_INSTALLED_PROGRAMS "")
set_property(GLOBAL PROPERTY GAMES_INSTALLED_ICONS "")
set_property(GLOBAL PROPERTY GAMES_LAUNCHED "")  # "launcher|program" pairs

function(games_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY;ENTRY;HEADER;TILE;MENU;ICON;TITLE;LAUNCHER" "")
  if(NOT arg_LIBRARY)
    message(FATAL_ERROR "games_program(${name}): LIBRARY is missing")
  endif()
  if(NOT arg_ICON)
    set(arg_ICON ${PROJECT_SOURCE_DIR}/data/icons/${GAMES_APP_ID}.${name}.svg)
  endif()
  if(arg_ENTRY)
    if(NOT arg_HEADER)
      message(FATAL_ERROR "games_program(${name}): ENTRY needs the HEADER that declares it")
    endif()
    set(installed "")
    if(arg_MENU)
      set(installed installed)
    endif()
    set_property(GLOBAL APPEND PROPERTY GAMES_ENTRIES "${name}|${arg_ENTRY}|${arg_HEADER}|${arg_LIBRARY}|${installed}")
  endif()
  if(arg_TILE AND arg_LAUNCHER)
    set_property(GLOBAL APPEND PROPERTY GAMES_TILES "${name}|${arg_TILE}|${arg_ICON}")
  endif()
  add_executable(${name} ${PROJECT_SOURCE_DIR}/programs/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARY} platform_sdl games_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAMES_DATA_DIR})
  add_dependencies(${name} cues)
  set_property(GLOBAL APPEND PROPERTY GAMES_PROGRAMS ${name})
  if(NOT arg_MENU)
    return()
  endif()

  string(REPLACE "|" ";" fields "${arg_MENU}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "games_program(${name}): MENU needs 'generic name|comment|sub-category|keywords'")
  endif()
  set(GAMES_PROGRAM ${name})
  list(GET fields 0 GAMES_GENERIC_NAME)
  list(GET fields 1 GAMES_COMMENT)
  list(GET fields 2 GAMES_SUBCATEGORY)
  list(GET fields 3 keywords)
  string(REPLACE "," ";" GAMES_KEYWORDS "${keywords}")
  set(GAMES_TITLE ${name})
  if(arg_TITLE)
    set(GAMES_TITLE ${arg_TITLE})
  endif()
  set(GAMES_EXEC ${name})
  if(arg_LAUNCHER)
    set(GAMES_EXEC "${arg_LAUNCHER} --play ${name}")
    set_property(GLOBAL APPEND PROPERTY GAMES_LAUNCHED "${arg_LAUNCHER}|${name}")
  endif()
  set(GAMES_CATEGORIES "Education;")
  if(GAMES_SUBCATEGORY)
    string(APPEND GAMES_CATEGORIES "${GAMES_SUBCATEGORY};")
  endif()
  set(GAMES_ICON ${GAMES_APP_ID}.${name})
  set(desktop ${CMAKE_BINARY_DIR}/data/${GAMES_ICON}.desktop)
  configure_file(${PROJECT_SOURCE_DIR}/data/program.desktop.in ${desktop} @ONLY)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${arg_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${GAMES_ICON}.svg)
  set_property(GLOBAL APPEND PROPERTY GAMES_INSTALLED_PROGRAMS ${name})
  set_property(GLOBAL APPEND PROPERTY GAMES_INSTALLED_ICONS ${arg_ICON})  # data/ renders its PNG sizes
endfunction()

# games_uses_program_table(TARGET): TARGET includes "programs/program_table.h", the
# generated table of every program with an ENTRY, and links their libraries.
function(games_uses_program_table target)
  target_include_directories(${target} PRIVATE ${GAMES_PROGRAM_TABLE_DIR})
  set_property(GLOBAL APPEND PROPERTY GAMES_TABLE_USERS ${target})
endfunction()

# The generated program list: one program a line, in the order they were made, with
# "installed" after the name of each the installation holds and "tile" after each
# that is one of the launcher's tiles; the program table, the launcher's tiles; and
# each launcher's dependence on the programs it starts. Done once every program is
# known, at the end of the top-level directory.
function(games_write_program_list)
  get_property(programs GLOBAL PROPERTY GAMES_PROGRAMS)
  get_property(installed GLOBAL PROPERTY GAMES_INSTALLED_PROGRAMS)
  get_property(tiles GLOBAL PROPERTY GAMES_TILES)
  set(tile_names "")
  foreach(tile IN LISTS tiles)
    string(REGEX REPLACE "\\|.*" "" tile_name "${tile}")
    list(APPEND tile_names ${tile_name})
  endforeach()
  set(text "# The programs of this build (generated by CMake from games_program calls): one a\n")
  string(APPEND text "# line, \"installed\" after each that the installation holds, \"tile\" after each\n")
  string(APPEND text "# that is one of the Chooser's tiles (in the order they stand).\n")
  foreach(name IN LISTS programs)
    set(line "${name}")
    if(name IN_LIST installed)
      string(APPEND line " installed")
    endif()
    if(name IN_LIST tile_names)
      string(APPEND line " tile")
    endif()
    string(APPEND text "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${GAMES_PROGRAM_LIST} CONTENT "${text}" @ONLY)
  games_write_tiles(OUTPUT ${GAMES_TILES_DIR}/chooser/tiles.h TILES ${tiles})

  get_property(entries GLOBAL PROPERTY GAMES_ENTRIES)
  set(headers "")
  set(rows "")
  set(libraries "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 function)
    list(GET fields 2 header)
    list(GET fields 3 library)
    list(LENGTH fields count)
    set(is_installed false)
    if(count GREATER 4)
      list(GET fields 4 flag)
      if(flag STREQUAL "installed")
        set(is_installed true)
      endif()
    endif()
    list(APPEND headers ${header})
    string(APPEND rows "    {\"${name}\", ${function}, \"${library}\", ${is_installed}},\n")
    list(APPEND libraries ${library})
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  list(REMOVE_DUPLICATES headers)
  set(includes "")
  foreach(header IN LISTS headers)
    string(APPEND includes "#include \"${header}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${GAMES_PROGRAM_TABLE_DIR}/programs/program_table.h CONTENT [=[
// Generated by cmake/Games.cmake from the games_program calls: every program with a
// WinMain of its own, in the order they were made.
#pragma once

@includes@
namespace programs {

using WinMain = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

struct Program {
    const char* name;
    WinMain winMain;
    const char* library;  // the library that holds it (the games' module: "capitals", "pairs", ...)
    bool installed;       // the installation holds it
};

inline constexpr Program kPrograms[] = {
@rows@};

}  // namespace programs
]=] @ONLY)
  get_property(users GLOBAL PROPERTY GAMES_TABLE_USERS)
  foreach(user IN LISTS users)
    target_link_libraries(${user} PRIVATE ${libraries})
  endforeach()

  # A launcher starts its programs from its own folder: building it builds them
  # (`./run classroom-games` then has every game to start).
  get_property(launched GLOBAL PROPERTY GAMES_LAUNCHED)
  foreach(pair IN LISTS launched)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 launcher)
    list(GET pair 1 program)
    add_dependencies(${launcher} ${program})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL games_write_program_list)

# ---- Tests --------------------------------------------------------------------------
# games_test(NAME SOURCES file... LINK target...): a GoogleTest program whose cases
# are registered with CTest under the label "unit".
function(games_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest_main games_warnings)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS unit)
endfunction()
