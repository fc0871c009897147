# Run by the data build: a castle for a fresh install. A castle that is
# there already is never touched.
if(EXISTS "${CASTLE}/GameMap.ini")
    return()
endif()
execute_process(COMMAND "${MAKER}" --data "${DATA}" --seed "${SEED}" --out "${CASTLE}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "castlemaker could not write the first castle into ${CASTLE}")
endif()
