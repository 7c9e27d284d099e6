// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

// A short message laid over the foot of its host widget: what a save, a copy or a refused file
// came to. It never takes the focus or a click, fades out after a few seconds, and screen readers
// announce it as an alert, since nothing else tells them that it appeared.
class FeedbackBar : public QLabel
{
    Q_OBJECT

public:
    explicit FeedbackBar(QWidget *host);

    // How long a message stays before it fades, and how long the fading takes.
    static constexpr int shownMs = 4000;
    static constexpr int fadeMs = 600;

public slots:
    void showMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QGraphicsOpacityEffect *opacity = nullptr;
    QPropertyAnimation *fade = nullptr;
    QTimer *hold = nullptr;
};
