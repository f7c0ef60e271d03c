/*
 * Installs a recording presenter for as long as the object lives; the two lists grow together, so
 * equal indices belong to one refusal.
 */
#pragma once
// Catches the refusal boxes a test provokes instead of opening them modally.

#include <QString>
#include <QStringList>

#include "platform/refusal_box.h"

class RefusalRecorder {
  public:
    RefusalRecorder()
        : previous_(tvime::setRefusalPresenter(
              [this](QWidget*, const QString& title, const QString& text) {
                  titles.append(title);
                  texts.append(text);
              })) {}
    ~RefusalRecorder() { tvime::setRefusalPresenter(previous_); }
    // The installed lambda holds this object's address, so a copy would record nothing itself.
    RefusalRecorder(const RefusalRecorder&) = delete;
    RefusalRecorder& operator=(const RefusalRecorder&) = delete;

    QStringList titles;
    QStringList texts;

  private:
    tvime::RefusalPresenter previous_;
};
