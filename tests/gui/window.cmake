# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_Calc GUI SOURCES tst_Calc.cpp LIBS quantora_ui)
