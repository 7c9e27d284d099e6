// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "zoomkeys.h"

#include "imagewidget.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {
// A key press zooms by a notch of the wheel.
constexpr qreal keyZoom = 1.25;
// An Alt+arrow pans by this part of the canvas.
constexpr int panParts = 8;
} // namespace

// The object is parented to the window, so it lives as long as the shortcuts whose lambdas capture
// it.
ZoomKeys::ZoomKeys(QWidget *window, ImageWidget *canvas)
    : QObject(window)
    , canvas(canvas)
{
    // The window owns each action and is the connection's context, so both go with it. Without
    // addAction, a window-context shortcut would never fire.
    const auto add = [window](const QList<QKeySequence> &keys, const auto &run) {
        auto *action = new QAction(window);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, window, run);
        window->addAction(action);
    };
    // Plus is Shift+= on most keyboards; Ctrl+= is what the fingers find first.
    QList<QKeySequence> in = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    QList<QKeySequence> out = QKeySequence::keyBindings(QKeySequence::ZoomOut);
    // The platform's bindings come first, and extras are added only when absent, so no sequence is
    // listed twice. Keypad keys carry KeypadModifier and need their own sequences.
    for (const QKeySequence &key :
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))}) {
        if (!in.contains(key))
            in << key;
    }
    for (const QKeySequence &key :
         {QKeySequence(Qt::CTRL | Qt::Key_Minus),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))}) {
        if (!out.contains(key))
            out << key;
    }
    add(in, [this] { this->canvas->zoomBy(keyZoom); });
    // Dividing by the same factor makes one press in and one out cancel: 1.25 × 0.8 = 1.
    add(out, [this] { this->canvas->zoomBy(1 / keyZoom); });
    add({QKeySequence(Qt::CTRL | Qt::Key_0),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))},
        [this] { this->canvas->fitView(); });

    const std::pair<Qt::Key, QPoint> arrows[] = {{Qt::Key_Left, QPoint(-1, 0)},
                                                 {Qt::Key_Right, QPoint(1, 0)},
                                                 {Qt::Key_Up, QPoint(0, -1)},
                                                 {Qt::Key_Down, QPoint(0, 1)}};
    for (const auto &[key, direction] : arrows) {
        // The direction is copied into the lambda, since the loop's binding ends with each pass.
        add({QKeySequence(Qt::ALT | key)}, [this, direction = direction] {
            // The canvas size is read at each press, so the step follows resizes. An 800x600
            // canvas moves by 100 pixels sideways or 75 up or down.
            const QSize size = this->canvas->size();
            this->canvas->panBy(QPoint(direction.x() * size.width() / panParts,
                                       direction.y() * size.height() / panParts));
        });
    }
}
