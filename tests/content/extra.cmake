# The suite reads the containers the build packs and the manifest with TinyXML.
add_dependencies(${target} content)
target_link_libraries(${target} PRIVATE tinyxml_dep)
