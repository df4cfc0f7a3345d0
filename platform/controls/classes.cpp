/*
 * Implements class names, assignment and component lifetime: ownership, names, loading and
 * destruction. An owner and its children point to each other, as do two components joined by
 * FreeNotification, and the code changes both ends together. The shared alive_ flag tells weak
 * references that an object is gone. Free and TDispatchScope work through busy_, so a component
 * freed during its own event is deleted when the outermost dispatch ends.
 */
#include "platform/controls/classes.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/rtl/strings.h"

namespace vek {

std::string TObject::ClassName() const {
  // typeid sees the real class because TObject has virtual methods. The demangled text comes from
  // malloc, hence free, which also accepts null. "vek::TSpeedButton" is cut after the last "::" to
  // "TSpeedButton"; if demangling fails, the raw name is used.
  const char* raw = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : raw;
  std::free(demangled);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// TPersistent

void TPersistent::Assign(const TPersistent* Source) {
  if (Source == nullptr) AssignError(nullptr);
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  // The destination did not know us and we do not know it: report it from Dest's side.
  static_cast<const TPersistent*>(Dest)->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
  std::string from = Source ? Source->ClassName() : std::string("nil");
  throw EConvertAssignError("Cannot assign a " + from + " to a " + ClassName());
}

// TComponent

TComponent::TComponent(TComponent* AOwner) {
  // The owner's Notification runs here while the new object is still a bare TComponent, so it must
  // not expect the derived class yet.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // The flag goes up first: children deleted below see it in UnlinkOwner and skip notifying an
  // owner whose derived part is already gone.
  state_ |= csDestroying;
  *alive_ = false;
  // Tell every linked component we go away; they drop their pointers to us.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    auto& back = other->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    // Both ends of the link are removed before this call, so the other side holds no link to this
    // object when its handler runs.
    other->Notification(this, opRemove);
  }
  // Owned components go last-created first, each leaving our list as it is destroyed.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    delete c;  // its destructor calls UnlinkOwner, which removes it from components_
  }
  UnlinkOwner();
}

void TComponent::Free() {
  if (busy_ > 0) {
    if (!freePending_) {
      freePending_ = true;
      FreeDeferred();
    }
    return;
  }
  delete this;
}

bool TComponent::EndDispatch() {
  if (busy_ > 0) --busy_;
  // Nested dispatches wait for the outermost: with busy_ at 2, the first end leaves 1 and a
  // pending object alive, the second reaches 0 and deletes it. After false the caller must not
  // touch the object.
  if (busy_ == 0 && freePending_) {
    delete this;
    return false;
  }
  return true;
}

TComponent* TComponent::GetComponent(int32_t i) const {
  if (i < 0 || i >= GetComponentCount()) return nullptr;
  return components_[static_cast<size_t>(i)];
}

int32_t TComponent::GetComponentIndex() const {
  if (!owner_) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ == this) return;
  // Checked before unlinking, so a name clash leaves the component with its old owner.
  if (!AComponent->name_.empty() && FindComponent(AComponent->name_))
    throw EComponentError("A component named " + AComponent->name_ + " already exists");
  AComponent->UnlinkOwner();
  AComponent->LinkOwner(this);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ != this) return;
  Notification(AComponent, opRemove);
  AComponent->UnlinkOwner();
}

void TComponent::LinkOwner(TComponent* AOwner) {
  owner_ = AOwner;
  AOwner->components_.push_back(this);
}

void TComponent::UnlinkOwner() {
  if (!owner_) return;
  TComponent* o = owner_;
  owner_ = nullptr;
  auto& list = o->components_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (!(o->state_ & csDestroying)) o->Notification(this, opRemove);
}

static bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  auto alpha = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(static_cast<unsigned char>(s[0]))) return false;
  for (unsigned char c : s)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == name_) return;
  if (!NewName.empty()) {
    if (!IsIdentifier(NewName))
      throw EComponentError("\"" + NewName + "\" is not a valid component name");
    if (owner_) {
      TComponent* other = owner_->FindComponent(NewName);
      if (other && other != this)
        throw EComponentError("A component named " + NewName + " already exists");
    }
  }
  name_ = NewName;
}

void TComponent::SetComponentStateFlags(TComponentState Flags, bool On) {
  if (On)
    state_ |= Flags;
  else
    state_ &= ~Flags;
}

void TComponent::SetDesigning(bool Value) {
  SetComponentStateFlags(csDesigning, Value);
  for (TComponent* c : components_) c->SetDesigning(Value);
}

void TComponent::BeginLoading() {
  state_ |= csLoading;
  for (TComponent* c : components_) c->BeginLoading();
}

void TComponent::CallLoaded() {
  // Copy: a Loaded handler may create or free owned components.
  std::vector<TComponentRef<TComponent>> kids;
  for (TComponent* c : components_) kids.emplace_back(c);
  for (auto& k : kids)
    if (TComponent* c = k.Get()) c->CallLoaded();
  // The flag test keeps a second EndLoading from calling Loaded again, and skips components that
  // were not marked. An override of Loaded must call the inherited one, which clears the flag.
  if (state_ & csLoading) Loaded();
}

void TComponent::EndLoading() { CallLoaded(); }

void TComponent::Loaded() { state_ &= ~csLoading; }

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Looking at one end is enough, since links are added and removed on both sides together.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
    freeNotifies_.push_back(AComponent);
    AComponent->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent), freeNotifies_.end());
  auto& back = AComponent->freeNotifies_;
  back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

// TDispatchScope

TDispatchScope::TDispatchScope(TComponent* c) : c_(c), alive_(c ? c->AliveToken() : nullptr) {
  if (c_) c_->BeginDispatch();
}

TDispatchScope::~TDispatchScope() {
  // The token outlives the component, so this check works after a delete inside the dispatch; for
  // a null component it is false and nothing is ended.
  if (alive()) c_->EndDispatch();
}

} // namespace vek
