# SPDX-License-Identifier: GPL-3.0-or-later
quantora_add_test(tst_LocaleIndependence SOURCES tst_LocaleIndependence.cpp LIBS quantora_core)
