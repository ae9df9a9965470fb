// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

#include <string>

// A temporary folder in place of the program's own, where the calculator and its dialogs look
// for CUSTOM.INI and CALC.ELP; removed with the object. A folder that cannot be made ends the
// run at once, before a test could read a missing folder as an empty one.
class ProgramFolder : public QTemporaryDir
{
public:
    ProgramFolder()
    {
        if (!isValid())
            qFatal("cannot create a temporary folder: %s", qPrintable(errorString()));
    }
    // The folder as the program is given it.
    std::string Dir() const { return path().toStdString(); }
    QString Ini() const { return filePath("CUSTOM.INI"); }
};
