// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end the calculator the way the Off key does. The handler only
// writes a byte to a pipe; the event loop reads it and emits Received on the UI thread.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void Received(int signalNumber);

private:
    QSocketNotifier *notifier = nullptr;
};
