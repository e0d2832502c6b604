# Starts the built program in a real window and talks to it over X11.
find_package(X11 REQUIRED)
target_link_libraries(${target} PRIVATE X11::X11)
add_dependencies(${target} bakewhirl)
target_compile_definitions(${target} PRIVATE BAKEWHIRL_PROGRAM="$<TARGET_FILE:bakewhirl>")
# Real windows on the shared X server: run alone, so no other test window
# takes the focus or covers them while they read the screen back.
set(test_properties RUN_SERIAL TRUE)
