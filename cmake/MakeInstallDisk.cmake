# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a script: cmake -DDEST=dir -DFILES="a|b|..." [-DSTRIP=strip] -P MakeInstallDisk.cmake
# Copies the installation files that exist into DEST; a missing one is reported, since the
# calculator and its data are built and written separately. The programs lose their debug
# information there, so that what SETUP copies is the size of the product itself.
string(REPLACE "|" ";" files "${FILES}")
file(MAKE_DIRECTORY "${DEST}")
foreach(file IN LISTS files)
    if(file STREQUAL "")
        continue()
    endif()
    if(EXISTS "${file}")
        file(COPY "${file}" DESTINATION "${DEST}")
        get_filename_component(name "${file}" NAME)
        if(STRIP AND name MATCHES "^(SETUP|QUANTORA)$")
            execute_process(COMMAND "${STRIP}" --strip-debug "${DEST}/${name}"
                RESULT_VARIABLE stripped)
            if(NOT stripped EQUAL 0)
                message(WARNING "install-disk: ${name} keeps its debug information")
            endif()
        endif()
    else()
        message(WARNING "install-disk: ${file} is missing; the folder is incomplete")
    endif()
endforeach()
