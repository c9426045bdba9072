#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <new>
#include <vector>

namespace platform {

class Form;

// The application object: title, icon, the windows it owns and the event loop.
class Application {
public:
    static Application &instance();

    const QString &title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

    // Takes the application icon from the registry entry "MAINICON", when
    // there is one; otherwise the icon stays as it is. Keeps the process from
    // reading or writing any settings; call it before a window is created.
    void initialize();

    // Creates a window owned by the application. The reference is set before
    // the window is constructed and reset when construction fails. The first
    // window created becomes the main window, whose closing ends the program.
    template <class T>
    void createForm(T *&reference)
    {
        // Memory first, construction second: the window's global already names
        // it while its constructor and the handlers that run from it execute,
        // so code reached from there can find the window through it.
        void *memory = ::operator new(sizeof(T));
        reference = static_cast<T *>(memory);
        try {
            ::new (memory) T();
        } catch (...) {
            reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        adopt(reference);
    }

    Form *mainForm() const { return forms_.empty() ? nullptr : forms_.front(); }

    // Shows the main window and runs the event loop until it is closed or the
    // program is ended. Returns the exit code.
    int run();

    // A modal message box with the given text and caption. The flags choose
    // the buttons (0 OK, 1 OK and Cancel) and the icon (16 error, 32 question,
    // 48 warning, 64 information). Returns 1 for OK, 2 for Cancel.
    int messageBox(const QString &text, const QString &caption, int flags);

    // Destroys the windows, the newest first.
    void destroyForms();

private:
    void adopt(Form *form);

    QString title_;
    std::vector<Form *> forms_;
};

} // namespace platform
