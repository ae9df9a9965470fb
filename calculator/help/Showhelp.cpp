// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/Showhelp.h"

#include "core/HelpFile.h"
#include "widgets/Fonts.h"
#include "widgets/QtText.h"
#include "widgets/WindowPlacement.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

// Shows one help topic in a small fixed-size window. ShowHelpTopic is the usual way in: it builds
// the form, has LoadTopic fetch the lines and pass them to SetLines, and only then runs the
// dialog, so the text is in place before the window appears. The memo and the button are children
// of the form and are deleted with it.
THelpForm::THelpForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("THelpForm");
    setWindowTitle("Help");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(352, 219);

    HelpMemo = new QPlainTextEdit(this);
    HelpMemo->setObjectName("HelpMemo");
    HelpMemo->setGeometry(0, 0, 350, 180);
    HelpMemo->setReadOnly(true);
    HelpMemo->setFont(SansFont(13));
    HelpMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    HelpMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HelpMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = HelpMemo->palette();
    // Text and background are set together, so a dark system theme cannot leave one unreadable on
    // the other.
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    HelpMemo->setPalette(palette);
    HelpMemo->setAccessibleName("Help text");

    HelpOK = new QPushButton("OK", this);
    HelpOK->setObjectName("HelpOK");
    HelpOK->setGeometry(138, 188, 73, 25);
    HelpOK->setFont(SansFont(11, true));
    HelpOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    HelpOK->setDefault(true);
    // Read by its caption, as every button is; what it does is its description.
    HelpOK->setAccessibleName("OK");
    HelpOK->setAccessibleDescription("Close help");
    connect(HelpOK, &QPushButton::clicked, this, &THelpForm::HelpOKClick);
}

void THelpForm::SetLines(const std::vector<std::string> &lines)
{
    QStringList text;
    for (const std::string &line : lines)
        text << ToQString(line);
    // The lines go in as one text, replacing what was there; an empty list leaves the memo blank.
    HelpMemo->setPlainText(text.join('\n'));
    HelpMemo->moveCursor(QTextCursor::Start);
    HelpMemo->verticalScrollBar()->setValue(0);
}

void THelpForm::LoadTopic(const std::string &helpFilePath, const std::string &topic)
{
    SetLines(HelpWindowLines(helpFilePath, topic));
}

void THelpForm::HelpOKClick() { accept(); }

// The flag limits centring and focusing to the first show. Focus goes to OK because the memo would
// otherwise be able to take the first key presses.
void THelpForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (centred)
        return;
    centred = true;
    CentreOnScreen(this);
    HelpOK->setFocus(Qt::OtherFocusReason);
}

void ShowHelpTopic(QWidget *owner, const std::string &programDir, const std::string &topic)
{
    // The form lives on the stack: exec blocks until it is closed, and leaving the function
    // destroys it. The dialog's result is not used, so closing by OK or by Escape makes no
    // difference.
    THelpForm form(owner);
    form.LoadTopic(HelpFilePath(programDir), topic);
    form.exec();
}
