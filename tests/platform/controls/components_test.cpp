/*
 * Checks who owns, frees, names and notifies whom among components, and how Assign treats known
 * and foreign sources. Most component tests watch small probe objects that write their callbacks
 * as strings into a vector owned by the test. The vector is declared before the probes, so it
 * outlives those on the stack. Comparing the whole log checks the order of events as well as their
 * number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/classes.h"

using namespace vek;

namespace {

struct Probe : TComponent {
  explicit Probe(TComponent* owner, std::vector<std::string>* log = nullptr) : TComponent(owner), log_(log) {}
  ~Probe() override {
    if (log_) log_->push_back("free " + GetName());
  }
  void Loaded() override {
    TComponent::Loaded();
    if (log_) log_->push_back("loaded " + GetName());
  }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (log_) log_->push_back(std::string(op == opInsert ? "insert " : "remove ") + c->GetName());
  }
  std::vector<std::string>* log_;
};

struct Point2 : TPersistent {
  int x = 0;
  void Assign(const TPersistent* src) override {
    if (auto* p = dynamic_cast<const Point2*>(src)) {
      x = p->x;
      return;
    }
    // A null source ends up here too, since dynamic_cast turns it into null; the base class then
    // raises the error that names both classes.
    TPersistent::Assign(src);
  }
};
struct Other : TPersistent {};

} // namespace

TEST(Component, OwnerFreesOwnedComponentsLastCreatedFirst) {
  std::vector<std::string> log;
  auto* root = new Probe(nullptr, &log);
  root->SetName("root");
  auto* a = new Probe(root, &log);
  a->SetName("a");
  auto* b = new Probe(root, &log);
  b->SetName("b");
  new Probe(a, &log);  // grandchild, unnamed
  // Only direct children count: the grandchild belongs to a, so the answer is 2, not 3.
  EXPECT_EQ(root->GetComponentCount(), 2);
  EXPECT_EQ(root->FindComponent("B"), b);
  EXPECT_EQ(b->GetComponentIndex(), 1);
  log.clear();
  delete root;
  // Each destructor runs before the components it owns go.
  std::vector<std::string> want{"free root", "free b", "free a", "free "};
  EXPECT_EQ(log, want);
}

TEST(Component, DeletingAnOwnedComponentLeavesTheOwnersListAndNotifiesIt) {
  std::vector<std::string> log;
  Probe root(nullptr, &log);
  // This one gets no log, so every entry below comes from the owner.
  auto* a = new Probe(&root);
  a->SetName("a");
  EXPECT_EQ(log, std::vector<std::string>{"insert "});  // named after insertion
  delete a;
  EXPECT_EQ(root.GetComponentCount(), 0);
  EXPECT_EQ(log.back(), "remove a");
}

TEST(Component, NamesMustBeIdentifiersAndUniquePerOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Edit1");
  // Names are compared without regard to case, so this clashes with "Edit1".
  EXPECT_THROW(b->SetName("edit1"), EComponentError);
  for (const char* bad : {"1abc", "a b", "a-b", "\xE9t\xE9"}) EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
  b->SetName("runtime_rlre_Label1");
  EXPECT_EQ(b->GetName(), "runtime_rlre_Label1");
  b->SetName("");
  EXPECT_EQ(b->GetName(), "");
}

TEST(Component, FreeNotificationTellsTheOtherSideOnce) {
  std::vector<std::string> log;
  Probe watcher(nullptr, &log);
  auto* target = new Probe(nullptr);
  target->SetName("target");
  watcher.FreeNotification(target);
  // Asking twice must not lead to two notices when the target goes.
  watcher.FreeNotification(target);
  delete target;
  EXPECT_EQ(log, std::vector<std::string>{"remove target"});
}

TEST(Component, EndLoadingCallsLoadedChildrenFirstAndClearsTheFlag) {
  std::vector<std::string> log;
  Probe root(nullptr, &log);
  root.SetName("root");
  auto* kid = new Probe(&root, &log);
  kid->SetName("kid");
  root.BeginLoading();
  // The flag set on the root reaches the components it owns.
  EXPECT_TRUE(kid->GetComponentState() & csLoading);
  log.clear();
  root.EndLoading();
  EXPECT_EQ(log, (std::vector<std::string>{"loaded kid", "loaded root"}));
  EXPECT_FALSE(root.GetComponentState() & csLoading);
  root.SetDesigning(true);
  EXPECT_TRUE(kid->GetComponentState() & csDesigning);
}

TEST(Persistent, AssignCopiesKnownSourcesAndNamesBothClassesOtherwise) {
  Point2 p, q;
  q.x = 7;
  p.Assign(&q);
  EXPECT_EQ(p.x, 7);
  Other o;
  try {
    p.Assign(&o);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    // Both types sit in an unnamed namespace, yet the message shows the bare class names.
    EXPECT_STREQ(e.what(), "Cannot assign a Other to a Point2");
  }
  try {
    p.Assign(nullptr);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a Point2");
  }
}

TEST(Component, FreeDuringDispatchIsDeferredUntilTheDispatchEnds) {
  std::vector<std::string> log;
  auto* c = new Probe(nullptr, &log);
  c->SetName("c");
  // The reference turns false when the component goes, so the test can ask without touching freed
  // memory.
  TComponentRef<Probe> ref(c);
  {
    TDispatchScope scope(c);
    // Inside the scope Free only marks the component; leaving the block destroys it, which is why
    // the reference is checked on both sides.
    c->Free();
    EXPECT_TRUE(ref);
    EXPECT_TRUE(c->FreePending());
  }
  EXPECT_FALSE(ref);
  EXPECT_EQ(log, std::vector<std::string>{"free c"});
}
