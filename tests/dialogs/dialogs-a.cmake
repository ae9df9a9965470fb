# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_DialogCommon SOURCES tst_DialogCommon.cpp LIBS quantora_ui GUI)
