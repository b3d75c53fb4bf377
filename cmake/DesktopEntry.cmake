# Run by `cmake --install`: writes the desktop entry with the game's full
# path under the prefix of this install, which may differ from the
# configured one. Needs IDLE_DESKTOP_IN, IDLE_DESKTOP_OUT, IDLE_APP_ID and
# IDLE_INSTALL_GAMESDIR.
set(game "${CMAKE_INSTALL_PREFIX}/${IDLE_INSTALL_GAMESDIR}/idle-defence")
if(game MATCHES "[\n\r]")
  message(FATAL_ERROR "the install prefix '${CMAKE_INSTALL_PREFIX}' holds a line break, which no desktop entry can name")
endif()
# The entry's values unescape "\\" to "\"; Exec then takes a quoted argument
# for a path with a blank or a character its launcher would read as syntax,
# inside which ", `, $ and \ need a backslash of their own.
string(REPLACE "\\" "\\\\" IDLE_TRY_EXEC "${game}")
set(IDLE_EXEC "${game}")
if(game MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${game}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(IDLE_EXEC "\"${quoted}\"")
endif()
configure_file(${IDLE_DESKTOP_IN} ${IDLE_DESKTOP_OUT} @ONLY)
