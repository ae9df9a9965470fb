# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the install step, where the prefix is known (cmake --install --prefix may change it):
# writes TEMPLATE to DESTINATION under the prefix with @QUANTORA_BINDIR@ replaced by the
# installed program's folder.
set(QUANTORA_BINDIR "${CMAKE_INSTALL_PREFIX}/${BINDIR}")
set(_output "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${DESTINATION}")
message(STATUS "Installing: ${_output}")
configure_file("${TEMPLATE}" "${_output}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_output}")
