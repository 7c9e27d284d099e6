// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "feedbackbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>

namespace {
// Qt's own label is read as static text, which screen readers speak only when they reach it.
// An alert is spoken as it appears.
class AccessibleFeedback : public QAccessibleWidget
{
public:
    // Gives the widget the alert role in place of the static-text role of a plain label.
    explicit AccessibleFeedback(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::AlertMessage)
    { }
};

// Qt calls every installed factory with the class name. Only a FeedbackBar gets the alert
// interface; nullptr leaves any other object to the other factories and to Qt's own.
QAccessibleInterface *feedbackFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("FeedbackBar") && object && object->isWidgetType())
        return new AccessibleFeedback(static_cast<QWidget *>(object));
    return nullptr;
}
} // namespace

FeedbackBar::FeedbackBar(QWidget *host)
    : QLabel(host)
{
    // A function-local static runs its initialiser once, so the factory is installed only once,
    // however many bars are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(feedbackFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    // An interface Qt made while this was still being built as a plain label would be kept.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(this);
    // Once the old interface is deleted, the next query goes through the factory and gets the
    // alert role.
    if (face && face->role() != QAccessible::AlertMessage)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));

    setObjectName(QStringLiteral("lblFeedback"));
    // Clicks pass through to the host widget under the message.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("FeedbackBar { background-color: rgba(0, 0, 0, 210);"
                                 " color: yellowgreen; border: 1px solid rgba(154, 205, 50, 160);"
                                 " border-radius: 6px; padding: 6px 12px; }"));

    // The effect and the animation are children of the bar. The fade takes the effect's opacity
    // from 1 to 0 over fadeMs and then hides the bar.
    opacity = new QGraphicsOpacityEffect(this);
    opacity->setOpacity(1.0);
    setGraphicsEffect(opacity);
    fade = new QPropertyAnimation(opacity, "opacity", this);
    fade->setDuration(fadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    hold = new QTimer(this);
    hold->setSingleShot(true);
    hold->setInterval(shownMs);
    // After shownMs (4000 ms) the fade starts, so a message is gone about 4600 ms after it is
    // shown.
    connect(hold, &QTimer::timeout, fade, [this]() { fade->start(); });

    host->installEventFilter(this);
    hide();
}

void FeedbackBar::showMessage(const QString &text)
{
    // A new message that arrives during a fade stops it and restores full opacity. Restarting the
    // hold timer gives the new text its full time.
    fade->stop();
    opacity->setOpacity(1.0);
    setText(text);
    // The name is what screen readers read; setting it tells them it changed.
    setAccessibleName(text);
    place();
    show();
    raise();
    hold->start();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// The bar is placed by hand, not by a layout, so each resize of the host places it again.
bool FeedbackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

// Example: a 400-pixel-wide host gives a width of min(376, 520) = 376, at x = 12. The height comes
// from the wrapped text at that width, and the bar sits 12 pixels above the host's foot.
void FeedbackBar::place()
{
    const QWidget *host = parentWidget();
    const int margin = 12;
    const int width = std::max(0, std::min(host->width() - 2 * margin, 520));
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - margin, width, height);
}
