#pragma once
// The platform's exception classes. Everything the library raises derives from Exception,
// so an application can catch one type at its message loop.
#include <stdexcept>
#include <string>

namespace vek {

/// Base of every exception of the platform and of the packages.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  /// The message text (same as what()).
  std::string Message() const { return what(); }
};

/// A file could not be opened, read or written; the message names the file and the reason.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

/// A text could not be converted to a number or date.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

/// An allocation failed.
class EOutOfMemory : public Exception {
public:
  using Exception::Exception;
};

/// An index or argument outside its range was passed to a platform routine.
class ERangeError : public Exception {
public:
  using Exception::Exception;
};

/// An operation is not valid in the current state (for example a stream opened for reading is written).
class EInvalidOperation : public Exception {
public:
  using Exception::Exception;
};

} // namespace vek
