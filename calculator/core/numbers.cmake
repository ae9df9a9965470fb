# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_core PRIVATE DecimalDigits.cpp NumberFormat.cpp RealPower.cpp)
