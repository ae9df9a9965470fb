// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

#include <string>
#include <vector>

class QRadioButton;

// A radio group whose items stand level with the fields beside them; the selected item names
// the quantity a dialog solves for.
class SelectionGroup : public QGroupBox
{
    Q_OBJECT
public:
    // items are laid out over the group's height; call after setGeometry.
    SelectionGroup(const QString &caption, const QStringList &items, QWidget *parent);

    int Selected() const; // -1: none
    void Select(int index);
    int Count() const { return static_cast<int>(buttons.size()); }
    QRadioButton *Item(int index) const { return buttons[static_cast<size_t>(index)]; }
    std::string ItemText(int index) const;
    std::string Caption() const;
    void LayOut();

private:
    std::vector<QRadioButton *> buttons;
};
