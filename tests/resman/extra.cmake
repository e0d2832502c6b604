# The catalogue tests link the generated catalogue, run its generator end to
# end and load the game's own packed container.
target_link_libraries(${target} PRIVATE bakewhirl_resources)
add_dependencies(${target} makecatalogue content)
