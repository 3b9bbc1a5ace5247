# The bindings, each run in its language against the build tree: a short
# scene on the test display with pixels read back, refused handles, records.
# A sanitizer build's library loads only into sanitized programs, which the
# interpreters and compilers are not: plain builds only.
if(NOT VX_SANITIZE)
  add_test(NAME binding_python
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${CMAKE_BINARY_DIR}/bindings/python --unset=VORNIX_LIBRARY
            ${VX_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/bindings/test_python.py
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  find_program(VX_LUAJIT luajit REQUIRED)
  add_test(NAME binding_lua
    COMMAND ${CMAKE_COMMAND} -E env "LUA_PATH=${CMAKE_BINARY_DIR}/bindings/lua/?.lua" --unset=VORNIX_LIBRARY
            ${VX_LUAJIT} ${CMAKE_CURRENT_SOURCE_DIR}/bindings/test_lua.lua
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  add_test(NAME binding_pascal
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/bindings/run_pascal.sh ${CMAKE_CURRENT_SOURCE_DIR}/bindings/test_pascal.pas
            ${CMAKE_BINARY_DIR}/bindings/pascal ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/binding-pascal
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # A handle of one kind where another is wanted does not compile, and fpc says which.
  add_test(NAME binding_pascal_kinds
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/bindings/run_pascal.sh ${CMAKE_CURRENT_SOURCE_DIR}/bindings/wrong_kind.pas
            ${CMAKE_BINARY_DIR}/bindings/pascal ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/binding-pascal-kinds
            "Incompatible type for arg no. 1: Got \"TextureHandle\", expected \"NodeHandle\"")
  find_program(VX_MCS mcs REQUIRED)
  find_program(VX_MONO mono REQUIRED)
  add_test(NAME binding_csharp
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/bindings/run_csharp.sh ${CMAKE_CURRENT_SOURCE_DIR}/bindings/test_csharp.cs
            ${VX_CSHARP_DIR} ${CMAKE_CURRENT_BINARY_DIR}/binding-csharp
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # A handle of one kind where another is wanted does not compile, and mcs says which.
  add_test(NAME binding_csharp_kinds
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/bindings/run_csharp.sh ${CMAKE_CURRENT_SOURCE_DIR}/bindings/wrong_kind.cs
            ${VX_CSHARP_DIR} ${CMAKE_CURRENT_BINARY_DIR}/binding-csharp-kinds
            "Argument `#1' cannot convert `Vornix.TextureHandle' expression to type `Vornix.NodeHandle'")
  find_program(VX_GBS3 gbs3 REQUIRED)
  add_test(NAME binding_gambas
    COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${CMAKE_BINARY_DIR}
            bash ${CMAKE_CURRENT_SOURCE_DIR}/bindings/run_gambas.sh ${CMAKE_CURRENT_SOURCE_DIR}/bindings/test_gambas.gbs
            ${VX_GAMBAS_DIR} ${CMAKE_CURRENT_BINARY_DIR}/binding-gambas
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # The README's loop in each language (examples/loop/): its window shows the
  # cube, and closing the window ends the loop.
  foreach(loop "c;C" "py;Python" "lua;Lua" "pas;Pascal" "gbs;Gambas" "cs;C#")
    list(GET loop 0 suffix)
    list(GET loop 1 language)
    add_test(NAME loop_${suffix}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/bindings/run-loop.sh ${CMAKE_SOURCE_DIR}/examples/loop/loop.${suffix}
              "Größe € - ${language}" ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} $<TARGET_FILE:wmclose>
              ${CMAKE_CURRENT_BINARY_DIR}/loop-${suffix})
    set_tests_properties(loop_${suffix} PROPERTIES TIMEOUT 120)
  endforeach()
  # What each function's reference entry says a refused call reports, checked
  # through the Python binding.
  add_test(NAME reference_refusals
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${CMAKE_BINARY_DIR}/bindings/python VORNIX_INTERFACE=${VX_INTERFACE_JSON}
            ${VX_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/bindings/test_refusals.py
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(binding_python binding_lua binding_pascal binding_pascal_kinds binding_csharp binding_csharp_kinds binding_gambas reference_refusals
    PROPERTIES TIMEOUT 300)
endif()
