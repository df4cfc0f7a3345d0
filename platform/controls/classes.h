#pragma once
// The object model every component rests on: TObject, TPersistent (Assign/AssignTo) and
// TComponent (owner, owned components, Name, Tag, ComponentState, Loaded, Notification).
//
// Ownership: a component created with an owner is freed by that owner, last created first.
// Free() is the safe way to destroy a component from inside one of its own event handlers:
// while the platform is dispatching an event to the component, the destruction is deferred
// until the dispatch has returned. Plain `delete` is also tolerated by the platform's own
// dispatch code (it never touches a component again after it was destroyed), but code that
// the application runs after the handler must not use the object either.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace vek {

class TObject;
class TPersistent;
class TComponent;

/// The platform's parameterless event: procedure(Sender: TObject).
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// Raised for misuse of the component model (a duplicate or invalid Name ...).
class EComponentError : public Exception {
public:
  using Exception::Exception;
};

/// Raised by Assign when the source cannot be copied into the destination.
class EConvertAssignError : public EConvertError {
public:
  using EConvertError::EConvertError;
};

/// Root of the class tree. Objects are not copyable: copying a component is Assign.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
  /// The class name without namespace ("TButton"), for messages.
  std::string ClassName() const;
};

/// An object that can copy its published state from another one.
class TPersistent : public TObject {
public:
  /// Copies the state of Source into this object. The default hands the work to
  /// Source->AssignTo(this) and raises EConvertAssignError ("Cannot assign a TX to a TY")
  /// when neither side knows the other; a null Source raises the same error ("nil").
  virtual void Assign(const TPersistent* Source);
  /// Copies this object into Dest when this class knows Dest's class. The default raises the
  /// assign error of Dest.
  virtual void AssignTo(TPersistent* Dest) const;

protected:
  /// Raises EConvertAssignError for an unsupported Source (nullptr reads "nil").
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

/// Flags of TComponent::GetComponentState (a bit set).
enum TComponentStateFlag : uint32_t {
  csLoading = 1u << 0,    ///< properties are being loaded; Loaded() follows
  csReading = 1u << 1,    ///< the component is being read from a stream
  csWriting = 1u << 2,    ///< the component is being written
  csDestroying = 1u << 3, ///< the destructor is running
  csDesigning = 1u << 4,  ///< the component lives in a designer, not in a running program
  csUpdating = 1u << 5,   ///< the component is being updated by a loader
};
/// A bit set of TComponentStateFlag.
using TComponentState = uint32_t;

/// Kinds of TComponent::Notification.
enum TOperation : uint8_t { opInsert, opRemove };

/// A weak reference to a component: Get() returns nullptr once the component is destroyed.
template <class T>
class TComponentRef {
public:
  TComponentRef() = default;
  explicit TComponentRef(T* c);
  /// The component, or nullptr when it is gone (or never was set).
  T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  /// True while the referenced component exists.
  explicit operator bool() const { return Get() != nullptr; }

private:
  T* ptr_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

/// A component: has an owner that frees it, owns components of its own, has a Name and a Tag.
class TComponent : public TPersistent {
public:
  /// Creates the component; a non-null AOwner takes ownership and frees it with itself.
  explicit TComponent(TComponent* AOwner);
  /// Notifies the free-notification links, frees the owned components (last created first)
  /// and leaves the owner.
  ~TComponent() override;

  // Destruction
  /// Destroys the component now, or right after the current event dispatch when the platform
  /// is inside one of the component's events (close-from-click).
  void Free();
  /// True when Free() was called during a dispatch and the destruction is pending.
  bool FreePending() const { return freePending_; }

  // Ownership
  /// The owner that frees this component; nullptr when none.
  TComponent* GetOwner() const { return owner_; }
  /// Number of components this one owns.
  int32_t GetComponentCount() const { return static_cast<int32_t>(components_.size()); }
  /// Owned component at 0-based index i (creation order); nullptr out of range.
  TComponent* GetComponent(int32_t i) const;
  /// Index of this component in its owner's list, -1 without owner.
  int32_t GetComponentIndex() const;
  /// Owned component with the given Name (case-insensitive); nullptr when none.
  TComponent* FindComponent(const std::string& AName) const;
  /// Takes AComponent over from its current owner.
  void InsertComponent(TComponent* AComponent);
  /// Gives up ownership of AComponent (it then has no owner).
  void RemoveComponent(TComponent* AComponent);

  // Identity
  /// The component's name (empty by default).
  const std::string& GetName() const { return name_; }
  /// Sets the name. Raises EComponentError for a name that is not an identifier (letters,
  /// digits, underscore, not starting with a digit) or that another component of the same
  /// owner already carries (compared case-insensitively). The empty name is always allowed.
  virtual void SetName(const std::string& NewName);
  /// Free integer of the application (pointer-sized).
  intptr_t GetTag() const { return tag_; }
  /// Sets Tag.
  void SetTag(intptr_t Value) { tag_ = Value; }

  // State
  /// The state flags (TComponentStateFlag bits).
  TComponentState GetComponentState() const { return state_; }
  /// Marks the component and everything it owns as living in a designer.
  void SetDesigning(bool Value);
  /// Starts loading this component and the ones it owns: sets csLoading on all of them.
  void BeginLoading();
  /// Ends loading: calls Loaded() on the owned components (creation order, depth first),
  /// then on this one.
  void EndLoading();

  // Notifications
  /// Asks AComponent to call this->Notification(AComponent, opRemove) when it is destroyed,
  /// and the other way round. Both links are dropped when either side goes away.
  void FreeNotification(TComponent* AComponent);
  /// Drops a link made by FreeNotification.
  void RemoveFreeNotification(TComponent* AComponent);

  /// A token that turns false when the component is destroyed (for weak references).
  std::shared_ptr<const bool> AliveToken() const { return alive_; }

  /// Used by the platform around an event dispatch; see Free(). Not for application code.
  void BeginDispatch() { ++busy_; }
  /// Ends a dispatch started by BeginDispatch and runs a deferred Free. Returns false when
  /// the component was destroyed by it.
  bool EndDispatch();

protected:
  /// Called after the component's properties were loaded; clears csLoading.
  virtual void Loaded();
  /// AComponent was inserted into (opInsert) or removed from (opRemove) this owner, or a
  /// free-notification link of this component is being destroyed (opRemove).
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  /// Sets or clears state flags (for loaders and subclasses).
  void SetComponentStateFlags(TComponentState Flags, bool On);
  /// Called by Free() when the destruction is deferred: a control hides itself here.
  virtual void FreeDeferred() {}

private:
  void LinkOwner(TComponent* AOwner);
  void UnlinkOwner();
  void CallLoaded();

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  std::string name_;
  intptr_t tag_ = 0;
  TComponentState state_ = 0;
  int busy_ = 0;
  bool freePending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Runs BeginDispatch on construction and EndDispatch on destruction, safely even when the
/// component is destroyed in between. alive() tells whether it still exists.
class TDispatchScope {
public:
  explicit TDispatchScope(TComponent* c);
  ~TDispatchScope();
  TDispatchScope(const TDispatchScope&) = delete;
  TDispatchScope& operator=(const TDispatchScope&) = delete;
  /// True while the component exists.
  bool alive() const { return alive_ && *alive_; }

private:
  TComponent* c_;
  std::shared_ptr<const bool> alive_;
};

template <class T>
TComponentRef<T>::TComponentRef(T* c) : ptr_(c), alive_(c ? c->AliveToken() : nullptr) {}

} // namespace vek
