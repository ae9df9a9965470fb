// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// One running calculator per session. The first start owns the application id as a name on
// the D-Bus session bus and serves org.freedesktop.Application there; a later start finds
// the name taken, calls Activate on its owner and ends, unless the owner does not answer.
// Owning a name is atomic in the bus,
// so two starts at the same moment still give one calculator.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First, // this process owns the name: it is the running calculator
        HandedOver, // another process owns it and was asked to raise its window
        // No session bus, or a running calculator that did not answer within a second: this
        // process runs too (its settings file's lock keeps the two from erasing each other's).
        Alone,
    };

    // bus: the session bus in the program; a test passes connections of its own.
    SingleInstance(QString appId, QDBusConnection bus, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The activation token of this start (XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID) is
    // passed on to the running calculator, so that the desktop lets it take the focus.
    Claim Run();

    // "/" followed by the id with "." as "/": the object path the interface is served at.
    static QString ObjectPath(const QString &appId);

signals:
    // The desktop's token for raising the window: empty when the caller had none.
    void RaiseRequested(const QString &activationToken);

private:
    friend class ApplicationAdaptor;
    void Activated(const QVariantMap &platformData);

    QString appId;
    QDBusConnection bus;
    bool registered = false;
    bool owner = false;
};
