#include "platform/rtl/OvintraError.h"

namespace ovintra {

OvintraError::OvintraError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

// Out of line, so the class's type information lives in this one library.
OvintraError::~OvintraError() = default;

}  // namespace ovintra
