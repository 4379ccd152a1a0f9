# cmake -DSOURCE_DIR=... -P games_include_only_winapi.cmake
# The games and their frame include the window system through platform/winapi.h
# alone. Their include roots already refuse the other headers; this catches what
# a relative path ("../platform/core.h") would slip past them.
foreach(module IN ITEMS shell capitals pairs bonds)
  file(GLOB files ${SOURCE_DIR}/src/${module}/*.h ${SOURCE_DIR}/src/${module}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*platform/")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "[\"<]platform/winapi\\.h[\">]")
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        message(SEND_ERROR "${shown}: ${line}: a game includes the window system through platform/winapi.h only")
      endif()
    endforeach()
  endforeach()
endforeach()
