# The suite calls the library's classes directly and talks to the local SOAP
# test server of the shared test kits.
target_link_libraries(${target} PRIVATE vlmsvc_objects tinyxml_dep)
# The registration test installs the built library itself.
add_dependencies(${target} vlmsvc)
target_compile_definitions(${target} PRIVATE VLMSVC_PATH="$<TARGET_FILE:vlmsvc>")
