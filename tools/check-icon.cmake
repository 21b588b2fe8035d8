# Draws the icon afresh into OUT with TOOL and compares every file with the one kept in KEPT.
# After a change to the drawing: build make-icon and run it on data/icons.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-icon failed")
endif()
foreach(name zellnetz-16.png zellnetz-32.png zellnetz-48.png zellnetz-256.png zellnetz.svg
                 zellnetz-48.inc)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${KEPT}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "${KEPT}/${name} is not what make-icon draws now")
    endif()
endforeach()
