// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// One row per control of a fixed window: what it is, where it sits and how it looks.
enum class ControlKind {
    Bevel,
    Label,
    MessageArea,
    Edit,
    ReadOnlyEdit,
    Button,
    Combo,
    Memo,
    Gauge
};
enum class Face { Default, Sans, Serif };

struct ControlSpec {
    const char *name;
    ControlKind kind;
    int x, y, w, h; // a width of 0 sizes the control to its text
    const char *text;
    Face face = Face::Default;
    int pixelSize = 0;
    bool bold = false;
    const char *colour = nullptr; // text, or a gauge's fill
    const char *background = nullptr; // filled behind the control
};

// Creates the control, names it, places it and gives it its look.
QWidget *CreateControl(QWidget *parent, const ControlSpec &spec);

template <typename T> T *Control(const QWidget *window, const char *name)
{
    T *control = window->findChild<T *>(name, Qt::FindDirectChildrenOnly);
    Q_ASSERT(control);
    return control;
}
