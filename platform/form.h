#pragma once

#include "platform/dispatch.h"

#include <QWidget>

class QEventLoop;

namespace platform {

// A window built from the form description registered under its class name.
//
// The description is a Qt Designer .ui document. Its root, a plain widget,
// becomes the window's client area below the menu bar, and its properties
// become the window's (caption, size, font), with these additions read from
// the root's dynamic properties:
//   fontHeight   the font's character height in pixels;
//   position     the window's place on the screen (a point);
//   borderStyle  "single" (fixed size, may be minimised) or "dialog";
//   OnCreate     the slot that runs once the window has been created.
// Any control or menu action may carry OnClick or OnChange, naming the
// window's slot (without arguments) that the event runs; every such handler
// runs through dispatch(), which reports what it throws.
//
// A class without a registered description is built as an empty window.
class Form : public QWidget {
    Q_OBJECT
public:
    // windowClass is the meta object of the most derived class, whose name,
    // and the names of its base classes down to Form, are looked up.
    explicit Form(const QMetaObject &windowClass, QWidget *parent = nullptr);
    ~Form() override;

    // Shows the window modally and returns once it is closed; the window is
    // hidden again, not destroyed. Returns the modal result (2 when closed).
    int showModal();

    // Runs the creation handler; called by the application once the whole
    // window, derived class included, has been constructed.
    void created();

    // Runs a handler the way a bound event does.
    void runHandler(const QByteArray &slotName);

    // The named control of the window; an error when there is none of that kind.
    template <class T>
    T *control(const char *name) const
    {
        if (T *found = findChild<T *>(QString::fromLatin1(name)))
            return found;
        throw Error(std::string("Form ") + windowClass_.className() + " has no control " + name);
    }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void load(const QByteArray &description);
    void bindEvents();
    void invokeSlot(const QByteArray &slotName);

    const QMetaObject &windowClass_;
    QWidget *root_ = nullptr;
    QByteArray onCreate_;
    QEventLoop *modalLoop_ = nullptr;
    int modalResult_ = 0;
};

} // namespace platform

// Binds a member pointer of a window to the control of the same name.
#define QUORVEX_BIND(member) member = control<std::remove_pointer_t<decltype(member)>>(#member)
