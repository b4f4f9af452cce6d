# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE). The
# executable carries the engine library as bytes and writes it out at run time,
# so dpkg-shlibdeps, which cpack runs on the packaged files, cannot see the
# libraries the engine links against. They are found here from the carried
# copy: what the executable and the engine need together, less what the
# executable needs alone (cpack adds that itself), joins the Depends field.
# Set by the generated config: DOVER_EXECUTABLE, DOVER_CARRIED_ENGINE,
# DOVER_SHLIBDEPS_FOLDER.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# dover_shlibs_depends(<out> <files...>): the packages dpkg-shlibdeps lists for
# the files, one list item each ("libc6 (>= 2.34)").
function(dover_shlibs_depends out)
    # dpkg-shlibdeps wants a debian/control in its working folder.
    file(MAKE_DIRECTORY ${DOVER_SHLIBDEPS_FOLDER}/debian)
    file(TOUCH ${DOVER_SHLIBDEPS_FOLDER}/debian/control)
    execute_process(COMMAND dpkg-shlibdeps -O ${ARGN}
        WORKING_DIRECTORY ${DOVER_SHLIBDEPS_FOLDER}
        OUTPUT_VARIABLE found ERROR_VARIABLE errors RESULT_VARIABLE status
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-shlibdeps failed on ${ARGN}:\n${errors}")
    endif()
    string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")
    string(REPLACE ", " ";" found "${found}")
    set(${out} ${found} PARENT_SCOPE)
endfunction()

dover_shlibs_depends(together ${DOVER_EXECUTABLE} ${DOVER_CARRIED_ENGINE})
dover_shlibs_depends(alone ${DOVER_EXECUTABLE})
list(REMOVE_ITEM together ${alone})
list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ${together})
