#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The applications menu as a desktop builds it from the XDG menu files (the layout named by
# XDG_MENU_PREFIX, merged files included), resolved by pyxdg: one line per shown entry,
# "<submenu path>\t<desktop file id>".
import xdg.Menu


def walk(menu, path):
    for entry in menu.getEntries():
        if isinstance(entry, xdg.Menu.Menu):
            walk(entry, path + [entry.getName()])
        elif isinstance(entry, xdg.Menu.MenuEntry):
            print("/".join(path) + "\t" + entry.DesktopFileID)


walk(xdg.Menu.parse(), [])
