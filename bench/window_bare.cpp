// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the calculator's start-up: a bare Qt 6 window of the same size with the
// same number and kinds of stock controls, no styling, no files read.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare");
    window.setFixedSize(395, 453);
    auto *panel1 = new QFrame(&window);
    panel1->setGeometry(0, 0, 397, 455);
    auto *panel2 = new QFrame(panel1);
    panel2->setGeometry(4, 56, 173, 367);
    auto *group1 = new QGroupBox("Group", panel2);
    group1->setGeometry(2, 1, 169, 108);
    auto *group2 = new QGroupBox("Group", panel2);
    group2->setGeometry(2, 110, 169, 65);
    (new QLineEdit(panel1))->setGeometry(6, 8, 169, 21);
    (new QPlainTextEdit(panel1))->setGeometry(180, 8, 209, 413);
    for (int i = 0; i < 3; ++i)
        (new QToolButton(panel1))->setGeometry(5 + 60 * i, 428, 53, 19);
    // 55 keys: 64 controls in all, as in the calculator window.
    for (int i = 0; i < 55; ++i) {
        auto *key = new QPushButton(QString::number(i), panel1);
        key->setGeometry(8 + (i % 4) * 42, 180 + (i / 4) * 17, 40, 16);
    }
    window.show();
    return app.exec();
}
