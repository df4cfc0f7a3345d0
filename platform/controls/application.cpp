#include "platform/controls/application.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"

namespace vek {

static TApplication* CreateApplication() {
  // Never destroyed: forms still alive at exit would otherwise be freed after the host and
  // the graphics caches they use are gone.
  static TApplication* app = new TApplication();
  return app;
}

TApplication* const Application = CreateApplication();

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

THost* TApplication::GetHost() {
  if (!host_) host_ = CreateHeadlessHost();
  return host_.get();
}

void TApplication::SetHost(std::unique_ptr<THost> Host) { host_ = std::move(Host); }

void TApplication::SetMainForm(TForm* Form) { mainForm_ = TComponentRef<TForm>(Form); }

// Handles and messages

HWND TApplication::AllocateHWnd(TWndMethod Method) {
  HWND h = nextWnd_++;
  if (nextWnd_ == 0) nextWnd_ = 1;
  wnds_[h] = std::move(Method);
  return h;
}

void TApplication::DeallocateHWnd(HWND Wnd) {
  wnds_.erase(Wnd);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first == Wnd)
      it = timers_.erase(it);
    else
      ++it;
  }
  // Pending messages of the handle stay queued and are dropped on delivery.
}

bool TApplication::PostMessage(HWND Wnd, uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  if (!IsWindow(Wnd)) return false;
  queue_.push_back(Posted{Wnd, TMessage{Msg, WParam, LParam, 0}});
  return true;
}

intptr_t TApplication::SendMessage(HWND Wnd, uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  auto it = wnds_.find(Wnd);
  if (it == wnds_.end()) return 0;
  TMessage m{Msg, WParam, LParam, 0};
  TWndMethod method = it->second;  // a copy: the handler may deallocate its own handle
  method(m);
  return m.Result;
}

bool TApplication::DeliverOne() {
  while (!queue_.empty()) {
    Posted p = queue_.front();
    queue_.pop_front();
    if (p.Message.Msg == WM_TIMER) {
      auto t = timers_.find({p.Wnd, static_cast<uint32_t>(p.Message.WParam)});
      if (t == timers_.end()) continue;  // killed meanwhile
      t->second.Pending = false;
    }
    auto it = wnds_.find(p.Wnd);
    if (it == wnds_.end()) continue;
    TWndMethod method = it->second;
    Guarded([&] { method(p.Message); }, "message handler");
    return true;
  }
  return false;
}

// Timers

uint32_t TApplication::SetTimer(HWND Wnd, uint32_t IDEvent, uint32_t Elapse) {
  if (!IsWindow(Wnd)) return 0;
  if (!GetHost()->TimersAvailable()) return 0;
  if (IDEvent == 0) IDEvent = 1;
  uint32_t interval = std::max<uint32_t>(Elapse, 1);
  // A restarted timer counts afresh: a tick of the old period still waiting must not arrive
  // early (and would let a second one queue beside it).
  DropTimerMessage(Wnd, IDEvent);
  timers_[{Wnd, IDEvent}] = Timer{interval, GetHost()->NowMs() + interval, false};
  return IDEvent;
}

bool TApplication::KillTimer(HWND Wnd, uint32_t IDEvent) {
  DropTimerMessage(Wnd, IDEvent);
  return timers_.erase({Wnd, IDEvent}) != 0;
}

void TApplication::DropTimerMessage(HWND Wnd, uint32_t IDEvent) {
  auto t = timers_.find({Wnd, IDEvent});
  if (t == timers_.end() || !t->second.Pending) return;
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [&](const Posted& p) {
                                return p.Wnd == Wnd && p.Message.Msg == WM_TIMER &&
                                       p.Message.WParam == static_cast<intptr_t>(IDEvent);
                              }),
               queue_.end());
  t->second.Pending = false;
}

bool TApplication::TimerActive(HWND Wnd, uint32_t IDEvent) const { return timers_.count({Wnd, IDEvent}) != 0; }

uint64_t TApplication::NextTimerDue() const {
  uint64_t due = std::numeric_limits<uint64_t>::max();
  for (auto& [key, t] : timers_)
    if (!t.Pending) due = std::min(due, t.Due);
  return due;
}

void TApplication::FireDueTimers(uint64_t Now) {
  for (auto& [key, t] : timers_) {
    if (t.Pending || t.Due > Now) continue;
    t.Pending = true;
    // The next period counts from the due time, so a clock advanced in one step yields the
    // same ticks as one advanced millisecond by millisecond; a late loop skips missed ticks.
    t.Due += t.Interval;
    if (t.Due <= Now) t.Due = Now + t.Interval - (Now - t.Due) % t.Interval;
    queue_.push_back(Posted{key.first, TMessage{WM_TIMER, static_cast<intptr_t>(key.second), 0, 0}});
  }
}

