// SPDX-License-Identifier: GPL-3.0-or-later
// The help-file reader on any file and topic: always 50 lines of at most 255 characters, each
// the value the profile reader gives for its key, and the window's 51 lines under the header.
#include "FuzzFiles.h"

#include "core/HelpFile.h"
#include "core/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string topic = in.ConsumeRandomLengthString(32);
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const std::string path = FuzzDir() + "/CALC.ELP";
    PutFile(path, bytes);

    const std::vector<std::string> lines = ReadHelpTopic(path, topic);
    FuzzCheck(lines.size() == kHelpLineCount, "not 50 lines for topic [" + topic + "]");
    const ProfileFile profile(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FuzzCheck(lines[i].size() <= ProfileFile::kMaxValueLength, "line longer than 255");
        FuzzCheck(lines[i].find('\n') == std::string::npos, "line break inside a line");
        const std::string key = std::to_string(i + 1);
        FuzzCheck(lines[i] == profile.ReadString(topic, key, ""),
            "line " + key + " of [" + topic + "] differs from its key's value");
    }
    const std::vector<std::string> shown = HelpWindowLines(path, topic);
    FuzzCheck(shown.size() == kHelpLineCount + 1 && shown[0] == "*** " + topic + " ***",
        "window lines of [" + topic + "]");
    return 0;
}
