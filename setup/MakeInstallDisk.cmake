# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a script: cmake -DDEST=dir -DFILES="a|b|..." -P MakeInstallDisk.cmake
# Copies the installation files that exist into DEST; a missing one is reported, since the
# calculator and its data are built and written separately.
string(REPLACE "|" ";" files "${FILES}")
file(MAKE_DIRECTORY "${DEST}")
foreach(file IN LISTS files)
    if(file STREQUAL "")
        continue()
    endif()
    if(EXISTS "${file}")
        file(COPY "${file}" DESTINATION "${DEST}")
    else()
        message(WARNING "install-disk: ${file} is missing; the folder is incomplete")
    endif()
endforeach()
