#pragma once
// The one shape of a refusal in the engine. Every step that can stop a solve (the check,
// a setting, a bound, the isolation, a calculation) gives one, and it travels up unchanged
// to the front end, which shows the message titled "Feilmelding".

#include <optional>
#include <utility>

#include "notation/text.h"

namespace tvime {

/// A refusal: the message the user sees, or none when nothing was refused.
class Refusal {
  public:
    /// No refusal.
    Refusal() = default;
    /// A refusal with `message`, word for word.
    Refusal(TextView message) : message_(Text(message)) {}
    Refusal(Text message) : message_(std::move(message)) {}
    Refusal(const char16_t* message) : message_(Text(message)) {}

    /// True when there is a refusal.
    explicit operator bool() const { return message_.has_value(); }
    bool has_value() const { return message_.has_value(); }

    /// The message; only asked for when there is a refusal.
    const Text& message() const { return *message_; }
    const Text& operator*() const { return *message_; }

    friend bool operator==(const Refusal&, const Refusal&) = default;

  private:
    std::optional<Text> message_;
};

} // namespace tvime
