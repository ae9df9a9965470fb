# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the install step, where the prefix is known (cmake --install --prefix may change it):
# writes TEMPLATE to DESTINATION under the prefix with @QUANTORA_EXEC@ replaced by the command
# line that starts the installed program, quoted for the reader of KIND's file (a desktop entry
# or a D-Bus service), so that any prefix (blanks, "%", quotes, "$") starts it.
set(_program "${CMAKE_INSTALL_PREFIX}/${BINDIR}/quantora")
if(_program MATCHES "[\r\n]")
    message(FATAL_ERROR "A line break in the installation prefix cannot be written into ${DESTINATION}")
endif()
if(NOT KIND MATCHES "^(desktop|service)$")
    message(FATAL_ERROR "ConfigureInstalled.cmake: unknown KIND '${KIND}'")
endif()
# Both readers split Exec as a shell does after undoing their file's escapes: inside double
# quotes \ " ` $ take a backslash, then every backslash is doubled (dbus-daemon refuses a file
# with any other escape, such as \').
if(_program MATCHES "^[A-Za-z0-9/._+-]+$")
    set(QUANTORA_EXEC "${_program}")
else()
    string(REPLACE "\\" "\\\\" _quoted "${_program}")
    string(REPLACE "\"" "\\\"" _quoted "${_quoted}")
    string(REPLACE "`" "\\`" _quoted "${_quoted}")
    string(REPLACE "$" "\\$" _quoted "${_quoted}")
    set(_quoted "\"${_quoted}\"")
    # A desktop entry's "%" starts a field code, so it is doubled; and GLib looks for the
    # program named first before undoing that, so env, found on any PATH, is named first.
    if(KIND STREQUAL "desktop" AND _quoted MATCHES "%")
        string(REPLACE "%" "%%" _quoted "env ${_quoted}")
    endif()
    string(REPLACE "\\" "\\\\" QUANTORA_EXEC "${_quoted}")
endif()
set(_output "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${DESTINATION}")
message(STATUS "Installing: ${_output}")
configure_file("${TEMPLATE}" "${_output}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_output}")
