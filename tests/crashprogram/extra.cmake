# Crashes the built program on purpose in a real window and talks to its
# crash window over X11.
find_package(X11 REQUIRED)
target_link_libraries(${target} PRIVATE X11::X11)
add_dependencies(${target} bakewhirl)
target_compile_definitions(${target} PRIVATE BAKEWHIRL_PROGRAM="$<TARGET_FILE:bakewhirl>")
# A real window on the shared X server: run alone, so no other test window
# covers it while the test reads it back and clicks it.
set(test_properties RUN_SERIAL TRUE)
