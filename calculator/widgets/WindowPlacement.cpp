// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The frame the window manager gave the last window of the program whose frame was known.
QMargins lastFrame;

QMargins FrameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return { inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom() };
}

QPoint CentreFor(const QWidget *window, const QMargins &frame)
{
    QWidget *owner = window->parentWidget();
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return window->pos();
    return CentredClientPosition(screen->availableGeometry(), window->size(), frame);
}

// Watches a just-shown window until the window manager's frame is known, then centres the
// window again if that frame differs from the one it was centred with.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *shown, const QMargins &frameUsed, const QPoint &clientPlaced)
        : QObject(shown)
        , window(shown)
        , used(frameUsed)
        , client(clientPlaced)
    {
        timer.setInterval(25);
        connect(&timer, &QTimer::timeout, this, &FrameWatch::Check);
        timer.start();
    }

private:
    void Check()
    {
        // A window that stays unframed (no window manager) keeps its place. A busy window
        // manager may take a few seconds to frame it.
        QWindow *native = window ? window->windowHandle() : nullptr;
        if (!native || !window->isVisible() || ++ticks > 200) {
            Done();
            return;
        }
        // While the window is being framed Qt can report passing values; the window
        // manager's extents are taken once two looks agree.
        const QMargins frame = native->frameMargins();
        const bool plausible = !frame.isNull() && frame.left() >= 0 && frame.top() >= 0
            && frame.right() >= 0 && frame.bottom() >= 0;
        if (!plausible || frame != seen) {
            seen = plausible ? frame : QMargins();
            return;
        }
        lastFrame = frame;
        if (frame != used && window->geometry().topLeft() == client)
            native->setPosition(CentreFor(window, frame));
        Done();
    }

    void Done()
    {
        timer.stop();
        deleteLater();
    }

    QPointer<QWidget> window;
    QMargins used;
    QPoint client;
    QMargins seen;
    QTimer timer;
    int ticks = 0;
};

class MinimiseOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && window->windowHandle()) {
            // Qt adds the window-menu hint to a minimise button, and the window menu brings
            // close and maximise with it; set on the native window, before it is mapped.
            QWindow *native = window->windowHandle();
            native->setFlags(native->flags() & ~Qt::WindowSystemMenuHint);
        } else if (event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates big = Qt::WindowMaximized | Qt::WindowFullScreen;
            if (window->windowState() & big) {
                QPointer<QWidget> guarded(window);
                QTimer::singleShot(0, window, [guarded, big] {
                    if (guarded)
                        guarded->setWindowState(guarded->windowState() & ~big);
                });
            }
        }
        return false;
    }
};

} // namespace

QPoint CentredClientPosition(const QRect &area, const QSize &client, const QMargins &frame)
{
    const int outerWidth = client.width() + frame.left() + frame.right();
    const int outerHeight = client.height() + frame.top() + frame.bottom();
    return { area.x() + (area.width() - outerWidth) / 2 + frame.left(),
        area.y() + (area.height() - outerHeight) / 2 + frame.top() };
}

void CentreOnScreen(QWidget *window)
{
    const QMargins own = FrameOf(window);
    const QMargins frame = own.isNull() ? lastFrame : own;
    const QPoint client = CentreFor(window, frame);
    // move() places the frame as far as Qt knows it; with no frame known yet, the client area.
    window->move(client - QPoint(own.left(), own.top()));
    if (own.isNull())
        new FrameWatch(window, frame, client);
    else
        lastFrame = own;
}

void KeepMinimiseOnly(QWidget *window) { window->installEventFilter(new MinimiseOnly(window)); }
