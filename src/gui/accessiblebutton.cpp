// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessiblebutton.h"

#include "imagewidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>

namespace AccessibleButton {

namespace {
const char *const buttonProperty = "accessibleButton";

class Interface : public QAccessibleWidget
{
public:
    explicit Interface(ImageWidget *canvas)
        : QAccessibleWidget(canvas, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("sigSingleClick(ImageWidget*)"));
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction() || !widget()->isEnabled())
            return;
        // Later, from the event loop: a button that opens a modal dialog would otherwise hold up
        // the screen reader's request until the dialog closed.
        QPointer<ImageWidget> canvas = static_cast<ImageWidget *>(widget());
        QTimer::singleShot(0, canvas, [canvas]() {
            if (canvas)
                emit canvas->sigSingleClick(canvas);
        });
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className != QLatin1String("ImageWidget") || !object
        || !object->property(buttonProperty).toBool())
        return nullptr;
    return new Interface(static_cast<ImageWidget *>(object));
}
} // namespace

void make(ImageWidget *canvas)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed)
    canvas->setProperty(buttonProperty, true);
    // An interface made before this, while it was a plain canvas, would be kept as it is.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(canvas);
    if (face && face->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

} // namespace AccessibleButton
