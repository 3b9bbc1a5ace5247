# The hostile-client test checks its table of calls against the header's list of functions.
target_compile_definitions(test_hostile PRIVATE VX_INTERFACE_LIST="${VX_EXPORT_LIST}")
add_dependencies(test_hostile vornix_interface)  # the list is written with the interface's description
