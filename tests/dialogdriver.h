// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "deadline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

// Answers, as a user would, the modal dialogs that a save opens, polling from a timer. Every
// action is queued, so the timer is free to answer a dialog opened by the one before.
class DialogDriver : public QObject
{
public:
    QString filter;      // the name filter to choose; empty: keep the one in force
    QString fileName;    // typed into the name field; a null string keeps the suggested name
    bool cancel = false; // give up in the file dialog instead of accepting it
    bool replace = true; // the answer to "already exists. Do you want to replace it?"

    QString caption;
    QString directory;
    QString suggested; // the name field once the filter is chosen
    QStringList questions;
    QStringList warnings;
    QMessageBox::Icon warningIcon = QMessageBox::NoIcon;
    QStringList problems;

    DialogDriver()
    {
        connect(&timer, &QTimer::timeout, this, &DialogDriver::poll);
        timer.start(20);
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A dialog is left open if it stays up long after it came, however long the test ran
        // before it.
        if (modal != current) {
            current = modal;
            clock.restart();
        }
        if (clock.elapsed() > conditionDeadline) {
            problems << QStringLiteral("a dialog was left open: ") + modal->windowTitle();
            QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        const bool seen = std::any_of(handled.cbegin(), handled.cend(),
                                      [modal](const QPointer<QWidget> &p) { return p == modal; });
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (seen) {
                // Back after "No" to the question: the user gives up.
                if (std::exchange(cancelFileDialog, false))
                    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            handled << dialog;
            caption = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            if (!filter.isEmpty()) {
                // Chosen with the keyboard, as a user does: selectNameFilter() would not tell
                // the dialog's owner about the choice.
                auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                const int wanted = types ? types->findText(filter) : -1;
                while (wanted > types->currentIndex())
                    QTest::keyClick(types, Qt::Key_Down);
                if (dialog->selectedNameFilter() != filter)
                    problems << QStringLiteral("no filter ") + filter;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                problems << QStringLiteral("no name field in the save dialog");
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            // The window may follow the filter with the name only once the dialog has done so.
            QCoreApplication::processEvents();
            suggested = name->text();
            if (cancel) {
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            if (!fileName.isNull())
                name->setText(fileName);
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (seen)
                return;
            handled << box;
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                questions << box->text();
                cancelFileDialog = !replace;
                QMetaObject::invokeMethod(replace ? yes : box->button(QMessageBox::No),
                                          &QAbstractButton::click, Qt::QueuedConnection);
            } else {
                warnings << box->text();
                warningIcon = box->icon();
                QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
            }
        } else if (!seen) {
            handled << modal;
            problems << QStringLiteral("unexpected dialog ") + modal->metaObject()->className();
        }
    }

    QTimer timer;
    QElapsedTimer clock;
    QPointer<QWidget> current;
    QList<QPointer<QWidget>> handled;
    bool cancelFileDialog = false;
};

// Answers the next file dialog from inside its event loop, polling from a timer; other modal
// dialogs are left alone.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(std::function<void(QFileDialog *)> answer)
        : answer(std::move(answer))
    {
        connect(&timer, &QTimer::timeout, this, &FileDialogAnswer::poll);
        timer.start(10);
    }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        answer(dialog);
    }

    std::function<void(QFileDialog *)> answer;
    QTimer timer;
};
