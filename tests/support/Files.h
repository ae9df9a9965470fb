// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <string>

// Whole files as bytes. A file that cannot be written fails the test; one that cannot be read
// reads as empty (ReadFile) or as a text no file of the tests holds (ReadBytes).

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), static_cast<qint64>(bytes.size()));
}

// The same for the core's texts, which are std::string bytes.
inline std::string ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

inline void WriteBytes(const QString &path, const std::string &bytes)
{
    WriteFile(path, QByteArray::fromStdString(bytes));
}
