// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SaveFile.h"

#include "core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>

#include <cerrno>
#include <cstring>

// Puts up to two modal boxes around a single write: the question comes before anything is written,
// the error box after a failed write. A refused replacement and a failed write both return false,
// so the caller cannot tell them apart.
bool SaveFileAsking(QWidget *parent, const QString &path, std::string_view bytes)
{
    if (QFileInfo::exists(path)) {
        QMessageBox box(QMessageBox::Question, "Confirm",
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
            QMessageBox::Yes | QMessageBox::No, parent);
        box.setObjectName("ReplaceBox");
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    // The routine reports failure as false and leaves errno as the call that failed set it.
    errno = 0;
    if (ReplaceFileAtomically(QFile::encodeName(path).toStdString(), bytes))
        return true;
    // Copied at once, because the string and box calls below may change errno themselves.
    const int error = errno;
    const QString reason =
        error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("Unknown error");
    QMessageBox box(QMessageBox::Critical, "Error",
        QStringLiteral("Cannot write %1: %2.").arg(path, reason), QMessageBox::Ok, parent);
    box.setObjectName("FileErrorBox");
    box.exec();
    return false;
}
