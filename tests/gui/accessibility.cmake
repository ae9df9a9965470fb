# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_Accessibility GUI SOURCES tst_Accessibility.cpp LIBS quantora_ui)
