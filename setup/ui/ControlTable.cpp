// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlTable.h"

#include "Gauge.h"
#include "MessageArea.h"
#include "SetupLook.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Turns one ControlSpec row into a live Qt widget owned by the given window, which deletes it with
// its other children. The switch builds the widget and sets what its kind needs; the shared code
// after it applies name, font, colours and geometry. The object name set here is what Control
// searches for later, so names must be unique within a window.
QWidget *CreateControl(QWidget *parent, const ControlSpec &spec)
{
    // A null text, as in the bevel and gauge rows, becomes an empty string.
    const QString text = QString::fromUtf8(spec.text ? spec.text : "");
    QWidget *control = nullptr;
    switch (spec.kind) {
    case ControlKind::Bevel: {
        auto *frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        control = frame;
        break;
    }
    case ControlKind::Label: {
        auto *label = new QLabel(text, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        control = label;
        break;
    }
    case ControlKind::MessageArea: {
        auto *area = new TMessageArea(parent);
        area->setText(text);
        control = area;
        break;
    }
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit: {
        auto *edit = new QLineEdit(text, parent);
        edit->setReadOnly(spec.kind == ControlKind::ReadOnlyEdit);
        control = edit;
        break;
    }
    case ControlKind::Button: {
        auto *button = new QPushButton(text, parent);
        // A push button in a dialog otherwise becomes the default while it has the focus, and
        // Return would press it instead of the button chosen with setDefault.
        button->setAutoDefault(false);
        control = button;
        break;
    }
    case ControlKind::Combo: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        control = combo;
        break;
    }
    case ControlKind::Memo: {
        auto *memo = new QPlainTextEdit(text, parent);
        memo->setReadOnly(true);
        control = memo;
        break;
    }
    case ControlKind::Gauge:
        control = new TGauge(QColor(spec.colour ? spec.colour : "navy"), parent);
        break;
    }
    control->setObjectName(spec.name);
    if (spec.face != Face::Default) {
        control->setFont(spec.face == Face::Serif ? SetupSerifFont(spec.pixelSize, spec.bold)
                                                  : SetupSansFont(spec.pixelSize, spec.bold));
    }
    if (spec.colour && spec.kind != ControlKind::Gauge)
        SetTextColour(control, QColor(spec.colour));
    if (spec.background)
        SetBackground(control, QColor(spec.background));
    // The font is set by now, so adjustSize measures the text as it will be drawn. With a width of
    // 0 the row's height is ignored too.
    if (spec.w > 0) {
        control->setGeometry(spec.x, spec.y, spec.w, spec.h);
    } else {
        control->adjustSize();
        control->move(spec.x, spec.y);
    }
    return control;
}
