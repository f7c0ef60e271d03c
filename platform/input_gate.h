#pragma once
// Keeps a window from taking key presses and mouse clicks for a while, for
// instance during a solve. Input made meanwhile is dropped, not kept for later.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tvime {

class InputGate : public QObject {
  public:
    explicit InputGate(QObject* parent = nullptr) : QObject(parent) {}
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    /// Drops input to `window` and its controls, except to `stillOpen` and
    /// what lies inside it; shows the busy cursor until `open`.
    void close(QWidget* window, QWidget* stillOpen = nullptr);
    void open();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool dropped(const QObject* receiver) const;

    QPointer<QWidget> window_;
    QPointer<QWidget> stillOpen_;
    bool closed_ = false;
};

} // namespace tvime
