# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_HelpWindow GUI SOURCES tst_HelpWindow.cpp LIBS quantora_ui)
quantora_add_test(tst_Calabout GUI SOURCES tst_Calabout.cpp LIBS quantora_ui)
