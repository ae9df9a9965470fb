// SPDX-License-Identifier: GPL-3.0-or-later
#include "Copy.h"

#include "ControlTable.h"
#include "Gauge.h"
#include "SetupLook.h"

#include <QLabel>

namespace {

// Builds the progress dialog from a table of rows and keeps pointers to its labels and gauges,
// which DrivesCopyHost updates while the copy runs. Rows are created in order and a later sibling
// is stacked above an earlier one, so each bevel must come before the gauge laid over it.
constexpr ControlSpec kControls[] = {
    { "Label1", ControlKind::Label, 16, 20, 445, 16, "Copying file :", Face::Sans, 13, false,
        "white", "black" },
    { "Bevel2", ControlKind::Bevel, 12, 42, 449, 25, nullptr },
    { "Gauge2", ControlKind::Gauge, 14, 44, 447, 23, nullptr, Face::Sans, 13, true, "lime" },
    { "Label2", ControlKind::Label, 16, 82, 445, 16, "Total copied :", Face::Sans, 13, true,
        "white", "black" },
    { "Bevel1", ControlKind::Bevel, 14, 104, 447, 35, nullptr },
    { "Gauge1", ControlKind::Gauge, 16, 106, 445, 33, nullptr, Face::Sans, 13, true, "navy" },
};

} // namespace

TCopyDlg::TCopyDlg(QWidget *background)
    : QDialog(background)
{
    setObjectName("CopyDlg");
    setWindowTitle("Installing Quantora. . .");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
    setFixedSize(479, 163);
    SetBackground(this, kGrey);
    for (const ControlSpec &spec : kControls)
        CreateControl(this, spec);
    Label1 = Control<QLabel>(this, "Label1");
    Label2 = Control<QLabel>(this, "Label2");
    // The numbers run against the layout: Gauge1 is the overall gauge at the bottom, Gauge2 the
    // current file's gauge above it.
    Gauge1 = Control<TGauge>(this, "Gauge1");
    Gauge2 = Control<TGauge>(this, "Gauge2");
    CenterOnScreen(this);
}
