// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <iterator>

namespace {

constexpr QPalette::ColorGroup kGroups[] = { QPalette::Active, QPalette::Inactive,
    QPalette::Disabled };

struct RoleColours {
    QPalette::ColorRole role;
    QRgb active, disabled, inactive;
};

// The light palette the layout was drawn against (Fusion's own where no theme supplies one),
// written out: Fusion's standard palette follows the desktop's theme.
constexpr RoleColours kLayoutColours[] = {
    { QPalette::WindowText, 0xff000000, 0xffbebebe, 0xff000000 },
    { QPalette::Button, 0xffefefef, 0xffefefef, 0xffefefef },
    { QPalette::Light, 0xffffffff, 0xffffffff, 0xffffffff },
    { QPalette::Midlight, 0xffcacaca, 0xffcacaca, 0xffcacaca },
    { QPalette::Dark, 0xff9f9f9f, 0xffbebebe, 0xff9f9f9f },
    { QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8, 0xffb8b8b8 },
    { QPalette::Text, 0xff000000, 0xffbebebe, 0xff000000 },
    { QPalette::BrightText, 0xffffffff, 0xffffffff, 0xffffffff },
    { QPalette::ButtonText, 0xff000000, 0xffbebebe, 0xff000000 },
    { QPalette::Base, 0xffffffff, 0xffefefef, 0xffffffff },
    { QPalette::Window, 0xffefefef, 0xffefefef, 0xffefefef },
    { QPalette::Shadow, 0xff767676, 0xffb1b1b1, 0xff767676 },
    { QPalette::Highlight, 0xff308cc6, 0xff919191, 0xff308cc6 },
    { QPalette::HighlightedText, 0xffffffff, 0xffffffff, 0xffffffff },
    { QPalette::Link, 0xff0000ff, 0xff0000ff, 0xff0000ff },
    { QPalette::LinkVisited, 0xffff00ff, 0xffff00ff, 0xffff00ff },
    { QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7, 0xfff7f7f7 },
    // Tool-tips are pure yellow.
    { QPalette::ToolTipBase, 0xffffff00, 0xffffff00, 0xffffff00 },
    { QPalette::ToolTipText, 0xff000000, 0xff000000, 0xff000000 },
    { QPalette::PlaceholderText, 0x80000000, 0x80000000, 0x80000000 },
};
static_assert(std::size(kLayoutColours) == QPalette::NColorRoles - 1, "every role but NoRole");

QPalette MakeLayoutPalette()
{
    // setColor marks each role as set, so nothing is filled in from the desktop's palette.
    QPalette palette;
    for (const RoleColours &c : kLayoutColours) {
        palette.setColor(QPalette::Active, c.role, QColor::fromRgba(c.active));
        palette.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
        palette.setColor(QPalette::Inactive, c.role, QColor::fromRgba(c.inactive));
    }
    return palette;
}

void SetPair(QWidget *widget, QPalette::ColorRole groundRole, const QColor &ground,
    QPalette::ColorRole textRole, const QColor &text)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : kGroups) {
        palette.setColor(group, groundRole, ground);
        palette.setColor(group, textRole, text);
    }
    widget->setPalette(palette);
}

void GiveLayoutPalette(QWidget *window)
{
    // QPalette::resolve hands back the other palette unmarked when this one sets nothing, and
    // setPalette would then take the desktop's after all.
    const QPalette own = window->palette();
    window->setPalette(own.resolveMask() ? own.resolve(LayoutPalette()) : LayoutPalette());
}

class ColourKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // A window does not inherit its owner's palette; its controls inherit its own.
            if (widget->isWindow())
                GiveLayoutPalette(widget);
        }
        return false;
    }
};

} // namespace

QPalette LayoutPalette()
{
    static const QPalette palette = MakeLayoutPalette();
    return palette;
}

void SetColours(QWidget *widget, const QColor &ground, const QColor &text)
{
    SetPair(widget, QPalette::Window, ground, QPalette::WindowText, text);
    widget->setAutoFillBackground(true);
}

void SetFieldColours(QWidget *widget, const QColor &ground, const QColor &text)
{
    SetPair(widget, QPalette::Base, ground, QPalette::Text, text);
}

void KeepLayoutColours()
{
    static QPointer<ColourKeeper> keeper;
    if (keeper)
        return;
    keeper = new ColourKeeper(qApp);
    qApp->installEventFilter(keeper);
    // Windows that already exist were polished before the keeper was there.
    for (QWidget *window : QApplication::topLevelWidgets())
        GiveLayoutPalette(window);
}
