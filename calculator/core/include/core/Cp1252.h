// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The system's text is Windows-1252 bytes. These convert to and from UTF-8 for the window
// boundary; a character Windows-1252 cannot hold becomes '?'. Invalid UTF-8 bytes become '?'.
std::string Cp1252ToUtf8(std::string_view cp1252);
std::string Utf8ToCp1252(std::string_view utf8);
