/*
 * Adapts Qt widgets to the event and value rules of the forms. The list box tells user picks from
 * changes made by code through a flag raised around Qt's own input handlers, so a row change seen
 * meanwhile is reported at once. The number field takes whole numbers beyond its range while
 * typing and clamps them on conversion. The status bar keeps widths and labels in parallel lists
 * and lays them out again after a resize or new widths.
 */
#include "platform/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row changes made by code find the flag down and stay silent; row -1 means that no entry
        // is current.
        if (userPick_ && row >= 0)
            emit picked();
    });
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    // Read before Qt handles the press, which may move the current row; a moved row has already
    // been reported through the signal, so only an unchanged one is reported below.
    const int before = currentRow();
    userPick_ = true;
    QListWidget::mousePressEvent(event);
    userPick_ = false;
    // A press on the entry already picked changes no row, but is a pick all the same.
    const QListWidgetItem *pressed = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed && row(pressed) == before && currentRow() == before)
        emit picked();
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging across the entries picks them too.
    userPick_ = true;
    QListWidget::mouseMoveEvent(event);
    userPick_ = false;
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // The picked entry stays picked: neither a click below the entries nor a
    // Ctrl+click on the entry itself takes the selection away.
    const auto command = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || (command & QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    userPick_ = true;
    QListWidget::keyPressEvent(event);
    userPick_ = false;
}

Button::Button(QWidget *parent)
    : QPushButton(parent)
{
}

void Button::keyPressEvent(QKeyEvent *event)
{
    // Qt's own push button takes Return only as a dialog's default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter arrives with the keypad modifier set, which must not count as a held key.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        // A key held down clicks once; its repeats are still accepted, so that they go no further.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

RadioButton::RadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

void RadioButton::setCaption(const QString &caption)
{
    setText(caption);
    adjustSize();
}

SpinEdit::SpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    setRange(0, 100);
}

QValidator::State SpinEdit::validate(QString &text, int &) const
{
    const QString trimmed = text.trimmed();
    // Unfinished input must stay typeable: an emptied field or a lone sign is not yet an error.
    if (trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("+"))
        return QValidator::Intermediate;
    bool ok = false;
    trimmed.toLongLong(&ok);
    // The range is not tested here: 250 passes, and valueFromText turns it into 100.
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

int SpinEdit::valueFromText(const QString &text) const
{
    bool ok = false;
    // Parsed wider than int, so that a number too large for int still clamps; text that is no
    // number keeps the present value.
    const long long typed = text.trimmed().toLongLong(&ok);
    if (!ok)
        return value();
    return static_cast<int>(std::clamp<long long>(typed, minimum(), maximum()));
}

void SpinEdit::fixup(QString &text) const
{
    text = QString::number(valueFromText(text));
}

StatusBar::StatusBar(QWidget *parent)
    : QFrame(parent)
{
}

QString StatusBar::panelWidths() const
{
    QStringList widths;
    for (int width : widths_)
        widths << QString::number(width);
    return widths.join(QLatin1Char(','));
}

void StatusBar::setPanelWidths(const QString &widths)
{
    const QStringList parts = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    widths_.clear();
    for (const QString &part : parts)
        widths_.push_back(part.trimmed().toInt());
    while (panels_.size() < widths_.size()) {
        auto *panel = new QLabel(this);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // A label added to a bar already on screen stays hidden until shown.
        panel->show();
        panels_.push_back(panel);
    }
    layoutPanels();
}

QStringList StatusBar::panelTexts() const
{
    QStringList texts;
    for (const QLabel *panel : panels_)
        texts << panel->text();
    return texts;
}

void StatusBar::setPanelTexts(const QStringList &texts)
{
    for (int i = 0; i < texts.size() && i < panelCount(); ++i)
        setPanelText(i, texts.at(i));
}

QString StatusBar::panelText(int index) const
{
    return panel(index)->text();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    panel(index)->setText(text);
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutPanels();
}

void StatusBar::layoutPanels()
{
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const bool last = i + 1 == panels_.size();
        // The last panel ignores its own width: with "260,130" in a bar 400 wide it starts at 260
        // and gets 140, and never less than 0.
        const int width = last ? std::max(0, this->width() - left) : widths_[i];
        panels_[i]->setGeometry(left, 0, width, height());
        left += width;
    }
}

Picture::Picture(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

StaticText::StaticText(QWidget *parent)
    : QLabel(parent)
{
}

void StaticText::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the text before the release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace platform
