# Renders the man page SOURCE as HTML into OUTPUT with mandoc (MANDOC), its
# links to the other pages named %N${SUFFIX}, and marks the page as written
# in LANGUAGE, so that a browser picks the fonts of that language: without
# it, kanji of a Japanese page may come in another script's forms.
execute_process(COMMAND ${MANDOC} -T html -O man=%N${SUFFIX} ${SOURCE}
  OUTPUT_VARIABLE html RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mandoc could not render ${SOURCE}")
endif()
string(FIND "${html}" "<html>" at)
if(at LESS 0)
  message(FATAL_ERROR "no <html> element in mandoc's rendering of ${SOURCE}")
endif()
string(REPLACE "<html>" "<html lang=\"${LANGUAGE}\">" html "${html}")
file(WRITE ${OUTPUT} "${html}")
