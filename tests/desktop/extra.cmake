# Real windows on the X server: synthesised SDL events, the X clipboard and
# the X cursors.  Run alone so no other test window takes the focus.
target_link_libraries(${target} PRIVATE PkgConfig::SDL2)
set(test_properties RUN_SERIAL TRUE)
