# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DDIR=... "-DKEEP=a|b" -P PruneDirectory.cmake: removes every entry of DIR not named in
# KEEP, so what an earlier build made and the source no longer makes does not stay behind.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" KEEP "${KEEP}")
file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${DIR}" "${DIR}/*")
foreach(_entry IN LISTS _entries)
    if(NOT _entry IN_LIST KEEP)
        message(STATUS "Removing ${DIR}/${_entry}, which the source no longer makes")
        file(REMOVE_RECURSE "${DIR}/${_entry}")
    endif()
endforeach()
