# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_Invest SOURCES tst_Invest.cpp LIBS quantora_ui GUI)
quantora_add_test(tst_Currency SOURCES tst_Currency.cpp LIBS quantora_ui GUI)
