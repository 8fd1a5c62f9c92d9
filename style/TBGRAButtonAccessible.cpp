// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBGRAButtonAccessible.h"

#include "TBGRAButton.h"

// Gives assistive technology the button's role and name, and sends its press action through the
// same click() that a completed mouse click runs.
TBGRAButtonAccessible::TBGRAButtonAccessible(TBGRAButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{}

QAccessibleInterface *TBGRAButtonAccessible::create(const QString &, QObject *object)
{
    auto *button = qobject_cast<TBGRAButton *>(object);
    return button ? new TBGRAButtonAccessible(button) : nullptr;
}

TBGRAButton *TBGRAButtonAccessible::button() const
{
    // The cast needs no check, as the constructor accepts nothing but a TBGRAButton.
    return static_cast<TBGRAButton *>(widget());
}

QString TBGRAButtonAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    const QString name = button()->accessibleName();
    return name.isEmpty() ? button()->caption() : name;
}

QStringList TBGRAButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void TBGRAButtonAccessible::doAction(const QString &actionName)
{
    // Any other action name is ignored here, not handed to the base class.
    if (actionName == pressAction())
        button()->click();
}
