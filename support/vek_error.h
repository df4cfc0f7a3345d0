#pragma once
// The family's exception class and the one helper that builds per-instance messages.
#include <string>

#include "platform/rtl/exceptions.h"

namespace vek {

/// Exception of the support layer; every unit of the packages derives its own class from it
/// (EVEKGeoDBError, EVEKRLDataError ...), so an application can catch all of them at once.
class EVEKError : public Exception {
public:
  using Exception::Exception;
};

/// The message of an error that concerns one component instance: `Component "Name": Text`.
std::string InstanceMessage(const std::string& Name, const std::string& Text);

} // namespace vek
