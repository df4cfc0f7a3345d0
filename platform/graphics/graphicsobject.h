#pragma once
// Common base of TPen, TBrush and TFont: a change notification, so that an owner (a control
// whose Font changes, a canvas) can react when a property is set to a new value.
#include <cstdint>
#include <functional>

namespace vek {

class TGraphicsObject;

/// Handler of TGraphicsObject::OnChange; Sender is the object that changed.
using TGraphicsChangeEvent = std::function<void(TGraphicsObject* Sender)>;

/// A drawing tool with a change notification. Not copyable; copy the state with Assign.
class TGraphicsObject {
public:
  TGraphicsObject() = default;
  TGraphicsObject(const TGraphicsObject&) = delete;
  TGraphicsObject& operator=(const TGraphicsObject&) = delete;
  virtual ~TGraphicsObject() = default;

  /// Fired after a property was set to a different value (and after Assign).
  TGraphicsChangeEvent OnChange;
  /// Counts the changes; a cache keyed on it knows when its copy is stale.
  uint32_t GetChangeCount() const { return changeCount_; }

protected:
  /// Bumps the change counter and fires OnChange.
  void Changed() {
    ++changeCount_;
    if (OnChange) OnChange(this);
  }

private:
  uint32_t changeCount_ = 0;
};

} // namespace vek
