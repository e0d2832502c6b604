# Copies the files of SOURCE that belong in a data container to STAGE (made
# afresh): everything but hidden files and the sources kept beside their
# outputs (.svg, .py, .abc, .sh, .md, .tsv).  A missing SOURCE gives an empty STAGE.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
if(NOT EXISTS ${SOURCE})
  return()
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(f IN LISTS files)
  get_filename_component(name ${f} NAME)
  get_filename_component(ext ${f} LAST_EXT)
  string(TOLOWER "${ext}" ext)
  if(name MATCHES "^\\." OR ext MATCHES "^\\.(svg|py|abc|sh|md|tsv)$")
    continue()
  endif()
  get_filename_component(dir ${f} DIRECTORY)
  file(COPY ${SOURCE}/${f} DESTINATION ${STAGE}/${dir})
endforeach()
