# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_core PRIVATE ProfileFile.cpp Settings.cpp HelpFile.cpp)
