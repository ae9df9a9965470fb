// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/Calabout.h"

#include "core/Version.h"
#include "help/Pictures.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"
#include "widgets/QtText.h"
#include "widgets/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

// A silver panel with a lowered outer and a raised inner bevel, one pixel each.
class BevelPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The base class is not called, so a frame style set on the panel would not show. The
        // second bevel lies one pixel inside the first.
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, kSilver);
        Bevel(p, r, kGray, Qt::white);
        Bevel(p, r.adjusted(1, 1, -1, -1), Qt::white, kGray);
    }

private:
    // The bottom and right lines are drawn last and so take the shared corners at bottom left and
    // top right.
    static void Bevel(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
    {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
};

// The geometry is relative to parent, which also owns the label and deletes it.
QLabel *MakeLabel(QWidget *parent, const char *name, const QRect &geometry, const std::string &text,
    const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(ToQString(text), parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment);
    // Only the text colour is replaced in a copy of the label's palette; WindowText is the role a
    // QLabel draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

TAboutCal::TAboutCal(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("TAboutCal");
    setWindowTitle("About Quantora");
    // This call replaces all flags, the window type included. Without Qt::Dialog the box would be
    // embedded in its owner instead of being a window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(320, 262);

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName("Panel1");
    // The panel is one pixel wider than the client area, so its rightmost pixel column is cut off.
    // It ends at 225, above the button at 230.
    Panel1->setGeometry(0, 0, 321, 225);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setGeometry(12, 4, 101, 73);
    ProgramIcon->setPixmap(GlasswarePicture());
    // The 240 x 180 picture is fitted to 101 x 73 without keeping its proportions (1.33 against
    // 1.38), so it is stretched slightly sideways.
    ProgramIcon->setScaledContents(true);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
    ProductName = MakeLabel(Panel1, "ProductName", { 124, 16, 153, 37 }, "Quantora",
        SansFont(32, true), Qt::red, centre);
    Version = MakeLabel(Panel1, "Version", { 166, 52, 69, 13 },
        std::string(" Version ") + kQuantoraVersion, SansFont(11, true), Qt::black, left);
    // The space after \xA9 ends the hexadecimal escape; a digit right behind it would be read as
    // part of the character code.
    NoticeLabel = MakeLabel(Panel1, "NoticeLabel", { 8, 80, 219, 13 },
        "Copyright \xA9 2026 Quantora Software", SansFont(11, true), Qt::black, left);
    Label1 = MakeLabel(Panel1, "Label1", { 8, 102, 303, 16 }, "Quantora Software", SystemFont(13),
        Qt::black, centre);
    Label2 = MakeLabel(Panel1, "Label2", { 8, 118, 305, 16 }, "1 Abacus Row, Suite 12",
        SystemFont(13), Qt::black, centre);
    Label3 = MakeLabel(Panel1, "Label3", { 10, 134, 303, 16 }, "Ledgerton, LT 01234",
        SystemFont(13), Qt::black, centre);
    Comments = MakeLabel(Panel1, "Comments", { 8, 158, 307, 29 },
        "The Financial/Scientific Calculator featuring integrated help and scrolling tape.",
        SansFont(11, true), Qt::blue, centre);
    // Without wrapping, the sentence would stay on one line and be cut at the label's edge.
    Comments->setWordWrap(true);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(125, 230, 77, 27);
    OKButton->setFont(SansFont(11, true));
    OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Enter presses OK through this even when the button does not have the focus.
    OKButton->setDefault(true);
    OKButton->setAccessibleName("OK");
    OKButton->setAccessibleDescription("Close the About box");
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Closing from the title bar (or Escape) closes as OK does.
void TAboutCal::reject() { accept(); }

void TAboutCal::showEvent(QShowEvent *event)
{
    // A dialog can be shown more than once. Only the first show centres it and sets the focus, so
    // a later one leaves it where the user moved it.
    QDialog::showEvent(event);
    if (centred)
        return;
    centred = true;
    CentreOnScreen(this);
    OKButton->setFocus(Qt::OtherFocusReason);
}
