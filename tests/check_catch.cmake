# Every function the public header declares (INTERFACE: "Name VERSION" a line)
# is defined in the engine's sources (SOURCES: a folder) as a function-try-
# block closed by VX_CATCH, so that no exception crosses the interface: either
# written out, "Name(parameters) try { ... } VX_CATCH(value)", or stamped out
# by a macro whose body has that shape, "VX_SOMETHING(Name, ...)", used once
# per name.
file(GLOB sources ${SOURCES}/*.cpp)
set(defined)

foreach(source IN LISTS sources)
  file(READ ${source} text)
  string(REPLACE "\\\n" " " text "${text}")  # macro bodies on one line

  # Macros whose body is a function-try-block closed by VX_CATCH, and the names they define.
  string(REGEX MATCHALL "#define VX_[A-Z0-9_]+\\([^)\n]*\\)[^\n]* try [^\n]*VX_CATCH\\(" macros "${text}")
  foreach(macro IN LISTS macros)
    string(REGEX MATCH "VX_[A-Z0-9_]+" macro_name "${macro}")
    string(REGEX MATCHALL "\n${macro_name}\\([A-Za-z0-9_]+" uses "${text}")
    foreach(use IN LISTS uses)
      string(REGEX REPLACE ".*\\(" "" name "${use}")
      list(APPEND defined ${name})
    endforeach()
  endforeach()

  # Functions written out.
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${text}")
  string(REGEX MATCHALL "[A-Za-z0-9_]+\\([^(){};]*\\) try {" bodies "${flat}")
  foreach(body IN LISTS bodies)
    string(REGEX MATCH "^[A-Za-z0-9_]+" name "${body}")
    list(APPEND defined ${name})
  endforeach()

  # Each try body is closed by VX_CATCH.
  string(REGEX MATCHALL "[A-Za-z0-9_)] try {" tries "${flat}")
  string(REGEX MATCHALL "} VX_CATCH\\(" catches "${flat}")
  list(LENGTH tries n_tries)
  list(LENGTH catches n_catches)
  if(NOT n_tries EQUAL n_catches)
    get_filename_component(file ${source} NAME)
    message(FATAL_ERROR "${file}: ${n_tries} function-try-blocks but ${n_catches} closed by VX_CATCH")
  endif()
endforeach()

file(STRINGS ${INTERFACE} declared)
set(unguarded)
foreach(entry IN LISTS declared)
  string(REGEX MATCH "^[A-Za-z0-9_]+" name "${entry}")
  list(FIND defined ${name} at)
  if(at EQUAL -1)
    list(APPEND unguarded ${name})
  endif()
endforeach()
list(LENGTH declared n_declared)
if(unguarded)
  message(FATAL_ERROR "not defined as 'Name(...) try { ... } VX_CATCH(value)': ${unguarded}")
endif()
message(STATUS "all ${n_declared} exported functions are closed by VX_CATCH")
