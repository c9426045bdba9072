#pragma once

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>

#include <vector>

namespace platform {

// A list box whose click event fires when the user picks an entry with the
// mouse (the entry already picked included) or the keyboard, and when code
// raises it with click(). Setting the current row from code raises nothing.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    int itemIndex() const { return currentRow(); }
    void setItemIndex(int index) { setCurrentRow(index); }

    // Raises the click event from code.
    void click() { emit picked(); }

signals:
    // The click event: an entry picked by the user, or a click raised by code.
    void picked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    bool userPick_ = false;
};

// A push button that takes Return and keypad Enter as a press while it has
// the keyboard focus, as it takes Space, in any window; Esc presses nothing.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A radio button that sizes itself to its caption.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
};

// A whole-number field with the range 0 to 100. Values assigned from code and
// values the user types are both brought into the range.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &text) const override;
};

// A bar of text panels along the bottom of a window. Every panel but the last
// has its own width; the last runs to the right end. Texts are centred.
class StatusBar : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString panelWidths READ panelWidths WRITE setPanelWidths)
    Q_PROPERTY(QStringList panelTexts READ panelTexts WRITE setPanelTexts)
public:
    explicit StatusBar(QWidget *parent = nullptr);

    QString panelWidths() const;
    void setPanelWidths(const QString &widths); // "260,130"
    QStringList panelTexts() const;
    void setPanelTexts(const QStringList &texts);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    QLabel *panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPanels();

    std::vector<int> widths_;
    std::vector<QLabel *> panels_;
};

// A picture shown unscaled from its top-left corner, clipped to its frame.
class Picture : public QLabel {
    Q_OBJECT
public:
    explicit Picture(QWidget *parent = nullptr);
};

// A static text that reports clicks on it, used as a link.
class StaticText : public QLabel {
    Q_OBJECT
public:
    explicit StaticText(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace platform
