# The catalogue tests link the generated catalogue and run its generator end
# to end.
target_link_libraries(${target} PRIVATE bakewhirl_resources)
add_dependencies(${target} makecatalogue)
