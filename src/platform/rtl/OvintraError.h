#pragma once

// The root of the system's failures. Every exception the system throws derives
// from it and carries the message the user is shown (Serbian Latin); the error
// display and the command-line tools catch it. Exported, so a catch in another
// library matches it.

#include "platform/Export.h"

#include <QString>

#include <stdexcept>

namespace ovintra {

class OV_EXPORT OvintraError : public std::runtime_error {
public:
    explicit OvintraError(const QString& message);
    ~OvintraError() override;
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace ovintra