// Loop

void TApplication::PaintForms() {
  std::vector<TComponentRef<TForm>> forms;
  for (TForm* f : forms_) forms.emplace_back(f);
  for (auto& r : forms)
    if (TForm* f = r.Get()) f->PaintInvalid();
}

void TApplication::ProcessMessages() {
  THost* host = GetHost();
  // Bounded: a handler that posts a message for itself every time must not hang us.
  for (int round = 0; round < 10000; ++round) {
    bool any = host->PumpEvents(false, 0);
    FireDueTimers(host->NowMs());
    size_t n = queue_.size();
    for (size_t i = 0; i < n && !queue_.empty(); ++i) any = DeliverOne() || any;
    CheckHint();
    if (!any && queue_.empty()) break;
  }
  PaintForms();
}

void TApplication::HandleMessage() {
  THost* host = GetHost();
  host->PumpEvents(false, 0);
  FireDueTimers(host->NowMs());
  if (DeliverOne()) return;
  PaintForms();
  CheckHint();
  if (terminated_) return;
  SleepUntilWork();
  DeliverOne();
}

void TApplication::WaitMessage() {
  THost* host = GetHost();
  FireDueTimers(host->NowMs());
  if (!queue_.empty() || terminated_) return;
  PaintForms();
  CheckHint();
  SleepUntilWork();
}

void TApplication::SleepUntilWork() {
  THost* host = GetHost();
  uint64_t now = host->NowMs();
  uint64_t due = NextTimerDue();
  // The hint's own deadlines count as timers; a control without a hint has none (waking
  // every millisecond for it kept an idle window busy).
  if (showHint_ && !hintShown_ && hintControl_ && !hintNone_) due = std::min<uint64_t>(due, hintSince_ + hintPause_);
  if (hintShown_) due = std::min<uint64_t>(due, hintSince_ + hintPause_ + hintHidePause_);
  uint64_t timeout = due == std::numeric_limits<uint64_t>::max() ? 0 : (due > now ? due - now : 1);
  host->PumpEvents(true, timeout);
  FireDueTimers(host->NowMs());
}

void TApplication::Run() {
  while (!terminated_) {
    HandleMessage();
    TForm* main = GetMainForm();
    if (main && !main->GetVisible()) break;
  }
}

// Exceptions

void TApplication::HandleException(const std::exception& E, const std::string& Context) {
  if (OnException) {
    try {
      OnException(this, E);
      return;
    } catch (...) {
      // fall through to the plain report
    }
  }
  std::fprintf(stderr, "vek: exception in %s: %s\n", Context.empty() ? "an event handler" : Context.c_str(),
               E.what());
  std::fflush(stderr);
}

bool TApplication::Guarded(const std::function<void()>& Fn, const std::string& Context) {
  try {
    Fn();
    return true;
  } catch (const EHostError&) {
    throw;
  } catch (const std::exception& e) {
    HandleException(e, Context);
  } catch (...) {
    HandleException(std::runtime_error("unknown exception"), Context);
  }
  return false;
}

// Forms

void TApplication::AddForm(TForm* Form) { forms_.push_back(Form); }

void TApplication::RemoveForm(TForm* Form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
  if (hintForm_.Get() == Form && hintWindow_.get() != Form) CancelHint();
}

// Hints

void TApplication::SetShowHint(bool Value) {
  showHint_ = Value;
  if (!Value) CancelHint();
}

// The hint is a window of its own above every other (menus and drop-down lists included), so
// it never covers what a form shows in its own window, and the form need not repaint under it.
class THintWindow : public TForm {
public:
  THintWindow() : TForm(nullptr) {
    SetFormStyle(fsPopup);
    SetBorderStyle(bsNone);
    SetColor(clInfoBk);
  }
  std::string Text;

protected:
  void PaintWindow(TCanvas& c) override {
    TRect r = GetClientRect();
    c.GetBrush().SetColor(clInfoBk);
    c.GetPen().SetColor(clBlack);
    c.Rectangle(r);
    c.GetFont().SetColor(clInfoText);
    c.GetBrush().SetStyle(bsClear);
    c.TextOut(r.Left + 4, r.Top + 2, Text);
    c.GetBrush().SetStyle(bsSolid);
  }
};

TForm* TApplication::GetHintWindow() const {
  return hintShown_ && hintWindow_ && hintWindow_->GetVisible() ? hintWindow_.get() : nullptr;
}

