// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ErrorBox.h"

#include "widgets/QtText.h"

#include <QMessageBox>

namespace {

// Shows a modal stop box and returns once the user has closed it. Both public functions convert
// their Windows-1252 message to Qt text and end here, differing in caption and punctuation.
void ShowStopBox(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setObjectName("ErrorBox");
    box.exec();
}

} // namespace

void ShowStandardError(QWidget *parent, const std::string &message)
{
    ShowStopBox(parent, kProgramTitle, ToQString(message + "."));
}

void ShowDialogError(QWidget *parent, const std::string &message)
{
    ShowStopBox(parent, "ERROR!", ToQString(message));
}
