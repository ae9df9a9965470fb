// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
};

// Answers every message box that opens while it lives and notes what each one showed. A box
// gets the button whose caption (without its & mnemonic) is the next of the answers given;
// once they run out, a box with one button gets that button and any other is closed as by
// Escape, so a question nobody expected is never answered yes.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QStringList answersInOrder = {})
        : answers(std::move(answersInOrder))
    {
        connect(&timer, &QTimer::timeout, this, &BoxAnswerer::Check);
        timer.start(5);
    }

    std::vector<ShownBox> boxes;
    QStringList seen; // "caption: text" of each box, in order

private:
    void Check()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QList<QAbstractButton *> buttons = box->buttons();
        boxes.push_back(
            { box->windowTitle(), box->text(), box->icon(), static_cast<int>(buttons.size()) });
        // Without the invisible break points a long path carries for wrapping.
        seen << box->windowTitle() + ": " + QString(box->text()).remove(QChar(0x200B));
        if (!answers.isEmpty()) {
            const QString answer = answers.takeFirst();
            for (QAbstractButton *button : buttons) {
                if (button->text().remove('&') == answer) {
                    button->click();
                    return;
                }
            }
        } else if (buttons.size() == 1) {
            buttons.first()->click();
            return;
        }
        box->reject();
    }

    QStringList answers;
    QTimer timer;
};

// Runs action, answering the message boxes it opens; the first of them, nullopt when none
// opened.
inline std::optional<ShownBox> AnswerBox(const std::function<void()> &action)
{
    BoxAnswerer answerer;
    action();
    if (answerer.boxes.empty())
        return std::nullopt;
    return answerer.boxes.front();
}
