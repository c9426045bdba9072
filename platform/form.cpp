#include "platform/form.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUiLoader>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <optional>

namespace platform {
namespace {

// The root of a form: the window's client area. It keeps the font that the
// description gives it ("font", and the character height "fontHeight") for
// the loader to hand to the whole window at once, instead of taking it itself.
class ClientArea : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QFont font READ describedFont WRITE setDescribedFont)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
public:
    using QWidget::QWidget;

    QFont describedFont() const { return font_; }
    void setDescribedFont(const QFont &font)
    {
        font_ = font;
        described_ = true;
    }
    int fontHeight() const { return height_; }
    void setFontHeight(int height)
    {
        height_ = height;
        described_ = true;
    }

    // The window's font as described, or nothing when the description gives none.
    std::optional<QFont> windowFont() const
    {
        if (!described_)
            return std::nullopt;
        QFont font = font_;
        if (height_ > 0)
            font.setPixelSize(height_);
        return font;
    }

private:
    QFont font_;
    int height_ = 0;
    bool described_ = false;
};

// Creates the layer's own controls; everything else is Qt's. The loader is
// made while the library paths are empty, so that it loads no Designer
// plugins: the forms need none.
//
// Each control gets its final font once, as it is made: the window takes the
// described font before its first control is made, and every control is made
// under a parent that already has it. Two kinds of control would otherwise be
// moved once built, taking the font again with everything in them: tab pages,
// which Qt makes without a parent and moves under their tab widget when
// filled, and the menu bar, which the window holds above the client area.
class FormLoader : public QUiLoader {
public:
    static std::unique_ptr<FormLoader> make(QWidget *window)
    {
        const QStringList paths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        std::unique_ptr<FormLoader> loader(new FormLoader(window));
        QCoreApplication::setLibraryPaths(paths);
        return loader;
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (!root_ && parent == window_) {
            root_ = new ClientArea(window_);
            root_->setObjectName(name);
            return root_;
        }
        giveWindowItsFont();

        static const std::map<QString, std::function<QWidget *(QWidget *)>> own = {
            {QStringLiteral("Button"), [](QWidget *p) { return new Button(p); }},
            {QStringLiteral("ListBox"), [](QWidget *p) { return new ListBox(p); }},
            {QStringLiteral("RadioButton"), [](QWidget *p) { return new RadioButton(p); }},
            {QStringLiteral("SpinEdit"), [](QWidget *p) { return new SpinEdit(p); }},
            {QStringLiteral("StatusBar"), [](QWidget *p) { return new StatusBar(p); }},
            {QStringLiteral("Picture"), [](QWidget *p) { return new Picture(p); }},
            {QStringLiteral("StaticText"), [](QWidget *p) { return new StaticText(p); }},
            {QStringLiteral("OpenDialog"), [](QWidget *p) { return new OpenDialog(p); }},
        };
        QWidget *widget = nullptr;
        if (const auto found = own.find(className); found != own.end())
            widget = found->second(parent);
        else if (qobject_cast<QTabWidget *>(parent) && className == QLatin1String("QWidget"))
            widget = makePage();
        else if (className == QLatin1String("QMenuBar") && parent == root_)
            widget = new QMenuBar(window_);
        else
            return QUiLoader::createWidget(className, parent, name);
        widget->setObjectName(name);
        return widget;
    }

    // Sets the window's font from the description, once, before any control
    // under the client area is made.
    void giveWindowItsFont()
    {
        if (!root_ || fontGiven_)
            return;
        fontGiven_ = true;
        font_ = root_->windowFont();
        if (font_)
            window_->setFont(*font_);
    }

private:
    explicit FormLoader(QWidget *window) : window_(window) {}

    // A tab page is still made without a parent, but holding the window's
    // font itself: its controls are made with that font, and moving the page
    // under its tab widget changes none.
    QWidget *makePage() const
    {
        auto *page = new QWidget;
        if (font_)
            page->setFont(*font_);
        return page;
    }

    QWidget *window_;
    ClientArea *root_ = nullptr;
    bool fontGiven_ = false;
    std::optional<QFont> font_;
};

} // namespace

