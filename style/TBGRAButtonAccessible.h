// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class TBGRAButton;

// A gradient button as assistive technology sees it: a push button named by its accessible name,
// else by its caption, whose press action is a click.
class TBGRAButtonAccessible : public QAccessibleWidget
{
public:
    explicit TBGRAButtonAccessible(TBGRAButton *button);

    // For QAccessible::installFactory: the interface of a gradient button, null for anything else.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    TBGRAButton *button() const;
};
