# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_ui PRIVATE dialogs/DialogCommon.cpp dialogs/Profit.cpp dialogs/Dividend.cpp
    dialogs/Interest.cpp)