Form::Form(const QMetaObject &windowClass, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , windowClass_(windowClass)
{
    std::vector<const QMetaObject *> classes;
    for (const QMetaObject *c = &windowClass; c && c != &Form::staticMetaObject; c = c->superClass())
        classes.insert(classes.begin(), c);
    for (const QMetaObject *c : classes) {
        // Registered under the bare class name, without its namespace.
        const QString name = QString::fromLatin1(c->className()).section(QStringLiteral("::"), -1);
        const Resource *entry = ResourceRegistry::instance().find(name);
        if (entry && !entry->value.isEmpty())
            load(entry->value);
    }
}

Form::~Form() = default;

void Form::load(const QByteArray &description)
{
    QByteArray data = description;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const auto loader = FormLoader::make(this);
    QWidget *root = loader->load(&buffer, this);
    if (!root)
        throw Error(std::string("Cannot read the form of ") + windowClass_.className() + ": "
                    + loader->errorString().toStdString());
    root_ = root;
    loader->giveWindowItsFont(); // a form without controls

    setObjectName(root->objectName());
    setWindowTitle(root->windowTitle());
    root->setFixedSize(root->size());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (auto *menu = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
        layout->setMenuBar(menu);
    layout->addWidget(root);

    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const QString border = root->property("borderStyle").toString();
    if (border == QLatin1String("dialog"))
        flags |= Qt::Dialog;
    else
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);

    const QVariant position = root->property("position");
    if (position.isValid())
        move(position.toPoint());
    onCreate_ = root->property("OnCreate").toString().toLatin1();

    bindEvents();
}

void Form::bindEvents()
{
    QList<QObject *> objects = root_->findChildren<QObject *>();
    objects.prepend(root_);
    for (QObject *object : objects) {
        for (const char *event : {"OnClick", "OnChange"}) {
            const QByteArray slot = object->property(event).toString().toLatin1();
            if (slot.isEmpty())
                continue;
            if (windowClass_.indexOfSlot(slot + "()") < 0)
                throw Error(std::string("Form ") + windowClass_.className() + " has no handler " + slot.toStdString());
            const auto run = [this, slot] { runHandler(slot); };
            const QByteArray kind = event;
            if (auto *action = qobject_cast<QAction *>(object); action && kind == "OnClick")
                connect(action, &QAction::triggered, this, run);
            else if (auto *list = qobject_cast<ListBox *>(object); list && kind == "OnClick")
                connect(list, &ListBox::picked, this, run);
            else if (auto *text = qobject_cast<StaticText *>(object); text && kind == "OnClick")
                connect(text, &StaticText::clicked, this, run);
            else if (auto *radio = qobject_cast<QRadioButton *>(object); radio && kind == "OnChange")
                connect(radio, &QRadioButton::toggled, this, run);
            else if (auto *button = qobject_cast<QAbstractButton *>(object); button && kind == "OnClick")
                connect(button, &QAbstractButton::clicked, this, run);
            else if (auto *combo = qobject_cast<QComboBox *>(object); combo && kind == "OnChange")
                connect(combo, &QComboBox::activated, this, run);
            else
                throw Error(std::string("Form ") + windowClass_.className() + ": cannot bind " + event + " of "
                            + object->objectName().toStdString());
        }
    }
}

void Form::invokeSlot(const QByteArray &slotName)
{
    // Called through the window's own meta-call, so that nothing of the
    // toolkit lies between the handler and whoever catches its errors.
    const int index = metaObject()->indexOfSlot(slotName + "()");
    if (index < 0)
        throw Error("No handler " + slotName.toStdString());
    void *arguments[] = {nullptr};
    qt_metacall(QMetaObject::InvokeMetaMethod, index, arguments);
}

void Form::runHandler(const QByteArray &slotName)
{
    dispatch([&] { invokeSlot(slotName); });
}

void Form::created()
{
    if (!onCreate_.isEmpty())
        invokeSlot(onCreate_);
}

int Form::showModal()
{
    QEventLoop loop;
    modalLoop_ = &loop;
    modalResult_ = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (modalLoop_) {
        modalResult_ = 2;
        modalLoop_->exit();
        return;
    }
    if (Application::instance().mainForm() == this)
        QCoreApplication::quit();
}

} // namespace platform

#include "form.moc"
