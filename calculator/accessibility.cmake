# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing calls into Accessibility.cpp: it works through a start-up hook. Left in the archive
# its object would be dropped at link time, so every program built on quantora_ui links the
# object itself.
add_library(quantora_accessibility OBJECT Accessibility.cpp)
target_link_libraries(quantora_accessibility PRIVATE Qt6::Widgets)
quantora_warnings(quantora_accessibility)
target_sources(quantora_ui INTERFACE $<TARGET_OBJECTS:quantora_accessibility>)
