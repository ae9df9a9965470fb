# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(quantora_ui PRIVATE help/Showhelp.cpp help/Calabout.cpp help/Pictures.cpp)

# Regenerates data/quantora.png from ProgramIconPixmap; run by hand when the icon changes.
add_executable(quantora_icon_png EXCLUDE_FROM_ALL help/WriteIconPng.cpp)
target_link_libraries(quantora_icon_png PRIVATE quantora_ui)
quantora_warnings(quantora_icon_png)
