# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_ui PRIVATE Accessibility.cpp)
