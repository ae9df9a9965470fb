// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SingleInstance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

#include <cstdio>

// org.freedesktop.Application, which desktops call to start or raise an application by its
// id. The calculator opens no files and has no actions: every call raises the window.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(SingleInstance *instance)
        : QDBusAbstractAdaptor(instance)
        , owner(instance)
    {
    }

public slots:
    void Activate(const QVariantMap &platformData) { owner->Activated(platformData); }
    void Open(const QStringList &, const QVariantMap &platformData)
    {
        owner->Activated(platformData);
    }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &platformData)
    {
        owner->Activated(platformData);
    }

private:
    SingleInstance *owner;
};

namespace {

constexpr const char *kInterface = "org.freedesktop.Application";
// A first calculator that has not answered by then is taken to hang: this start opens a
// window of its own rather than leave the user with nothing.
constexpr int kActivateTimeoutMs = 1000;
// A name whose owner ends between our request and our call is free again: try once more.
constexpr int kAttempts = 3;

void Say(const QString &text) { std::fprintf(stderr, "quantora: %s\n", qPrintable(text)); }

QVariantMap StartupPlatformData()
{
    QVariantMap data;
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!token.isEmpty())
        data.insert("activation-token", token);
    if (!startupId.isEmpty())
        data.insert("desktop-startup-id", startupId);
    return data;
}

} // namespace

SingleInstance::SingleInstance(QString id, QDBusConnection connection, QObject *parent)
    : QObject(parent)
    , appId(std::move(id))
    , bus(std::move(connection))
{
    new ApplicationAdaptor(this);
}

SingleInstance::~SingleInstance()
{
    if (owner)
        bus.unregisterService(appId);
    if (registered)
        bus.unregisterObject(ObjectPath(appId));
}

QString SingleInstance::ObjectPath(const QString &appId)
{
    QString path = "/" + appId;
    path.replace('.', '/').replace('-', '_');
    return path;
}

SingleInstance::Claim SingleInstance::Run()
{
    if (!bus.isConnected() || !bus.interface()) {
        Say("no D-Bus session bus (" + bus.lastError().message()
            + "): this calculator runs alone, and a second start cannot find it.");
        return Claim::Alone;
    }
    // In place before the name is taken, so a start that sees the name can call at once.
    registered = bus.registerObject(ObjectPath(appId), this, QDBusConnection::ExportAdaptors);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            bus.interface()->registerService(appId, QDBusConnectionInterface::DontQueueService,
                QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid()) {
            Say("the session bus refused the name " + appId + " (" + reply.error().message()
                + "): this calculator runs alone, and a second start cannot find it.");
            return Claim::Alone;
        }
        if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            owner = true;
            return Claim::First;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(appId, ObjectPath(appId), kInterface, "Activate");
        call << StartupPlatformData();
        // Events keep flowing while waiting, so a first instance in this same thread (as in a
        // test) can answer.
        const QDBusMessage answer = bus.call(call, QDBus::BlockWithGui, kActivateTimeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return Claim::HandedOver;
        if (answer.errorName() != "org.freedesktop.DBus.Error.ServiceUnknown"
            && answer.errorName() != "org.freedesktop.DBus.Error.NameHasNoOwner") {
            Say("the running calculator did not answer (" + answer.errorMessage()
                + "): this calculator runs alone.");
            return Claim::Alone;
        }
    }
    Say("the running calculator could not be reached: this calculator runs alone.");
    return Claim::Alone;
}

void SingleInstance::Activated(const QVariantMap &platformData)
{
    QString token = platformData.value("activation-token").toString();
    if (token.isEmpty())
        token = platformData.value("desktop-startup-id").toString();
    emit RaiseRequested(token);
}

#include "SingleInstance.moc"
