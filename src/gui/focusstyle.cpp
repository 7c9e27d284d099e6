// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusstyle.h"

#include <QPainter>
#include <QStyleOption>

// The parent is set after construction, so the owner deletes the style; the base style is the
// application's.
FocusStyle::FocusStyle(const QColor &colour, QObject *parent)
    : colour(colour)
{
    setParent(parent);
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    // The base style draws first, so the focus frame lies on top of its own mark.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool focusMark = element == PE_FrameFocusRect;
    // A text view shows its focus on its frame.
    const bool focusedFrame = (element == PE_Frame || element == PE_FrameLineEdit)
            && (option->state & State_HasFocus);
    if (!focusMark && !focusedFrame)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    // Inset by one pixel, so that the two-pixel pen stays inside the option's rectangle.
    painter->drawRect(option->rect.adjusted(1, 1, -1, -1));
    painter->restore();
}
