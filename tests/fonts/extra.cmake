# The font tool is run end to end.
add_dependencies(${target} makefont)
