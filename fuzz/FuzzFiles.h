// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FuzzSupport.h"

#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

// A private directory for the files one fuzzing process writes, on tmpfs when there is one:
// every input rewrites a file, and the profile writer fsyncs.
inline const std::string &FuzzDir()
{
    static const std::string dir = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string templ = base + "/quantora-fuzz-XXXXXX";
        if (!mkdtemp(templ.data()))
            FuzzFail("cannot create a temporary directory under " + base);
        return templ;
    }();
    return dir;
}

inline void PutFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        FuzzFail("cannot write " + path);
}

inline std::string GetFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
