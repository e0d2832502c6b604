# Plays the recorded demos on the built program (scripts/record-demos.sh
# records them).
add_dependencies(${target} bakewhirl content vlmsvc)
target_compile_definitions(${target} PRIVATE BAKEWHIRL_PROGRAM="$<TARGET_FILE:bakewhirl>")
set(test_properties RUN_SERIAL TRUE)