void TApplication::CancelHint() {
  if (hintShown_) {
    hintShown_ = false;
    hintText_.clear();
    hintForm_ = TComponentRef<TForm>();
    if (hintWindow_) hintWindow_->Hide();
  }
  hintSince_ = host_ ? host_->NowMs() : 0;
}

void TApplication::MouseOverControl(TControl* Control) {
  if (hintControl_.Get() == Control) return;
  CancelHint();
  hintControl_ = TComponentRef<TControl>(Control);
  hintNone_ = false;
}

void TApplication::CheckHint() {
  if (hintNone_) return;
  if (!showHint_ || hintShown_) {
    if (hintShown_ && host_ && host_->NowMs() >= hintSince_ + hintPause_ + hintHidePause_) {
      CancelHint();
      hintNone_ = true;  // once per visit of a control, not again and again while it rests there
    }
    return;
  }
  TControl* c = hintControl_.Get();
  if (!c || !host_) return;
  if (host_->NowMs() >= hintSince_ + hintPause_) ShowHintNow();
}

void TApplication::ShowHintNow() {
  TControl* c = hintControl_.Get();
  if (!c) return;
  std::string text = c->GetHint();
  // The first part of "short|long" is the tool tip.
  auto bar = text.find('|');
  if (bar != std::string::npos) text.resize(bar);
  TForm* form = c->GetParentForm();
  if (text.empty() || !c->EffectiveShowHint() || !form || !form->GetVisible()) {
    hintNone_ = true;  // nothing to wait for until the mouse moves to another control
    return;
  }
  if (!hintWindow_) hintWindow_ = std::make_unique<THintWindow>();
  auto* w = static_cast<THintWindow*>(hintWindow_.get());
  TCanvas measure;
  int32_t wd = measure.TextWidth(text) + 8, ht = measure.TextHeight(text) + 4;
  // Under the mouse pointer (clear of the cursor picture) while it rests on the control,
  // else below the control; kept on the screen, above when there is no room below.
  TPoint top = c->ClientToScreen(TPoint{0, 0});
  TPoint o = c->ClientToScreen(TPoint{std::min(c->GetWidth(), 8), c->GetHeight() + 2});
  TPoint cur = GetHost()->GetCursorPos();
  if (cur.X >= top.X && cur.Y >= top.Y && cur.X < top.X + c->GetWidth() && cur.Y < top.Y + c->GetHeight())
    o = TPoint{cur.X, cur.Y + 20};
  TPoint scr = GetHost()->ScreenSize();
  if (o.X + wd > scr.X) o.X = std::max(0, scr.X - wd);
  if (o.Y + ht > scr.Y) o.Y = std::max(0, top.Y - ht - 2);
  hintText_ = text;
  hintForm_ = TComponentRef<TForm>(form);
  hintShown_ = true;
  hintRect_ = Bounds(o.X, o.Y, wd, ht);
  w->Text = text;
  w->SetBounds(o.X, o.Y, wd, ht);
  w->InvalidateRect(w->GetClientRect());
  w->Show();
}

void TApplication::ResetState() {
  if (hintWindow_) hintWindow_->Hide();
  queue_.clear();
  timers_.clear();
  hintShown_ = false;
  hintText_.clear();
  hintForm_ = TComponentRef<TForm>();
  hintControl_ = TComponentRef<TControl>();
  hintNone_ = false;
  terminated_ = false;
  modalLevel_ = 0;
  mainForm_ = TComponentRef<TForm>();
}

// Free functions

uint32_t SetTimer(HWND Wnd, uint32_t IDEvent, uint32_t Elapse) { return Application->SetTimer(Wnd, IDEvent, Elapse); }
bool KillTimer(HWND Wnd, uint32_t IDEvent) { return Application->KillTimer(Wnd, IDEvent); }
HWND AllocateHWnd(TWndMethod Method) { return Application->AllocateHWnd(std::move(Method)); }
void DeallocateHWnd(HWND Wnd) { Application->DeallocateHWnd(Wnd); }
bool PostMessage(HWND Wnd, uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  return Application->PostMessage(Wnd, Msg, WParam, LParam);
}
intptr_t SendMessage(HWND Wnd, uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  return Application->SendMessage(Wnd, Msg, WParam, LParam);
}

static uint32_t beepCount = 0;

bool MessageBeep(uint32_t) {
  ++beepCount;
  Application->GetHost()->Beep();
  return true;
}

void Beep() { MessageBeep(MB_OK); }

uint32_t BeepCount() { return beepCount; }

} // namespace vek
