// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SelectionGroup.h"

#include "widgets/QtText.h"

#include <QRadioButton>

// Makes one radio button per caption and keeps them in a vector whose index is the item number the
// other methods take and return. The group box is the buttons' parent, so it deletes them and
// keeps them exclusive. They get no geometry until LayOut runs, which needs the group's final size
// and object name.
SelectionGroup::SelectionGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent)
{
    for (const QString &text : items) {
        buttons.push_back(new QRadioButton(text, this));
    }
    if (!buttons.empty())
        buttons.front()->setChecked(true);
}

int SelectionGroup::Selected() const
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

void SelectionGroup::Select(int index)
{
    // An index out of range, such as the -1 of Selected, changes nothing.
    if (index >= 0 && index < Count())
        buttons[static_cast<size_t>(index)]->setChecked(true);
}

std::string SelectionGroup::ItemText(int index) const { return FromQString(Item(index)->text()); }

std::string SelectionGroup::Caption() const { return FromQString(title()); }

void SelectionGroup::LayOut()
{
    if (buttons.empty())
        return;
    // Below the caption band the items share the height evenly; the remainder is split
    // around them, so each item stays level with the field beside it.
    const int count = Count();
    const int itemHeight = (height() - 18) / count;
    // With a height of 100 and 4 items, 82 / 4 gives 20 each and the remainder 2 moves the first
    // item from 14 to 15.
    const int top = 14 + (height() - 18) % count / 2;
    for (int i = 0; i < count; ++i) {
        buttons[static_cast<size_t>(i)]->setGeometry(
            14, top + i * itemHeight, width() - 14 - 4, itemHeight);
        buttons[static_cast<size_t>(i)]->setObjectName(objectName() + "Item" + QString::number(i));
    }
}
