// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr int kConnectTimeoutMs = 1000;

} // namespace

QString SingleInstance::DefaultServerName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + "/quantora.sock";
    return QDir::tempPath() + QStringLiteral("/quantora-%1.sock").arg(getuid());
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , name(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AskRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

bool SingleInstance::Claim()
{
    if (AskRunningInstance())
        return false;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // Nobody answered, so whatever holds the name is left over from a run that ended
        // without cleaning up.
        QLocalServer::removeServer(name);
        if (!server->listen(name))
            return true; // run without the hand-over rather than refuse to start
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = server->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->readAll().contains("raise"))
                    emit RaiseRequested();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return true;
}
