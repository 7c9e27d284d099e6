// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QProxyStyle>

// The application's style with a plain, clearly visible frame where the keyboard focus is. The
// styles' own focus marks are faint lines meant for light backgrounds, lost on the dialogs'
// black; everything else is drawn by the application's style as before.
class FocusStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit FocusStyle(const QColor &colour, QObject *parent = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    QColor colour;
};
