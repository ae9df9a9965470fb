# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_NumberFormat SOURCES tst_NumberFormat.cpp LIBS quantora_core)
