// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs open, which shows a modal window and waits for it, and closes the first modal window
// that shows; returns that window's object name, empty when none showed.
inline QString CloseModal(const std::function<void()> &open)
{
    QString name;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll.stop();
            name = modal->objectName();
            modal->close();
        }
    });
    poll.start(10);
    open();
    return name;
}
