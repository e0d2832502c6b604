# The fixtures build containers with TinyXML; the catalogue tests link the
# generated catalogue and run its generator end to end.
target_link_libraries(${target} PRIVATE tinyxml_dep bakewhirl_resources)
add_dependencies(${target} makecatalogue)
