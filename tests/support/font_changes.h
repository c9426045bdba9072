#pragma once

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

#include <string>

namespace testing_support {

// While it lives, counts the font changes that Qt delivers to each widget.
class FontChanges : public QObject {
public:
    FontChanges() { qApp->installEventFilter(this); }
    ~FontChanges() override { qApp->removeEventFilter(this); }

    int of(const QWidget *widget) const { return counts_.value(widget); }

    // The window and every control in it; pop-up windows of their own (menus)
    // take no part in the window's font and are left out.
    static QWidgetList controlsOf(QWidget *window)
    {
        QWidgetList controls{window};
        for (QWidget *widget : window->findChildren<QWidget *>())
            if (!widget->isWindow())
                controls << widget;
        return controls;
    }

    static std::string nameOf(const QWidget *widget)
    {
        return std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange && watched->isWidgetType())
            ++counts_[static_cast<QWidget *>(watched)];
        return false;
    }

private:
    QHash<const QWidget *, int> counts_;
};

} // namespace testing_support
