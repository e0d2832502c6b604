# The game's high-score table and screen against the local SOAP test server:
# the suite links the game's library and the services' objects (for the
# server's codec), registers the built services library in class registries
# of its own, and draws the screen from the packed containers.
target_link_libraries(${target} PRIVATE bakewhirl_game vlmsvc_objects tinyxml_dep)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(${target} vlmsvc content)
target_compile_definitions(${target} PRIVATE VLMSVC_PATH="$<TARGET_FILE:vlmsvc>")
