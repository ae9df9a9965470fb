// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/types.h>

// Writes the whole text to a temporary file beside path, flushes it to the disk and renames it
// over path, then flushes the folder: a reader never sees half a file, and a crash right after
// leaves the old file or the new one, never an empty one. False when any step failed; the
// temporary file is then gone and path is as it was.
bool WriteFileAtomically(const std::string &path, const std::string &text, mode_t mode = 0644);
