// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QDialog>

class QPushButton;

// The two choices of the settings button. The dialog keeps nothing itself: the caller seeds
// both boxes from the canvases and reads them back only after OK.
class DlgSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSettings(QWidget *parent);

    bool isSmoothChecked() const { return chkSmooth->isChecked(); }
    void setSmoothChecked(bool on) { chkSmooth->setChecked(on); }
    bool isTooltipChecked() const { return chkTooltip->isChecked(); }
    void setTooltipChecked(bool on) { chkTooltip->setChecked(on); }

private:
    QCheckBox *chkSmooth = nullptr;
    QCheckBox *chkTooltip = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
