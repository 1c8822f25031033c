# Read by cpack for every package. For the source archive, it leaves out
# every file that git does not track, so that a build folder or a stray file
# of the working tree never reaches a user.
if(CPACK_INSTALLED_DIRECTORIES AND CPACK_GENERATOR STREQUAL "TGZ")
  list(GET CPACK_INSTALLED_DIRECTORIES 0 sourceDir)
  find_program(git git)
  if(git AND EXISTS ${sourceDir}/.git)
    execute_process(COMMAND ${git} -c core.quotePath=false ls-files --others --directory
                    WORKING_DIRECTORY ${sourceDir}
                    OUTPUT_VARIABLE untracked
                    RESULT_VARIABLE gitStatus)
    if(NOT gitStatus EQUAL 0)
      message(FATAL_ERROR "git ls-files failed in ${sourceDir}")
    endif()
    string(REGEX REPLACE "\n$" "" untracked "${untracked}")
    string(REPLACE ";" "\\;" untracked "${untracked}")
    string(REPLACE "\n" ";" untracked "${untracked}")
    foreach(path IN LISTS untracked)
      if(path MATCHES "^\"")
        # git quotes a name with a control character, a quote or a backslash.
        message(FATAL_ERROR "Remove or track ${path} before making the source archive")
      endif()
      # A path as a regular expression, anchored at the source folder.
      string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${sourceDir}/${path}")
      string(REGEX REPLACE "/$" "" pattern "${pattern}")
      list(APPEND CPACK_IGNORE_FILES "^${pattern}(/|$)")
    endforeach()
  endif()
endif()
