// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Every file the calculator replaces goes through here. The bytes are written to a temporary
// file ".<name>.<pid>.<n>.tmp" beside the file, flushed to the disk and renamed over it, then
// the folder is flushed: a reader or a crash sees the old file or the new one, never half of
// one. A link stays a link and the file at the end of its chain is replaced (or created); a
// replaced file keeps its permissions, a new one gets 0666 less the umask. Where the folder
// refuses the temporary file or the rename but the file itself may be written (a shared or
// sticky folder), the file is rewritten in place and put back as it was if that fails half
// way. False when it could not be done; the file is then as it was.
bool ReplaceFileAtomically(const std::string &path, std::string_view bytes);

// The file at the end of a chain of symbolic links (the path itself when it is none); a chain
// too long ends on a link.
std::string ResolveLinks(const std::string &path);

// Removes the temporary files that runs killed between writing and renaming left beside the
// file (and beside the file a link names); those of a writer still at work are kept.
void RemoveAtomicLeftovers(const std::string &path);
