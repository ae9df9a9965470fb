// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running calculator per user. The first start listens on a local socket that only its
// user can reach; a later start connects, asks it to bring its window forward, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // In $XDG_RUNTIME_DIR when set (a directory only the user can enter), else in /tmp with
    // the user id in the name.
    static QString DefaultServerName();

    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running instance. False when another one answered:
    // it has been asked to raise its window. A socket left by a crashed run is removed.
    bool Claim();

signals:
    void RaiseRequested();

private:
    bool AskRunningInstance();

    QString name;
    QLocalServer *server = nullptr;
};
