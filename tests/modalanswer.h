// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Answers the next modal dialog from inside its event loop and closes it whatever the answer
// did, so that a dialog left open fails the test instead of hanging it.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(std::function<void(QDialog *)> answer)
        : answer(std::move(answer))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            ++seen;
            this->answer(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        timer.start(10);
    }

    int seen = 0;

private:
    std::function<void(QDialog *)> answer;
    QTimer timer;
};
